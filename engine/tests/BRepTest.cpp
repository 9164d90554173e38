/*
 * Checks the mesh record, its copying, its cull test and its drawing. The small triangle goes
 * through a BinaryFile into the test folder and back, either untouched or with a few bytes
 * replaced at offsets worked out from the record's layout. Materials are shared through the global
 * library, which joins a loaded mesh to an existing material by name, so the outcome of a load
 * depends on what the library holds at that moment. The drawing test uses a device and looks at
 * single points of the screen.
 */
#include "engine/model/BRep.h"

#include "engine/core/BinaryFile.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Scene.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/tests/ModelFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

class BRepTest : public test::ModelFixture {
protected:
    // A triangle of three vertices in one group of the named material.
    static void MakeTriangle(BRep& mesh, Material* material)
    {
        // Storage comes before contents: the vertices are allocated before they are filled, and
        // the groups before their indices and material are set.
        mesh.AllocVertices(3);
        mesh.SourceVertices()[0] = { 0, 0, 0, 1 };
        mesh.SourceVertices()[1] = { 1, 0, 0, 1 };
        mesh.SourceVertices()[2] = { 0, 2, -1, 1 };
        // The box is computed from the positions, so it has to follow them: here it runs from (0,
        // 0, -1) to (1, 2, 0), which the round trip and the cull test rely on.
        mesh.CalcBounds();
        mesh.AllocGroups(1);
        mesh.AllocGroupIndices(0, 3);
        const std::uint16_t indices[3] = { 0, 1, 2 };
        std::copy(indices, indices + 3, mesh.GroupIndices(0));
        mesh.SetMaterial(0, material);
    }
    std::string Save(BRep& mesh, const char* name)
    {
        BinaryFile file;
        EXPECT_TRUE(file.Create(env.folder.Prefix().c_str(), name, "Test"));
        mesh.Save(file);
        // The file is closed before it is read back, so that the answer holds all that was
        // written.
        EXPECT_TRUE(file.Close());
        return env.folder.ReadAll(name);
    }
    void Load(BRep& mesh, const char* name)
    {
        BinaryFile file;
        ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), name));
        // The outcome of the load is not checked here, because some callers load broken files on
        // purpose and look at the mesh's error themselves.
        mesh.Load(file);
        file.Close();
    }
    static constexpr std::size_t kHeader = 128;
    // Resource record, tag, attribute and count before the positions.
    static constexpr std::size_t kVertexStart = kHeader + 32 + 13 + 32 + 4 + 4;
};

TEST_F(BRepTest, RecordHasThePartsSizesAndRoundTrips)
{
    Material* stone = TheMaterialLibrary().Add("Stone");
    stone->record.diffuse = { 0.5f, 0.25f, 0.125f, 1.0f };
    BRep mesh("Tri");
    MakeTriangle(mesh, stone);
    const std::string bytes = Save(mesh, "tri.bin");
    // 251 bytes before the material, then name, 80-byte record and the texture flag.
    EXPECT_EQ(bytes.size(), kHeader + 251 + 32 + 80 + 1);

    BRep back;
    Load(back, "tri.bin");
    EXPECT_FALSE(back.HasError());
    EXPECT_EQ(back.GetName(), "Tri");
    EXPECT_EQ(back.GetVertexCount(), 3u);
    EXPECT_FLOAT_EQ(back.GetSourceVertices(2)->y, 2.0f);
    EXPECT_FLOAT_EQ(back.BoundsMin().z, -1.0f);
    EXPECT_EQ(back.GetIndexCount(0), 3u);
    EXPECT_EQ(back.GetMaterial(0), stone);
}

TEST_F(BRepTest, BrokenRecordsAreRefusedAndLeaveTheMeshEmpty)
{
    BRep mesh("Tri");
    MakeTriangle(mesh, TheMaterialLibrary().Add("Stone"));
    const std::string good = Save(mesh, "tri.bin");
    // The offset of the first index: 40 bytes for each of the three vertices and 40 more after
    // them, of which the last four are the index count.
    const std::size_t indexStart = kVertexStart + 3 * 40 + 32 + 4 + 4;
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        std::uint32_t error;
    };
    // Numbers are stored with the low byte first, so "\3\0" is 3, one past the last valid index of
    // three vertices, and "\0\0\1\0" is 65536. The lengths are passed to the strings because a
    // zero byte would end a plain literal early.
    const std::vector<Case> cases = {
        { "tag without the hyphen", kHeader + 45, std::string("BRep\0", 5), 0xE0070002 },
        { "index at the vertex count", indexStart, std::string("\3\0", 2), 0xE0070002 },
        { "vertex count above 65535", kVertexStart - 4, std::string("\0\0\1\0", 4), 0xE0070002 },
        { "index count beyond any mesh", indexStart - 4, std::string("\xff\xff\xff\x7f", 4), 0xE0070002 },
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        // The replacement is as long as what it covers, so the rest of the record stays in its
        // place and only the one value is wrong.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        env.folder.Write("bad.bin", bytes);
        BRep back;
        Load(back, "bad.bin");
        EXPECT_EQ(back.GetError(), c.error) << c.what;
        EXPECT_EQ(back.GetVertexCount(), 0u) << c.what;
        EXPECT_EQ(back.GetGroupCount(), 0u) << c.what;
    }
    // The cut falls inside the material at the end, after the geometry was complete. Even so, the
    // mesh must not keep its vertices.
    env.folder.Write("short.bin", good.substr(0, good.size() - 10));
    BRep truncated;
    Load(truncated, "short.bin");
    EXPECT_TRUE(truncated.HasError());
    EXPECT_EQ(truncated.GetVertexCount(), 0u);
}

TEST_F(BRepTest, ALoadedMaterialOfAKnownNameKeepsItsColours)
{
    Material* stone = TheMaterialLibrary().Add("Stone");
    stone->record.emissive = { 1, 0, 0, 0 };
    BRep mesh("Tri");
    MakeTriangle(mesh, stone);
    Save(mesh, "tri.bin");
    // The file holds red and the library now holds green, so the colour found after the load tells
    // which of the two won.
    stone->record.emissive = { 0, 1, 0, 0 };
    BRep back;
    Load(back, "tri.bin");
    EXPECT_EQ(back.GetMaterial(0), stone);
    EXPECT_FLOAT_EQ(stone->record.emissive.g, 1.0f);

    // With the library empty the name is unknown, so the material is made from the record in the
    // file, with its red, and is marked as changed.
    ClearLibraries();
    BRep fresh;
    Load(fresh, "tri.bin");
    ASSERT_NE(fresh.GetMaterial(0), nullptr);
    EXPECT_FLOAT_EQ(fresh.GetMaterial(0)->record.emissive.r, 1.0f);
    EXPECT_TRUE(fresh.GetMaterial(0)->changed);
}

TEST_F(BRepTest, ACopyHasMaterialsOfItsOwn)
{
    Material* stone = TheMaterialLibrary().Add("Stone");
    BRep mesh("Tri");
    MakeTriangle(mesh, stone);
    BRep copy;
    copy.CopyFrom(mesh);
    ASSERT_NE(copy.GetMaterial(0), nullptr);
    // Unlike a load, a copy does not share the library's material of that name: it gets another
    // object with the same name, and colouring the copy leaves the source as it was.
    EXPECT_NE(copy.GetMaterial(0), stone);
    EXPECT_EQ(copy.GetMaterial(0)->GetName(), "Stone");
    copy.GetMaterial(0)->record.emissive.b = 1.0f;
    EXPECT_FLOAT_EQ(stone->record.emissive.b, 0.0f);
    EXPECT_EQ(copy.GetName(), "Tri");
    EXPECT_EQ(copy.GetIndexCount(0), 3u);
}

TEST_F(BRepTest, AccessorsAnswerZerosPastTheEndAndGroupsBeyondTheCountAreFatal)
{
    BRep empty;
    empty.CalcBounds();
    // The box of a mesh without vertices is the point (0, 0, 0, 1) and not an inverted or
    // undefined one.
    EXPECT_FLOAT_EQ(empty.BoundsMin().w, 1.0f);
    EXPECT_FLOAT_EQ(empty.BoundsMax().x, 0.0f);
    // The accessors for vertices and indices answer a pointer to zeros instead of null, and
    // without a message: the list below holds only the two errors about materials.
    EXPECT_FLOAT_EQ(empty.GetVertices(5)->x, 0.0f);
    EXPECT_EQ(*empty.GetIndices(3, 0), 0);
    EXPECT_EQ(empty.GetMaterial(2), nullptr);
    empty.SetMaterialManagerIndex(4, 1);
    EXPECT_EQ(shown,
        (std::vector<std::string> { "Error: GetMaterial() called with material_n > n_materials  2",
            "Error: GetMaterialManagerIndex() called with material_n > n_materials  4" }));
}

TEST_F(BRepTest, CullTestUsesTheBoxCornersInTheRasteriserMode)
{
    Scene scene(640, 480);
    // The global points to a local scene, so it is set back to null at the end of the test.
    TheScene = &scene;
    BRep mesh;
    MakeTriangle(mesh, nullptr);
    DrawContext context;
    context.softwareFlag = 1;
    bool allInside = false;
    struct Case {
        const char* what;
        std::uint8_t planeMask;
        std::uint8_t rasteriser;
        float shiftX;
        bool culled;
        bool inside;
    };
    // A zero plane mask means that no plane is left to test, so the mesh counts as inside even at
    // a shift of 100. Outside the rasteriser mode nothing is decided: the mesh is neither dropped
    // nor called inside.
    const std::vector<Case> cases = {
        { "plane mask 0", 0, 1, 100.0f, false, true },
        { "not the rasteriser", 0x3F, 0, 100.0f, false, false },
        { "every corner right of x = w", 0x3F, 1, 100.0f, true, false },
        // The box reaches z = -1 and 0: both behind and in front of the eye.
        { "partly inside", 0x3F, 1, 0.0f, false, false },
    };
    for (const Case& c : cases) {
        scene.rasteriserFlag = c.rasteriser;
        context.planeMask = c.planeMask;
        context.current = Matrix::Identity();
        // Row 3 of the matrix holds the translation. A shift of 100 puts the box at x = 100 to 101
        // while w stays 1, so all corners fail the same plane.
        context.current[3][0] = c.shiftX;
        context.current[3][3] = 1.0f;
        EXPECT_EQ(mesh.CullTest(context, allInside), c.culled) << c.what;
        // The flag is carried from case to case, and the first one sets it to true, so the second
        // passes only if CullTest also writes false.
        EXPECT_EQ(allInside, c.inside) << c.what;
    }
    TheScene = nullptr;
}

class BRepDrawTest : public test::ModelDeviceFixture { };

TEST_F(BRepDrawTest, MeshesBeyondTheDrawBuffersAreClippedAndDrawnWhole)
{
    // 2100 thin triangles across the screen, each with a corner behind the near plane and listed
    // both ways round: 6300 vertices and 12600 indices before clipping adds more, past the 4000
    // vertices and 12000 indices that fixed buffers would hold.
    constexpr std::uint32_t kTriangles = 2100;
    Material* red = TheMaterialLibrary().Add("Red");
    // With the same red in all three colours the triangles show red however the light falls.
    red->record.ambient = red->record.diffuse = red->record.emissive = { 1, 0, 0, 1 };
    red->changed = true;
    BRep mesh("Fan");
    mesh.AllocVertices(3 * kTriangles);
    mesh.AllocGroups(1);
    mesh.AllocGroupIndices(0, 6 * kTriangles);
    std::uint16_t* indices = mesh.GroupIndices(0);
    for (std::uint32_t t = 0; t < kTriangles; ++t) {
        const float x = -0.9f + 1.8f * static_cast<float>(t) / kTriangles;
        Vector4* v = mesh.SourceVertices() + 3 * t;
        v[0] = { x, -0.5f, 0.5f, 1 };
        v[1] = { x + 0.01f, -0.5f, 0.5f, 1 };
        v[2] = { x + 0.005f, 0.5f, -0.5f, 1 };
        const auto a = static_cast<std::uint16_t>(3 * t);
        // Whichever winding the device drops, the other one of the pair remains to be seen.
        const std::uint16_t order[6] = { a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 2), a,
            static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 1) };
        std::copy(order, order + 6, indices + 6 * t);
    }
    mesh.CalcBounds();
    mesh.SetMaterial(0, red);
    mesh.ResetLinks(0);

    DrawContext context;
    context.softwareFlag = 1;
    ClearScreenViewport(TheScreen());
    mesh.Draw(context);
    EXPECT_TRUE(shown.empty());
    // In front of the near plane the triangles show, up to where their far corner crosses it.
    EXPECT_TRUE(DrawnAt(-0.5f, -0.3f));
    // Triangle 1633 begins at x = 0.5 and its vertices start at 4899, so a draw that stopped after
    // 4000 vertices would leave this point empty.
    EXPECT_TRUE(DrawnAt(0.5f, -0.3f));
    // Depth falls from 0.5 at y = -0.5 to -0.5 at y = 0.5 and crosses zero at y = 0, so nothing
    // may show at 0.3.
    EXPECT_FALSE(DrawnAt(0.0f, 0.3f));
}

} // namespace
} // namespace engine

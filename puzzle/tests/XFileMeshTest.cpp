/*
 * Checks the reader of binary X meshes on files put together token by token, and on four sphere
 * models from disk. A small writer appends tokens to a byte list and returns itself, so nested
 * objects can be written as one chain. The tests build a good square with it, then damage that
 * square or write short broken files of their own. A refused file gives no mesh at all, never a
 * partial one.
 */
#include "puzzle/retained/XFileMesh.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace puzzle::rm {
namespace {

// Writes the token form of a binary X file.
class Tokens {
public:
    // Every file starts with these 16 header bytes, and tokens follow directly.
    Tokens() { Raw("xof 0303bin 0032"); }
    Tokens& Name(const std::string& text)
    {
        // The length comes before the text, and no terminator follows it.
        Word16(1);
        Word32(static_cast<std::uint32_t>(text.size()));
        Raw(text);
        return *this;
    }
    Tokens& Open() { return Word16(10); }
    Tokens& Close() { return Word16(11); }
    Tokens& Ints(std::initializer_list<std::uint32_t> values)
    {
        Word16(6);
        Word32(static_cast<std::uint32_t>(values.size()));
        for (auto v : values)
            Word32(v);
        return *this;
    }
    Tokens& Floats(std::initializer_list<float> values)
    {
        Word16(7);
        Word32(static_cast<std::uint32_t>(values.size()));
        for (float v : values) {
            std::uint32_t raw;
            // Keeps the float's exact bits, which Word32 then writes low byte first.
            std::memcpy(&raw, &v, 4);
            Word32(raw);
        }
        return *this;
    }
    Tokens& Word16(std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    Tokens& Word32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Tokens& Raw(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

// A square of two triangles inside a frame, after a template definition that is read past.
Tokens Square(std::uint32_t lastIndex = 3)
{
    // The default index 3 is the last of the four vertices. A test passes 4 to point one past
    // them.
    Tokens t;
    // The 16 raw bytes carry no length in front, unlike names and lists, so the reader has to know
    // their size to find the next token.
    t.Word16(31).Name("Header").Open().Word16(5).Raw(std::string(16, 'g')).Word16(41).Name("major").Word16(20).Close();
    t.Name("Frame").Name("Root").Open();
    t.Name("Mesh").Name("Square").Open();
    t.Ints({ 4 }).Floats({ 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0 });
    // Two faces, each given as its corner count and then its indices: 0,1,2 and 0,2,lastIndex.
    t.Ints({ 2, 3, 0, 1, 2, 3, 0, 2, lastIndex });
    t.Name("MeshTextureCoords").Open().Ints({ 4 }).Floats({ 0, 0, 1, 0, 1, 1, 0, 1 }).Close();
    t.Name("MeshMaterialList").Open().Ints({ 1, 1, 0 });
    // Eleven floats: four for the colour with its alpha, one for the power, and three each for the
    // specular and emissive colours. The material sits inside the list, so it closes before the
    // list does.
    t.Name("Material").Open().Floats({ 0.5f, 0.25f, 1, 0.75f, 20, 0, 0, 0, 0, 0, 0 }).Close();
    t.Close();
    t.Close().Close();
    return t;
}

TEST(XFileMeshTest, ReadsAMeshInsideAFramePastATemplate)
{
    const auto mesh = ReadBinaryXMesh(Square().bytes);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->positions.size(), 4u);
    EXPECT_EQ(mesh->positions[2], (Vector3 { 1, 1, 0 }));
    ASSERT_EQ(mesh->faces.size(), 2u);
    EXPECT_EQ(mesh->faces[1], (std::vector<std::uint32_t> { 0, 2, 3 }));
    ASSERT_EQ(mesh->uvs.size(), 4u);
    EXPECT_EQ(mesh->uvs[1], (std::pair<float, float> { 1, 0 }));
    ASSERT_EQ(mesh->materials.size(), 1u);
    EXPECT_FLOAT_EQ(mesh->materials[0].a, 0.75f);
    EXPECT_FLOAT_EQ(mesh->materials[0].power, 20);
    // One face material given for two faces: the last one repeats.
    EXPECT_EQ(mesh->faceMaterials, (std::vector<std::uint32_t> { 0, 0 }));
}

TEST(XFileMeshTest, DamagedFilesAreRefusedWithoutReadingPastThem)
{
    EXPECT_FALSE(ReadBinaryXMesh(Square(4).bytes)) << "face index past the vertices";
    auto text = Square().bytes;
    // Swaps "bin " for "txt " at bytes 8 to 11 and leaves the tokens alone, so the form named in
    // the header is the only reason to refuse.
    std::memcpy(text.data() + 8, "txt ", 4);
    EXPECT_FALSE(ReadBinaryXMesh(text)) << "text form";
    // Every cut before the mesh's closing brace (the frame's follows it) loses part of the mesh.
    const auto good = Square().bytes;
    // A closing token takes two bytes, so a cut at size - 2 would drop just the frame's brace and
    // leave the mesh whole. The loop stops one byte before that.
    for (std::size_t cut = 0; cut + 2 < good.size(); ++cut)
        EXPECT_FALSE(ReadBinaryXMesh(std::span(good).first(cut))) << "cut at " << cut;

    Tokens floatsForInts;
    // The vertex count must be an integer, so a float list in its place is refused even though its
    // value is 4.
    floatsForInts.Name("Mesh").Open().Floats({ 4 });
    EXPECT_FALSE(ReadBinaryXMesh(floatsForInts.bytes));

    Tokens hugeList;
    // The list claims 0x40000000 items and holds none. At four bytes each that is 2 to the power
    // of 32, which wraps to 0 in 32-bit arithmetic, so a size check done that way would let it
    // through.
    hugeList.Name("Mesh").Open().Word16(6).Word32(0x40000000);
    EXPECT_FALSE(ReadBinaryXMesh(hugeList.bytes));

    Tokens deep;
    // A hundred frames are opened and none is closed, so the reader must give up cleanly on deep
    // nesting without a mesh.
    for (int i = 0; i < 100; ++i)
        deep.Name("Frame").Open();
    EXPECT_FALSE(ReadBinaryXMesh(deep.bytes));
}

TEST(XFileMeshTest, TheGeneratedGemSpheresHaveTheirVertexCounts)
{
    const char* dist = std::getenv("ZORBY_DIST");
    // Stops here if the folder isn't set, because building a string from a null pointer is
    // undefined.
    ASSERT_NE(dist, nullptr);
    const std::size_t expected[] = { 18, 38, 42, 92 };
    for (int j = 1; j <= 4; ++j) {
        std::ifstream in(std::string(dist) + "/LUMO/SPHERE" + std::to_string(j) + ".x", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that can't be opened gives no bytes, and the mesh check
        // below then fails.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto mesh = ReadBinaryXMesh(bytes);
        ASSERT_TRUE(mesh) << j;
        EXPECT_EQ(mesh->positions.size(), expected[j - 1]);
        // One normal and one texture coordinate for each vertex.
        EXPECT_EQ(mesh->normals.size(), expected[j - 1]);
        EXPECT_EQ(mesh->uvs.size(), expected[j - 1]);
        EXPECT_EQ(mesh->materials.size(), 1u);
        for (const Vector3& p : mesh->positions)
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 45.0f, 0.01f);
    }
}

} // namespace
} // namespace puzzle::rm

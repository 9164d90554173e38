/*
 * Feeds short X file texts to the mesh and animation readers and checks the parts, groups,
 * materials, nodes and key tables that come out. ReadMesh and ReadAnimation put the text into an
 * XWordReader, from which the readers take it. The fixture's list of shown messages is how a test
 * sees errors, since a failed read still returns a model, only without parts. Materials are shared
 * between models by name, so one read can change what an earlier one produced.
 */
#include "engine/model/AnimKeys.h"
#include "engine/model/Model.h"
#include "engine/model/XAnimationReader.h"
#include "engine/model/XMeshReader.h"
#include "engine/model/XWordReader.h"
#include "engine/render/Material.h"
#include "engine/tests/ModelFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class XReaderTest : public test::ModelFixture {
protected:
    std::unique_ptr<Model> ReadMesh(const std::string& text)
    {
        auto model = std::make_unique<Model>("", "t.x");
        XWordReader words;
        words.SetText(text);
        ReadXMesh(*model, words, "t.x");
        return model;
    }
    void ReadAnimation(AnimKeys& keys, const std::string& text)
    {
        XWordReader words;
        words.SetText(text);
        ReadXAnimation(keys, words);
    }
    static std::vector<std::uint16_t> Indices(const BRep& part, std::uint32_t group)
    {
        const std::uint16_t* first = part.GetIndices(group, 0);
        return { first, first + part.GetIndexCount(group) };
    }
    // A mesh of four vertices with the given faces and material list.
    static std::string MeshWith(const std::string& faces, const std::string& materialList)
    {
        // The vertices are the corners of a unit square, numbered 0 to 3, so a face index of 4 or
        // more is out of range.
        return "xof 0302txt 0032\nMaterial A { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; }\nMaterial B { 1;1;1;1;; 1; 0;0;0;; "
               "0;0;0;; }\n"
               "Mesh M { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; "
            + faces + " " + materialList + " }\n";
    }
};

TEST_F(XReaderTest, WordsSkipSeparatorsCommentsAndKeepQuotedText)
{
    XWordReader words;
    words.SetText("a;b,{c}\n# comment line\n\\ another\n\"two words\" {Ref} }");
    std::vector<std::string> got;
    // NextWord drops braces, so {c} comes out as c and the lone closing brace at the end yields no
    // word. A line that begins with # or a backslash is skipped, and quotes hold two words
    // together.
    while (words.NextWord())
        got.push_back(words.Word());
    EXPECT_EQ(got, (std::vector<std::string> { "a", "b", "c", "two words", "Ref" }));
    words.Rewind();
    got.clear();
    // NextToken keeps the braces: a name enclosed in them stays one token, and a lone brace is a
    // token too, which lets a caller see where a block ends.
    while (words.NextToken())
        got.push_back(words.Word());
    EXPECT_EQ(got, (std::vector<std::string> { "a", "b", "{c}", "two words", "{Ref}", "}" }));
}

TEST_F(XReaderTest, ReadsTheQuadFileIntoOnePartWithFannedFaces)
{
    const auto model = ReadMesh(test::kQuadFile);
    ASSERT_EQ(model->PartCount(), 1u);
    const BRep& part = *model->Part(0);
    EXPECT_EQ(part.GetName(), "Quad");
    EXPECT_EQ(part.GetVertexCount(), 5u);
    ASSERT_EQ(part.GetGroupCount(), 1u);
    // The first six indices are a four-cornered face fanned round its first corner: 0,1,2 and then
    // 0,2,3. The triple 1,4,2 is a triangle of its own.
    EXPECT_EQ(Indices(part, 0), (std::vector<std::uint16_t> { 0, 1, 2, 0, 2, 3, 1, 4, 2 }));
    const Material* red = part.GetMaterial(0);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetName(), "Red");
    EXPECT_FLOAT_EQ(red->record.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(red->record.ambient.r, 1.0f);
    EXPECT_FLOAT_EQ(red->record.power, 5.0f);
    EXPECT_FLOAT_EQ(red->record.emissive.b, 0.3f);
    EXPECT_EQ(red->record.rampSize, 1u);
    EXPECT_FLOAT_EQ(part.GetSourceNormals(4)->y, 1.0f);
    EXPECT_FLOAT_EQ(part.GetTexCoords(4)->u, 0.5f);
    EXPECT_FLOAT_EQ(part.GetSourceVertices(4)->w, 1.0f);
    EXPECT_FLOAT_EQ(part.BoundsMax().z, 2.0f);
    EXPECT_TRUE(shown.empty());
}

TEST_F(XReaderTest, FacesAndMaterialListsMakeGroups)
{
    struct Case {
        const char* what;
        std::string faces;
        std::string list;
        std::vector<std::vector<std::uint16_t>> groups;
    };
    // A face of one index repeats it, 2 giving 2,2,2, and a face of two returns to its first, 0,3
    // giving 0,3,0. A list with a single entry covers all faces, but with two entries for three
    // faces the third is left out. Groups follow material numbers, not face order: with entries 1,
    // 0 the second face lands in group 0. A face with material 5 in a list of one, or with index 9
    // among four vertices, is dropped whole while the other face stays. Without a list the part
    // has no groups.
    const std::vector<Case> cases = {
        { "one index and two indices", "2; 1;2;, 2;0,3;;", "MeshMaterialList { 1; 1; 0;; {A} }",
            { { 2, 2, 2, 0, 3, 0 } } },
        { "faces sorted by material", "2; 3;0,1,2;, 3;0,2,3;;", "MeshMaterialList { 2; 2; 1, 0;; {A} {B} }",
            { { 0, 2, 3 }, { 0, 1, 2 } } },
        { "fewer entries than faces leave faces out", "3; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;;",
            "MeshMaterialList { 1; 2; 0, 0;; {A} }", { { 0, 1, 2, 0, 2, 3 } } },
        { "a material number beyond the list", "2; 3;0,1,2;, 3;0,2,3;;", "MeshMaterialList { 1; 2; 0, 5;; {A} }",
            { { 0, 1, 2 } } },
        { "an index beyond the vertices", "2; 3;0,1,9;, 3;0,2,3;;", "MeshMaterialList { 1; 1; 0;; {A} }",
            { { 0, 2, 3 } } },
        { "no material list", "1; 3;0,1,2;;", "", {} },
    };
    for (const Case& c : cases) {
        const auto model = ReadMesh(MeshWith(c.faces, c.list));
        ASSERT_EQ(model->PartCount(), 1u) << c.what;
        const BRep& part = *model->Part(0);
        ASSERT_EQ(part.GetGroupCount(), c.groups.size()) << c.what;
        for (std::uint32_t g = 0; g < c.groups.size(); ++g)
            EXPECT_EQ(Indices(part, g), c.groups[g]) << c.what;
    }
}

TEST_F(XReaderTest, OnlyTopLevelMeshesBecomePartsAndKeywordsIgnoreCase)
{
    const auto model = ReadMesh("xof 0302txt 0032\nFrame F { Mesh Inner { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n"
                                "MESH Outer { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n");
    ASSERT_EQ(model->PartCount(), 1u);
    EXPECT_EQ(model->Part(0)->GetName(), "Outer");
    EXPECT_EQ(model->Part(0)->GetGroupCount(), 0u);
}

TEST_F(XReaderTest, AMaterialNamedByTwoFilesIsOneLibraryMaterialFilledByTheLaterFile)
{
    const auto first = ReadMesh(test::kQuadFile);
    std::string text = test::kQuadFile;
    // 17 is the length of the colour text being replaced. Should the fixture's text lose that
    // colour, find returns npos and replace throws, so the test cannot pass on an unchanged file.
    text.replace(text.find("1.0;0.0;0.0;1.0;;"), 17, "0.0;1.0;0.0;1.0;;");
    const auto second = ReadMesh(text);
    EXPECT_EQ(second->Part(0)->GetMaterial(0), first->Part(0)->GetMaterial(0));
    // Read through the first model: its material has turned green because the second file was read
    // into the same object.
    EXPECT_FLOAT_EQ(first->Part(0)->GetMaterial(0)->record.diffuse.g, 1.0f);
}

TEST_F(XReaderTest, HeaderErrorsAreFatalBoxes)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "xaf 0302txt 0032", "Error:  X file header is not xof 't.x'" },
        { "xof 0302bin 0032", "Error: X file not ASCII 't.x'" },
    };
    for (const Case& c : cases) {
        shown.clear();
        const auto model = ReadMesh(c.text);
        EXPECT_EQ(model->PartCount(), 0u);
        EXPECT_EQ(shown, std::vector<std::string> { c.message });
    }
    shown.clear();
    Model model("", "none.x");
    ReadXMesh(model, Path("none.x"));
    EXPECT_EQ(shown, std::vector<std::string> { "Error: cant open X file '" + Path("none.x") + "'" });
}

TEST_F(XReaderTest, FramesNestAndNameTheirMeshesAndKeys)
{
    AnimKeys keys("", "t.x");
    ReadAnimation(keys, test::kQuadFile);
    ASSERT_EQ(keys.NodeCount(), 2u);
    const KeyframeTransform& root = *keys.Node(0);
    const KeyframeTransform& child = *keys.Node(1);
    EXPECT_EQ(root.GetName(), "Root");
    // X files keep a frame's translation in the last matrix row, so this is the y shift.
    EXPECT_FLOAT_EQ(root.matrix[3][1], 4.0f);
    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(child.MeshReference(), "Quad");
    ASSERT_EQ(child.rotationKeys.size(), 2u);
    // Written w, x, y, z; kept x, y, z, w.
    EXPECT_FLOAT_EQ(child.rotationKeys[0].w, 1.0f);
    EXPECT_FLOAT_EQ(child.rotationKeys[1].x, 1.0f);
    EXPECT_FLOAT_EQ(child.rotationKeys[1].w, 0.0f);
    EXPECT_FLOAT_EQ(child.scaleKeys[1].y, 2.0f);
    EXPECT_FLOAT_EQ(child.positionKeys[1].x, 1.0f);
    EXPECT_FLOAT_EQ(child.length, 1.0f);
}

TEST_F(XReaderTest, KeyTablesSpanTheKeyTimes)
{
    struct Case {
        const char* what;
        std::string rotationKeys;
        std::size_t entries;
        bool allFirst;
    };
    // Builds a rotation key list in which key i has w = i, so that a table entry tells which key
    // it came from. The times 0 and 10 give "2;0;4;0,0,0,0;;,10;4;1,0,0,0;;;".
    auto keysAt = [](std::vector<int> times) {
        std::string text = std::to_string(times.size()) + ";";
        for (std::size_t i = 0; i < times.size(); ++i)
            text += std::to_string(times[i]) + ";4;" + std::to_string(i) + ",0,0,0;;"
                + (i + 1 < times.size() ? "," : ";");
        return text;
    };
    // The table has one entry for each time from 0 to the last key, so keys at 0, 10 and 20 need
    // 21 entries, here all with the first key's value. One time out of range leaves the table
    // empty, even though the other key is valid.
    const std::vector<Case> cases = {
        { "a key at every time", keysAt({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }), 10, false },
        { "keys with gaps", keysAt({ 0, 10, 20 }), 21, true },
        { "no keys", "0;", 0, false },
        { "a time beyond the range", keysAt({ 0, 40000 }), 0, false },
        { "a negative time", keysAt({ -5, 0 }), 0, false },
    };
    for (const Case& c : cases) {
        AnimKeys keys("", "t.x");
        ReadAnimation(keys,
            "xof 0302txt 0032\nFrame F { }\nAnimationSet S { Animation A { {F} AnimationKey { 0; " + c.rotationKeys
                + " } AnimationKey { 1; 1; 0;3;1,1,1;;; } AnimationKey { 2; 1; 0;3;0,0,0;;; } } }\n");
        ASSERT_EQ(keys.NodeCount(), 1u) << c.what;
        const auto& table = keys.Node(0)->rotationKeys;
        ASSERT_EQ(table.size(), c.entries) << c.what;
        for (std::size_t i = 0; i < table.size(); ++i)
            EXPECT_FLOAT_EQ(table[i].w, c.allFirst ? 0.0f : static_cast<float>(i)) << c.what;
        // The scale keys come after the rotation keys in the text, so this shows that reading goes
        // on in the right place even when the rotation table stays empty.
        EXPECT_EQ(keys.Node(0)->scaleKeys.size(), 1u) << c.what;
    }
}

TEST_F(XReaderTest, FrameWordsCompareExactlyAndNestedMeshesLinkNoNodeToItself)
{
    AnimKeys upper("", "t.x");
    // Unlike MESH in the mesh reader, an upper-case FRAME is not taken as a keyword here.
    ReadAnimation(upper, "xof 0302txt 0032\nFRAME F { }\n");
    EXPECT_EQ(upper.NodeCount(), 0u);

    AnimKeys nested("", "t.x");
    ReadAnimation(nested,
        "xof 0302txt 0032\nFrame Outer { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n"
        "  Frame Inner { {M} } }\nFrame Next { }\n");
    ASSERT_EQ(nested.NodeCount(), 3u);
    EXPECT_EQ(nested.Node(0)->Parent(), nullptr);
    EXPECT_EQ(nested.Node(1)->Parent(), nested.Node(0));
    EXPECT_EQ(nested.Node(1)->MeshReference(), "M");
    EXPECT_EQ(nested.Node(2)->Parent(), nullptr);
    EXPECT_EQ(nested.Node(2)->GetName(), "Next");
}

TEST_F(XReaderTest, DeepBracesStopTheReadingWithoutHarm)
{
    AnimKeys keys("", "t.x");
    // The braces are never closed, and following each one with a nested call could exhaust the
    // stack. The frame read before them is kept.
    ReadAnimation(keys, "xof 0302txt 0032\nFrame F " + std::string(100000, '{'));
    EXPECT_EQ(keys.NodeCount(), 1u);
}

} // namespace
} // namespace engine

/*
 * Activates models and animation keys from an X file and checks when the binary caches beside it,
 * .kax for the model and .kaa for the keys, are written, read or replaced. The constructor writes
 * quad.x afresh for each test, and a first activation creates the caches that later steps age,
 * damage or read alone. The last two tests call Save and Load directly to check that the stream
 * stays aligned and that parent links survive.
 */
#include "engine/core/BinaryFile.h"
#include "engine/model/AnimKeys.h"
#include "engine/model/Model.h"
#include "engine/tests/ModelFixture.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ModelCacheTest : public test::ModelFixture {
protected:
    ModelCacheTest() { env.folder.Write("quad.x", test::kQuadFile); }
    void SetTime(const std::string& name, int secondsFromNow)
    {
        fs::last_write_time(
            env.folder.Path() / name, fs::file_time_type::clock::now() + std::chrono::seconds(secondsFromNow));
    }
    bool Exists(const std::string& name) const { return fs::exists(env.folder.Path() / name); }
    fs::file_time_type Time(const std::string& name) const { return fs::last_write_time(env.folder.Path() / name); }
    std::unique_ptr<Model> ActivatedModel(const char* name)
    {
        auto model = std::make_unique<Model>(env.folder.Prefix().c_str(), name);
        model->Activate();
        return model;
    }
    std::unique_ptr<AnimKeys> ActivatedKeys(const char* name)
    {
        auto keys = std::make_unique<AnimKeys>(env.folder.Prefix().c_str(), name);
        keys->Activate();
        return keys;
    }
};

TEST_F(ModelCacheTest, TheXFileWritesCachesThatLaterActivationsRead)
{
    // The model is gone when the statement ends, but its cache file stays for the activations
    // below.
    EXPECT_EQ(ActivatedModel("quad.x")->PartCount(), 1u);
    EXPECT_EQ(ActivatedKeys("quad.x")->NodeCount(), 2u);
    ASSERT_TRUE(Exists("quad.kax"));
    ASSERT_TRUE(Exists("quad.kaa"));

    // Without the text the caches alone give the same model and animation.
    fs::remove(env.folder.Path() / "quad.x");
    const auto model = ActivatedModel("quad.x");
    ASSERT_EQ(model->PartCount(), 1u);
    EXPECT_EQ(model->Part(0)->GetName(), "Quad");
    // The quad becomes two triangles with 6 indices, and the single triangle adds 3.
    EXPECT_EQ(model->Part(0)->GetIndexCount(0), 9u);
    EXPECT_EQ(model->Part(0)->GetMaterial(0)->GetName(), "Red");
    const auto keys = ActivatedKeys("quad.x");
    ASSERT_EQ(keys->NodeCount(), 2u);
    EXPECT_EQ(keys->Node(1)->Parent(), keys->Node(0));
    EXPECT_EQ(keys->Node(1)->MeshReference(), "Quad");
    EXPECT_EQ(keys->Node(1)->rotationKeys.size(), 2u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ModelCacheTest, TheCacheIsChosenByDosTimeStamps)
{
    ActivatedModel("quad.x");
    struct Case {
        const char* what;
        int textAge;
        bool rewritten;
    };
    // Stamps count in two-second steps: the same second reads the cache, four seconds newer
    // text is read again and the cache written again.
    const std::vector<Case> cases = { { "equal stamps", 0, false }, { "newer text", 4, true } };
    for (const Case& c : cases) {
        // Both stamps lie in the past so that a rewritten cache, stamped with the present, differs
        // from the old time by about 100 seconds.
        SetTime("quad.kax", -100);
        SetTime("quad.x", -100 + c.textAge);
        const auto before = Time("quad.kax");
        EXPECT_EQ(ActivatedModel("quad.x")->PartCount(), 1u) << c.what;
        EXPECT_EQ(Time("quad.kax") != before, c.rewritten) << c.what;
    }
}

TEST_F(ModelCacheTest, NamesDecideWhatIsRead)
{
    ActivatedModel("quad.x");
    struct Case {
        const char* name;
        std::size_t parts;
    };
    // Any other extension still finds the cache beside it; without one nothing is read.
    const std::vector<Case> cases = { { "quad.kax", 1 }, { "quad.X", 1 }, { "quad.txt", 1 }, { "quad", 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(ActivatedModel(c.name)->PartCount(), c.parts) << c.name;
    EXPECT_TRUE(shown.empty());
    // Here there is text but no cache. It isn't read under the capital extension, so no parts come
    // and no cache is made; quad.X above worked through the cache alone.
    env.folder.Write("upper.X", test::kQuadFile);
    EXPECT_EQ(ActivatedModel("upper.X")->PartCount(), 0u);
    EXPECT_FALSE(Exists("upper.kax"));

    // Text that yields no mesh, or no animation for the keys, gives an empty result and leaves no
    // cache behind.
    env.folder.Write("empty.x", "xof 0302txt 0032\nFrame F { }\n");
    EXPECT_EQ(ActivatedModel("empty.x")->PartCount(), 0u);
    EXPECT_FALSE(Exists("empty.kax"));
    env.folder.Write("still.x", "xof 0302txt 0032\nMesh M { 0; 0; }\n");
    EXPECT_EQ(ActivatedKeys("still.x")->NodeCount(), 0u);
    EXPECT_FALSE(Exists("still.kaa"));
}

TEST_F(ModelCacheTest, ABrokenCacheFallsBackToTheText)
{
    ActivatedModel("quad.x");
    std::string bytes = env.folder.ReadAll("quad.kax");
    // Five bytes replace five, so only the word "Model" at byte 173 is spoiled and the length
    // stays. The cache is then stamped 100 seconds newer than the text, so it is tried first and
    // the text is read only after it fails.
    bytes.replace(128 + 45, 5, "Mode!");
    env.folder.Write("quad.kax", bytes);
    SetTime("quad.kax", 0);
    SetTime("quad.x", -100);
    const auto model = ActivatedModel("quad.x");
    EXPECT_EQ(model->PartCount(), 1u);
    EXPECT_FALSE(model->HasError());
    EXPECT_EQ(env.folder.ReadAll("quad.kax").substr(128 + 45, 5), "Model");
}

TEST_F(ModelCacheTest, LoadingIntoAModelWithPartsStaysInStep)
{
    const auto source = ActivatedModel("quad.x");
    {
        // The block ends the writer before the same file is opened for reading.
        BinaryFile file;
        ASSERT_TRUE(file.Create(env.folder.Prefix().c_str(), "two.bin", "Test"));
        source->Save(file);
        source->Save(file);
        // A marker behind the two saved models: it is read back correctly only if each Load
        // consumes exactly one model, even when the parts are already there and are kept.
        file.PutU32(0xC0FFEE);
        ASSERT_TRUE(file.Close());
    }
    Model model(env.folder.Prefix().c_str(), "quad.x");
    BinaryFile file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "two.bin"));
    model.Load(file);
    BRep* first = model.Part(0);
    model.Load(file);
    EXPECT_FALSE(model.HasError());
    EXPECT_EQ(model.PartCount(), 1u);
    EXPECT_EQ(model.Part(0), first);
    EXPECT_EQ(file.GetU32(), 0xC0FFEEu);
}

TEST_F(ModelCacheTest, AnimationEntriesLinkToTheNearestEarlierParentOfThatName)
{
    AnimKeys keys(env.folder.Prefix().c_str(), "k.kaa");
    keys.CreateNodes(4);
    // Two entries are called A, so a name alone doesn't say which is the parent. C must link to
    // node 2, the nearer A before it, and B to node 0.
    const char* names[] = { "A", "B", "A", "C" };
    for (std::size_t i = 0; i < 4; ++i)
        keys.Node(i)->SetName(names[i]);
    keys.Node(0)->AddChild(keys.Node(1));
    keys.Node(2)->AddChild(keys.Node(3));
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(env.folder.Prefix().c_str(), "k.kaa", "Tessaron Binary Animation File"));
        keys.Save(file);
        ASSERT_TRUE(file.Close());
    }
    // Tag and count, then four keyless entries with their parent flags, two with a parent name.
    EXPECT_EQ(env.folder.ReadAll("k.kaa").size(), 128u + 36 + 4 * 414 + 2 * 32);
    AnimKeys back(env.folder.Prefix().c_str(), "k.kaa");
    back.Activate();
    ASSERT_EQ(back.NodeCount(), 4u);
    EXPECT_EQ(back.Node(1)->Parent(), back.Node(0));
    EXPECT_EQ(back.Node(3)->Parent(), back.Node(2));
    EXPECT_EQ(back.Node(0)->Parent(), nullptr);

    // The copy's links must lead to its own nodes; pointers into back would dangle once back is
    // gone.
    AnimKeys copy("", "");
    copy.CopyFrom(back);
    EXPECT_EQ(copy.Node(3)->Parent(), copy.Node(2));
    EXPECT_EQ(copy.Node(3)->GetName(), "C");
}

} // namespace
} // namespace engine

/*
 * Tests the singly linked lists: order, lookup, ownership, updating while items leave, the chain
 * of named lists, and loading and saving. Tracked counts live objects, updates and deactivations,
 * so that a test can tell who deleted or deactivated an item. The file tests write a small file in
 * a temporary folder, often record by record, and read it back through a list or the object
 * factory. Several tests use the global device list, and they rely on items leaving it before they
 * are destroyed.
 */
#include "engine/core/BinaryFile.h"
#include "engine/core/Device.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/NamedReference.h"
#include "engine/core/Number.h"
#include "engine/core/ObjectFactory.h"
#include "engine/core/kaListSL.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Counts how many of its kind are alive, to see who deletes what.
class Tracked : public Device {
public:
    explicit Tracked(const char* name)
        : Device(name)
    {
        ++alive;
    }
    ~Tracked() override
    {
        // Takes a still active item out of the device list before it dies. The qualified call goes
        // past the override, so destruction does not raise the deactivations counter.
        Device::Deactivate();
        --alive;
    }
    void Update() override { ++updates; }
    void Deactivate() override
    {
        ++deactivations;
        Device::Deactivate();
    }
    // Shared by the whole program, so a test that reads it sets it to 0 first.
    static inline int alive = 0;
    int updates = 0;
    int deactivations = 0;
};

TEST(kaListSL, EmptyList)
{
    kaListSL list(false);
    list.UpdateAll();
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Find("X"), nullptr);
}

// The Number at the front has no name, so Find must step over it instead of treating it as Named.
// Of two items with the same name the first one wins, and a mere prefix such as MENU does not
// match.
TEST(kaListSL, FindIgnoresCaseAndSkipsUnnamedItems)
{
    kaListSL list(true);
    list.Append(new Number());
    auto* menu = new Named("MENU_MAIN");
    list.Append(menu);
    list.Append(new Named("MENU_MAIN"));
    EXPECT_EQ(list.Find("menu_main"), menu);
    EXPECT_EQ(list.Find("MENU"), nullptr);
    EXPECT_EQ(list.Count(), 3u);
}

// The object kept lives on the stack, so a list that does not own its items must never delete it.
// It stays in the count throughout: 1, then 3 with A and B, 1 after Clear, 2 with C, and 1 again
// at the end.
TEST(kaListSL, OwnershipDecidesWhatClearDeletes)
{
    Tracked::alive = 0;
    Tracked kept("KEPT");
    {
        kaListSL borrowing(false);
        borrowing.Append(&kept);
        borrowing.Clear();
        EXPECT_EQ(borrowing.Count(), 0u);
    }
    EXPECT_EQ(Tracked::alive, 1);
    {
        kaListSL owning(true);
        owning.Append(new Tracked("A"));
        owning.Append(new Tracked("B"));
        EXPECT_EQ(Tracked::alive, 3);
        owning.Clear();
        EXPECT_EQ(Tracked::alive, 1);
        owning.Append(new Tracked("C"));
    }
    EXPECT_EQ(Tracked::alive, 1); // the owning list's destructor deleted C
}

TEST(kaListSL, PopFrontAndOrder)
{
    kaListSL list(true);
    list.Append(new Named("B"));
    list.PushFront(new Named("A"));
    list.Append(new Named("C"));
    std::string names;
    list.ForEach([&](Object* item) { names += static_cast<Named*>(item)->GetName(); });
    EXPECT_EQ(names, "ABC");
    // PopFront gives the item up even from an owning list, so the caller has to delete it.
    Object* first = list.PopFront();
    EXPECT_EQ(static_cast<Named*>(first)->GetName(), "A");
    delete first;
    list.Append(new Named("D")); // the tail is still right after popping
    EXPECT_EQ(static_cast<Named*>(list.Find("D")), list.Find("d"));
    // A has been popped, which leaves B, C and D.
    EXPECT_EQ(list.Count(), 3u);
}

// The leaver deactivates itself inside its own Update, so it is unlinked while UpdateAll stands on
// it. The walk must still reach the stayer behind it in the same pass, and the second pass must no
// longer call the leaver.
TEST(kaListSL, UpdateAllSurvivesAnItemLeaving)
{
    struct Leaver : Tracked {
        using Tracked::Tracked;
        void Update() override
        {
            Tracked::Update();
            Deactivate();
        }
    };
    Leaver leaver("LEAVER");
    Tracked stayer("STAYER");
    stayer.Activate();
    leaver.Activate(); // first in DeviceList
    DeviceList().UpdateAll();
    EXPECT_EQ(leaver.updates, 1);
    EXPECT_EQ(stayer.updates, 1);
    DeviceList().UpdateAll();
    EXPECT_EQ(leaver.updates, 1);
    EXPECT_EQ(stayer.updates, 2);
    stayer.Deactivate();
}

// A new list puts itself at the head of the chain, and its destructor restores the former head.
// Destroying the list deactivates the item, which also takes it out of the device list, but does
// not delete it. The last check needs a device list that earlier tests left empty.
TEST(kaListNamedSL, DestructionDeactivatesAndLeavesTheChain)
{
    Tracked item("ITEM");
    item.Activate();
    kaListNamedSL* const before = kaListNamedSL::ChainHead();
    {
        kaListNamedSL list;
        EXPECT_EQ(kaListNamedSL::ChainHead(), &list);
        EXPECT_EQ(list.NextOnChain(), before);
        list.Append(&item);
    }
    EXPECT_EQ(kaListNamedSL::ChainHead(), before);
    EXPECT_EQ(item.deactivations, 1);
    EXPECT_EQ(DeviceList().Count(), 0u);
}

TEST(kaListNamedSL, ScreenListOwnsItsScreensOffTheChain)
{
    kaListNamedSL plain;
    EXPECT_FALSE(plain.IsOwning()) << "the default list keeps its items";
    EXPECT_EQ(kaListNamedSL::ChainHead(), &plain);
    kaListNamedSL owning(true);
    EXPECT_TRUE(owning.IsOwning());
    EXPECT_EQ(kaListNamedSL::ChainHead(), &plain) << "an owning list stays off the chain";
    EXPECT_TRUE(ScreenList().IsOwning());
    // Walks the whole chain and compares addresses, since the screen list could stand anywhere on
    // it.
    for (const kaListNamedSL* list = kaListNamedSL::ChainHead(); list; list = list->NextOnChain())
        EXPECT_NE(list, &ScreenList());
}

class ListFileTest : public ::testing::Test {
protected:
    test::TestPlatform env;
    // Declared after env because members are initialised in order of declaration, and the prefix
    // comes from the folder in env.
    std::string folder = env.folder.Prefix();
};

TEST_F(ListFileTest, NamedListRoundTrip)
{
    {
        kaListSL list(true);
        list.Append(new Named("ONE"));
        list.Append(new Named("TWO"));
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "list.bin", "List"));
        list.Save(file);
        ASSERT_TRUE(file.Close());
    }
    // On top of the file's own 128 bytes, the list writes a 4-byte count and, for each item, a
    // 2-byte class id and a 32-byte name. Two items make 128 + 4 + 68 = 200 bytes.
    EXPECT_EQ(env.folder.ReadAll("list.bin").size(), 128u + 4 + 2 * (2 + 32));
    kaListSL list(true);
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "list.bin"));
    list.Load(file);
    EXPECT_FALSE(file.HasError());
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_NE(list.Find("two"), nullptr);
    EXPECT_EQ(list.Front()->GetClassId(), Named::kClassId);
}

// The files hold a count and no records. A count of 70000 must therefore be refused for its size,
// with its own error code rather than a failed read, while 0 loads as an empty list without an
// error.
TEST_F(ListFileTest, BaseListCountLimit)
{
    struct Case {
        std::uint32_t count;
        ErrorCode error;
    };
    const Case cases[] = { { 70000, kErrorListTooLong }, { 0, kNoError } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        {
            BinaryFile file;
            ASSERT_TRUE(file.Create(folder.c_str(), "count.bin", "Count"));
            file.PutU32(c.count);
            ASSERT_TRUE(file.Close());
        }
        kaListBaseSL list(true);
        BinaryFile file;
        ASSERT_TRUE(file.Open(folder.c_str(), "count.bin"));
        list.Load(file);
        EXPECT_EQ(file.GetError(), c.error);
        EXPECT_EQ(list.Count(), 0u);
    }
}

// The count promises far more records than the single one present. Loading must stop at the first
// failed read instead of looping on to the count, must report the error, and keeps the record
// already read.
TEST_F(ListFileTest, TruncatedListStopsAtTheEnd)
{
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "cut.bin", "Cut"));
        file.PutU32(0xFFFFFFFF); // a damaged count
        file.PutU16(Named::kClassId);
        file.PutFixedString("ONLY", 32);
        ASSERT_TRUE(file.Close());
    }
    kaListSL list(true);
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "cut.bin"));
    list.Load(file);
    EXPECT_TRUE(file.HasError());
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(ListFileTest, UnknownClassIdRefusesTheList)
{
    // The unknown record's body happens to read as a Named record; a reader that skipped only the
    // id would take it for an item of the list.
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "unknown.bin", "Unknown"));
        // Counts ONE, the unknown record and TWO; GHOST is only the body of the unknown record.
        file.PutU32(3);
        file.PutU16(Named::kClassId);
        file.PutFixedString("ONE", 32);
        file.PutU16(0x2999); // no class has this id
        file.PutU16(Named::kClassId);
        file.PutFixedString("GHOST", 32);
        file.PutU16(Named::kClassId);
        file.PutFixedString("TWO", 32);
        ASSERT_TRUE(file.Close());
    }
    // Both list classes must stop at the unknown id, keeping ONE and taking in neither GHOST nor
    // TWO.
    for (const bool named : { false, true }) {
        SCOPED_TRACE(named ? "named list" : "base list");
        std::unique_ptr<kaListBaseSL> list;
        if (named)
            list = std::make_unique<kaListSL>(true);
        else
            list = std::make_unique<kaListBaseSL>(true);
        BinaryFile file;
        ASSERT_TRUE(file.Open(folder.c_str(), "unknown.bin"));
        list->Load(file);
        EXPECT_EQ(file.GetError(), kErrorFileInvalid);
        // An assertion, not an expectation, because the next line dereferences the front item.
        ASSERT_EQ(list->Count(), 1u);
        EXPECT_EQ(static_cast<Named*>(list->Front())->GetName(), "ONE");
    }
}

// Writes a row of factory records and named references, then reads them back in the same order. A
// reference is stored by name and looked up in the list given on loading, so both the null
// reference and the stranger, which is not in targets, come back as null.
TEST_F(ListFileTest, FactoryAndNamedReferences)
{
    kaListSL targets(true);
    auto* target = new Named("TARGET");
    targets.Append(target);
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "f.bin", "Factory"));
        file.PutU16(0);
        file.PutU16(Named::kClassId);
        file.PutFixedString("BUILT", 32);
        SaveNamedReference(file, nullptr);
        SaveNamedReference(file, target);
        Named stranger("STRANGER");
        SaveNamedReference(file, &stranger);
        // A marker behind the last reference. Reading it back intact shows that the reads before
        // it consumed exactly the bytes written.
        file.PutU8(0x5A);
        ASSERT_TRUE(file.Close());
    }
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "f.bin"));
    // A class id of 0 stands for no object: the result is null, but the file has no error, unlike
    // the read past the end below.
    EXPECT_EQ(ObjectFactory(file, Object::kClassId), nullptr);
    EXPECT_FALSE(file.HasError());
    // The factory hands over a new object that the caller must delete.
    std::unique_ptr<Object> built(ObjectFactory(file, Named::kClassId));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetClassId(), Named::kClassId);
    EXPECT_EQ(static_cast<Named&>(*built).GetName(), "BUILT");
    EXPECT_EQ(LoadNamedReference(file, targets), nullptr);
    EXPECT_EQ(LoadNamedReference(file, targets), target);
    EXPECT_EQ(LoadNamedReference(file, targets), nullptr); // still consumes its 33 bytes
    EXPECT_EQ(file.GetU8(), 0x5A);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(ObjectFactory(file, Object::kClassId), nullptr); // past the end
    EXPECT_TRUE(file.HasError());
}

} // namespace
} // namespace engine

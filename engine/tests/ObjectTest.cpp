/*
 * Exercises the engine's basic objects through their public calls: kind queries, bounded names,
 * binary records and the global lists that activation fills. Saved records are checked byte by
 * byte behind the file's first 128 bytes, and the resource's record is also loaded back. The
 * device and resource lists are shared across tests, so whatever a test activates has to leave
 * them again, by Deactivate or by destruction, or later checks on them would see it.
 */
#include "engine/core/BinaryFile.h"
#include "engine/core/Device.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Number.h"
#include "engine/core/Recipient.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Object, KindTests)
{
    Object* const recipient = new Recipient();
    Object* const number = new Number();
    Object* const resource = new Resource("R");
    struct Case {
        const char* name;
        const Object* object;
        std::uint32_t id;
        bool expected;
    };
    // Only ids are compared, after masking: 0xFFFF2009 becomes 0x2009, which is the recipient's
    // own class id.
    const Case cases[] = {
        { "recipient is an Object", recipient, 0x2003, true },
        { "recipient is a Device", recipient, 0x2008, true },
        { "recipient is an Element", recipient, 0x200D, true },
        { "recipient is a Named", recipient, 0x2004, true },
        { "only the low 16 bits count", recipient, 0xFFFF2009, true },
        { "number is an Object", number, 0x2003, true },
        { "number is no Device", number, 0x2008, false },
        { "number is no Named", number, 0x2004, false },
        { "resource is no Device", resource, 0x2008, false },
        { "resource is a Base", resource, 0x2006, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.object->IsKindOf(c.id), c.expected);
    }
    EXPECT_EQ(recipient->GetClassId(), 0x2009);
    EXPECT_EQ(number->GetClassId(), 0x2005);
    delete recipient;
    delete number;
    delete resource;
}

TEST(Named, Names)
{
    Named named;
    named.SetName(nullptr);
    EXPECT_EQ(named.GetName(), "NONE");
    // Names are cut to 31 characters, which leaves room for a closing zero in the 32-byte field of
    // the saved record.
    named.SetName(std::string(40, 'N').c_str());
    EXPECT_EQ(named.GetName(), std::string(31, 'N'));

    Resource resource;
    // Thirteen characters are one too many: the last is dropped, leaving twelve plus a zero for
    // the record's 13-byte field.
    resource.SetFileName("ABCDEFGH.XYZW");
    EXPECT_EQ(resource.GetFileName(), "ABCDEFGH.XYZ");
    resource.SetFileName(nullptr);
    EXPECT_EQ(resource.GetFileName(), "");
    resource.SetDescription("first");
    // Null has a different effect in each setter: the name becomes NONE, the file name becomes
    // empty, and the description keeps its former text.
    resource.SetDescription(nullptr);
    EXPECT_EQ(resource.GetDescription(), "first");
}

TEST(Resource, RecordIsNameAndFileName)
{
    test::TestPlatform env;
    {
        Resource resource("ABCD", nullptr, "ABCDEFGH.XYZ");
        BinaryFile file;
        ASSERT_TRUE(file.Create(env.folder.Prefix().c_str(), "r.bin", "R"));
        // The qualified call writes just the two-byte class id, since Resource's own Save leaves
        // it out. A reader must take the id off first, as GetU16 does below, before Load finds the
        // name.
        resource.Object::Save(file);
        resource.Save(file);
        ASSERT_TRUE(file.Close());
    }
    const std::string body = env.folder.ReadAll("r.bin").substr(128);
    ASSERT_EQ(body.size(), 2u + 32 + 13);
    EXPECT_EQ(body.substr(0, 2), "\x07\x20");
    EXPECT_EQ(body.substr(2, 32), "ABCD" + std::string(28, '\0'));
    EXPECT_EQ(body.substr(34), "ABCDEFGH.XYZ" + std::string(1, '\0'));

    BinaryFile file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "r.bin"));
    EXPECT_EQ(file.GetU16(), Resource::kClassId);
    Resource loaded;
    loaded.Load(file);
    EXPECT_EQ(loaded.GetName(), "ABCD");
    EXPECT_EQ(loaded.GetFileName(), "ABCDEFGH.XYZ");

    // A resource with an error set reads nothing.
    Resource blocked;
    blocked.SetError(kErrorUnspecified);
    blocked.Load(file);
    EXPECT_EQ(blocked.GetName(), "");
}

class CountingDevice : public Device {
public:
    using Device::Device;
    void Update() override { ++updates; }
    int updates = 0;
};

TEST(Device, ActivatingTwiceTicksTwice)
{
    CountingDevice device("DEV");
    device.Activate();
    // Activations add up: two of them give two updates in one pass, and one Deactivate takes back
    // one, so the total goes from 2 to 3. The device stays findable, under lower-case dev too,
    // until the second Deactivate.
    device.Activate();
    DeviceList().UpdateAll();
    EXPECT_EQ(device.updates, 2);
    device.Deactivate();
    DeviceList().UpdateAll();
    EXPECT_EQ(device.updates, 3);
    EXPECT_EQ(ResourceList().Find("dev"), &device);
    device.Deactivate();
    EXPECT_EQ(DeviceList().Count(), 0u);
    EXPECT_EQ(ResourceList().Find("DEV"), nullptr);
}

TEST(Device, TheLastActivatedIsUpdatedFirst)
{
    std::vector<std::string> order;
    struct Recorder : Device {
        Recorder(const char* name, std::vector<std::string>& order)
            : Device(name)
            , order_(order)
        {
        }
        void Update() override { order_.emplace_back(GetName()); }
        std::vector<std::string>& order_;
    };
    Recorder first("FIRST", order);
    Recorder second("SECOND", order);
    first.Activate();
    second.Activate();
    DeviceList().UpdateAll();
    EXPECT_EQ(order, (std::vector<std::string> { "SECOND", "FIRST" }));
    first.Deactivate();
    second.Deactivate();
}

TEST(Resource, DestructionLeavesResourceList)
{
    {
        Resource resource("GONE");
        resource.Activate();
        EXPECT_EQ(ResourceList().Find("GONE"), &resource);
    }
    EXPECT_EQ(ResourceList().Find("GONE"), nullptr);
}

TEST(Number, TextAndRecord)
{
    test::TestPlatform env;
    // The value lies above 2147483647, the largest signed 32-bit number, so parsing must be
    // unsigned. In hex it is 0xEE6B2800, saved low byte first as 00 28 6B EE.
    env.folder.Write("n.txt", "  4000000000 ");
    File text;
    ASSERT_TRUE(text.Open(env.folder.Prefix().c_str(), "n.txt", File::kRead, false));
    Number number;
    number.ParseText(text);
    EXPECT_EQ(number.GetValue(), 4000000000u);
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(env.folder.Prefix().c_str(), "n.bin", "N"));
        number.Save(file);
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(env.folder.ReadAll("n.bin").substr(128), std::string("\x00\x28\x6B\xEE", 4));
}

} // namespace
} // namespace engine

/*
 * Checks that the registry wrapper reads what the test platform's store holds and how its two
 * kinds of failure differ. A missing key makes Open return false with an error code and no message
 * box, so callers can go on. A value that is missing or too long ends the process after one
 * message box. The platform must exist before a Registry is used.
 */
#include "engine/core/Registry.h"

#include "engine/core/ErrorBox.h"
#include "engine/testing/TestPlatform.h"
#include "platform/WinError.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using platform::RegistryRoot;

TEST(Registry, ReadsValuesOfAnOpenKey)
{
    test::TestPlatform env;
    auto& store = env.platform.registry;
    ASSERT_EQ(store.WriteString(RegistryRoot::LocalMachine, "SOFTWARE\\Studio\\Game", "PATH", "C:\\GAME\\"), 0u);
    ASSERT_EQ(store.WriteDword(RegistryRoot::LocalMachine, "SOFTWARE\\Studio\\Game", "SETUP", 3), 0u);

    Registry registry;
    // The two parts are joined into one key path, and the trailing backslash is no obstacle to
    // finding the key.
    ASSERT_TRUE(registry.Open("SOFTWARE\\Studio\\", "Game\\"));
    std::string path;
    EXPECT_TRUE(registry.ReadValue("PATH", path, 260));
    EXPECT_EQ(path, "C:\\GAME\\");
    std::uint32_t setup = 0;
    EXPECT_TRUE(registry.ReadValue("SETUP", setup));
    EXPECT_EQ(setup, 3u);
    registry.Close();
    EXPECT_EQ(registry.GetClassId(), Registry::kClassId);
}

TEST(Registry, MissingKeyFailsQuietly)
{
    test::TestPlatform env;
    Registry registry;
    EXPECT_FALSE(registry.Open("SOFTWARE\\Nobody\\", "Nothing\\"));
    EXPECT_EQ(registry.GetError(), platform::winerror::kFileNotFound);
    EXPECT_TRUE(env.messageBox->shown.empty());
}

TEST(Registry, MissingOrOversizedValueIsFatal)
{
    struct Case {
        const char* value;
        std::size_t size;
    };
    // "CDROM" is not in the store; "Publisher" holds "Long", whose four characters do not fit a
    // size of 4.
    const Case cases[] = { { "CDROM", 260 }, { "Publisher", 4 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new platform for each case keeps the count of one message box true.
        test::TestPlatform env;
        ASSERT_EQ(
            env.platform.registry.WriteString(RegistryRoot::LocalMachine, "SOFTWARE\\S", "Publisher", "Long"), 0u);
        Registry registry;
        ASSERT_TRUE(registry.Open("SOFTWARE\\", "S\\"));
        std::string value;
        EXPECT_THROW(registry.ReadValue(c.value, value, c.size), test::ProcessExited);
        ASSERT_EQ(env.messageBox->shown.size(), 1u);
        EXPECT_EQ(env.messageBox->shown[0].text, std::string("Can't find registry entry ") + c.value);
    }
}

} // namespace
} // namespace engine

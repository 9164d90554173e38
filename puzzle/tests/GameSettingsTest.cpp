/*
 * Checks how settings are read from and written to a registry kept in a file of a temporary
 * folder, so cases do not affect each other. Values go in through the profile store and come back
 * through GameSettings::Read, which supplies defaults and limits the gem level.
 */
#include "puzzle/store/GameSettings.h"

#include "PuzzleTestSupport.h"

#include <gtest/gtest.h>

namespace puzzle {
namespace {

using test::TempFolder;

TEST(GameSettings, MissingValuesTakeTheirDefaults)
{
    TempFolder folder;
    platform::RegistryStore registry(folder.File("registry.txt"));
    const GameSettings settings = GameSettings::Read(ProfileStore(registry));
    EXPECT_EQ(settings.music, 1);
    EXPECT_EQ(settings.perspective, 1);
    EXPECT_EQ(settings.mouse, 0);
    EXPECT_EQ(settings.flat, 1);
    EXPECT_EQ(settings.gem, 1);
    EXPECT_EQ(settings.firstTime, 1);
}

// Levels are limited to 0 to 3: 4 and 1000 become 3, and -1 becomes 0, so the stored value must be
// read as signed.
TEST(GameSettings, ReadsStoredValuesAndKeepsTheGemLevelInRange)
{
    const struct {
        std::int32_t stored;
        std::int32_t level;
    } cases[] = { { 0, 0 }, { 3, 3 }, { 2, 2 }, { 4, 3 }, { 1000, 3 }, { -1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TempFolder folder;
        platform::RegistryStore registry(folder.File("registry.txt"));
        ProfileStore profile(registry);
        ASSERT_TRUE(profile.WriteProfileInt(kSettingsSection, kGemValue, c.stored));
        // Both values default to 1, so reading 0 shows that the stored value was used.
        ASSERT_TRUE(profile.WriteProfileInt(kSettingsSection, kMusicValue, 0));
        ASSERT_TRUE(profile.WriteProfileInt(kSettingsSection, kFirstTimeValue, 0));
        const GameSettings settings = GameSettings::Read(profile);
        EXPECT_EQ(settings.gem, c.level);
        EXPECT_EQ(settings.music, 0);
        EXPECT_EQ(settings.firstTime, 0);
    }
}

TEST(GameSettings, LiveUnderTheCompanyAndTitleKey)
{
    TempFolder folder;
    platform::RegistryStore registry(folder.File("registry.txt"));
    ProfileStore profile(registry);
    ASSERT_TRUE(profile.WriteProfileInt(kSettingsSection, kMouseValue, 1));
    // Reads the registry directly, which pins the full key path.
    std::uint32_t value = 0;
    ASSERT_EQ(
        registry.ReadDword(platform::RegistryRoot::CurrentUser, "Software\\Varno\\Lumo 3D\\Settings", "Mouse", value),
        0u);
    EXPECT_EQ(value, 1u);
    // A value of another type reads as missing.
    ASSERT_EQ(
        registry.WriteString(platform::RegistryRoot::CurrentUser, "Software\\Varno\\Lumo 3D\\Settings", "Flat", "0"),
        0u);
    // Converting the text would give 0; the 1 is the default.
    EXPECT_EQ(GameSettings::Read(profile).flat, 1);
}

} // namespace
} // namespace puzzle

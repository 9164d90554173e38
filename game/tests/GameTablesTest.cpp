/*
 * Checks the game's constant tables for entries that repeat, do not match each other or are too
 * long for the field they go into. Each test walks a table or a list of names, so new entries in
 * the tables are covered without a change here.
 */
#include "game/actors/Heroes.h"
#include "game/modes/ScreenNames.h"
#include "game/object3d/PlayerColours.h"
#include "game/powerups/PowerUpKinds.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

namespace game {
namespace {

TEST(GameTables, PowerUpCodesAskForTheFactorysClassesAndRandomForNone)
{
    std::set<std::uint16_t> classes;
    // insert reports false for a class already in the set, which is how a repeated entry is found.
    for (const PowerUpKind& kind : kPowerUpKinds)
        EXPECT_TRUE(classes.insert(kind.classId).second) << kind.name << " listed twice";
    for (const PowerUpCode& entry : kPowerUpCodes) {
        SCOPED_TRACE(entry.code);
        EXPECT_EQ(PowerUpClassOfCode(entry.code), entry.classId);
        // RND has a class id like the other codes but must have no entry among the kinds, since it
        // stands for no single power-up.
        EXPECT_EQ(FindPowerUpKind(entry.classId) != nullptr, std::string_view(entry.code) != "RND");
    }
    EXPECT_EQ(PowerUpClassOfCode("P0"), 0);
    EXPECT_EQ(PowerUpClassOfCode("ssp"), 0) << "codes are matched as written";
    EXPECT_EQ(FindPowerUpKind(0x2835), nullptr);
    EXPECT_STREQ(FindPowerUpKind(kCurseCamClass)->name, "PUCurseCam");
}

TEST(GameTables, HeroOfASlotNumberIsKluftOnlyForOne)
{
    EXPECT_EQ(HeroOf(kKluft).code, 81);
    // A number outside the two heroes, even 255, still gives a usable hero.
    for (const std::uint8_t hero : { 0, 2, 255 })
        EXPECT_EQ(HeroOf(hero).code, 80) << int { hero };
}

TEST(GameTables, DefaultPlayerNamesFitTheSlotNameField)
{
    // A colour's name and a hero's word make the name of an unnamed player: at most 13 characters.
    for (const char* colour : kColourNames) {
        // Each colour is paired with each word, because the limit is on the sum: one longer colour
        // can break only its longest pairing.
        for (const Hero& hero : kHeroes)
            EXPECT_LE(std::string(colour).size() + std::string(hero.word).size(), 13u) << colour << hero.word;
    }
}

TEST(GameTables, ScreenNamesAreDistinctCapitalsThatFitTheNameField)
{
    // This list is kept by hand, so a new screen's name is checked only once it is added here.
    const char* names[] = { screen::kLogos, screen::kRun, screen::kGameOver, screen::kLevelMap, screen::kScore,
        screen::kMainMenu, screen::kChooseCharacter, screen::kEnterName, screen::kSingleGames, screen::kLevelList,
        screen::kMazeOptions, screen::kNetConnection, screen::kMultiGames, screen::kComputerPlayers,
        screen::kGameOptions, screen::kGamepadConfig, screen::kKeyboardConfig };
    std::set<std::string> seen;
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), 31u);
        // The cast is needed because isupper is undefined for a negative char.
        for (const char c : name)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || c == '_');
        EXPECT_TRUE(seen.insert(name).second);
    }
}

} // namespace
} // namespace game

/*
 * Checks the typed cheat codes, from single digits to their effects. Digits are added one by one;
 * CheckArmCode arms the listener, and CheckTriggerCode then looks for an effect code among the
 * digits. Most effects go to a callback, which here records them in performed, while others are
 * seen in the session's rules or in the saved preferences. Arming has to come first, so the tests
 * start from Armed.
 */
#include "frontend/app/CheatCodeEntry.h"

#include "game/maze/GameSession.h"
#include "game/settings/PlayerPrefs.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace frontend::test {
namespace {

class CheatCodeEntryTest : public game::test::FilesTest {
protected:
    // Subtracting '0' turns a character into its number, so '7' is added as 7; the text must hold
    // digits and nothing else.
    static void Type(CheatCodeEntry& entry, std::string_view digits)
    {
        for (const char c : digits)
            entry.AddDigit(static_cast<std::uint32_t>(c - '0'));
    }
    // An armed listener that records the effects handed to the maze world.
    CheatCodeEntry& Armed()
    {
        Type(entry, CheatCodeEntry::kArmCode);
        EXPECT_TRUE(entry.CheckArmCode());
        return entry;
    }

    std::vector<CheatEffect> performed;
    CheatCodeEntry entry { [this](CheatEffect effect) { performed.push_back(effect); } };
};

TEST_F(CheatCodeEntryTest, CodesAreOfTheButtonsDigitsAndDistinct)
{
    // The digits run from 0 to 8, so a code with a 9 in it could not be entered with the buttons.
    auto buttonDigits = [](std::string_view code) { return code.find_first_not_of("012345678") == code.npos; };
    EXPECT_EQ(CheatCodeEntry::kArmCode.size(), 8u);
    EXPECT_TRUE(buttonDigits(CheatCodeEntry::kArmCode));
    for (std::size_t i = 0; i < CheatCodeEntry::kEffectCodes.size(); ++i) {
        EXPECT_EQ(CheatCodeEntry::kEffectCodes[i].size(), 4u);
        EXPECT_TRUE(buttonDigits(CheatCodeEntry::kEffectCodes[i]));
        // Comparing a code with just the earlier ones covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(CheatCodeEntry::kEffectCodes[i], CheatCodeEntry::kEffectCodes[j]);
    }
}

TEST_F(CheatCodeEntryTest, TheArmCodeArmsAndClearsTheDigits)
{
    Type(entry, "5");
    EXPECT_FALSE(entry.CheckTriggerCode());
    EXPECT_FALSE(entry.CheckArmCode());
    // A digit typed earlier must not keep the arm code from being recognised.
    Type(entry, CheatCodeEntry::kArmCode);
    EXPECT_TRUE(entry.CheckArmCode());
    EXPECT_TRUE(entry.IsArmed());
    EXPECT_EQ(entry.Digits(), "");
}

TEST_F(CheatCodeEntryTest, NoMultiplayerKindArmsButAnEarlierArmingStillFires)
{
    // The last value is 0x020 with a further bit set, so the refusal must hold when other flags
    // accompany the kind.
    for (const std::uint32_t kind : { 0x010u, 0x020u, 0x040u, 0x080u, 0x100u, 0x1020u }) {
        game::GameSession().rules.goalFlags = kind;
        CheatCodeEntry other(nullptr);
        Type(other, CheatCodeEntry::kArmCode);
        EXPECT_FALSE(other.CheckArmCode()) << std::hex << kind;
    }
    game::GameSession().rules.goalFlags = 0x002;
    Armed();
    // The kind changes after arming, which shows that it matters when the listener is armed and
    // not when a code fires.
    game::GameSession().rules.goalFlags = 0x020;
    Type(entry, CheatCodeEntry::kEffectCodes[0]);
    EXPECT_TRUE(entry.CheckTriggerCode());
    EXPECT_EQ(performed, std::vector<CheatEffect> { CheatEffect::kGrenade });
}

TEST_F(CheatCodeEntryTest, EachCodeHandsItsEffectToTheMazeWorld)
{
    for (std::size_t i = 0; i < CheatCodeEntry::kEffectCodes.size(); ++i) {
        const auto effect = static_cast<CheatEffect>(i);
        // These are left to the tests below, which look for a changed rule, saved progress or
        // cleared digits instead of a recorded effect.
        if (effect == CheatEffect::kFourthCamera || effect == CheatEffect::kAllMazesOpen
            || effect == CheatEffect::kNone)
            continue;
        performed.clear();
        Type(Armed(), CheatCodeEntry::kEffectCodes[i]);
        EXPECT_TRUE(entry.CheckTriggerCode()) << i;
        EXPECT_EQ(performed, std::vector<CheatEffect> { effect }) << i;
        EXPECT_EQ(entry.Digits(), "");
    }
}

TEST_F(CheatCodeEntryTest, TheFirstCodeInTheTableWins)
{
    Type(Armed(), "1233");
    // The digits now read 12331230 and hold two codes, yet one effect must be recorded. The
    // grenade is row 0 of the table, so the order of the table decides.
    Type(entry, "1230");
    EXPECT_TRUE(entry.CheckTriggerCode());
    EXPECT_EQ(performed, std::vector<CheatEffect> { CheatEffect::kGrenade });
}

TEST_F(CheatCodeEntryTest, TheLastCodeClearsTheDigitsAndAnswersNoMatch)
{
    Type(Armed(), CheatCodeEntry::kEffectCodes[12]);
    EXPECT_FALSE(entry.CheckTriggerCode());
    EXPECT_EQ(entry.Digits(), "");
    EXPECT_TRUE(performed.empty());
}

TEST_F(CheatCodeEntryTest, TheCameraCodeOpensTheFourthView)
{
    game::GameSession().rules.playFlags = 0x0E;
    Type(Armed(), CheatCodeEntry::kEffectCodes[9]);
    EXPECT_TRUE(entry.CheckTriggerCode());
    // The code adds bit 0x10 and leaves the bits already set alone: 0x0E becomes 0x1E.
    EXPECT_EQ(game::GameSession().rules.playFlags, 0x1E);
}

TEST_F(CheatCodeEntryTest, TheProgressCodeNeverLowersProgressAndSaves)
{
    // Progress of 10 is raised to 53, while 60 is already higher and stays.
    for (const auto& [before, after] : { std::pair { 10u, 53u }, std::pair { 60u, 60u } }) {
        game::PlayerPreferences().lastMazeCompleted = before;
        Type(Armed(), CheatCodeEntry::kEffectCodes[10]);
        EXPECT_TRUE(entry.CheckTriggerCode());
        EXPECT_EQ(game::PlayerPreferences().lastMazeCompleted, after);
        // The value in memory is wiped before loading, so the expected number can come from
        // nowhere but the file.
        game::PlayerPreferences().lastMazeCompleted = 0;
        game::PlayerPreferences().LoadFile();
        EXPECT_EQ(game::PlayerPreferences().lastMazeCompleted, after) << "saved at once";
    }
}

} // namespace
} // namespace frontend::test

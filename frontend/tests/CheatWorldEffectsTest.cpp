/*
 * Checks what the cheat effects do to a small maze: items for the local hero, curses on the other
 * player and a broken wall. The fixture gives the session a cast that can make power-ups, then
 * each test calls PerformOnMaze and inspects the characters, walls and rules. The last test takes
 * the whole path, from typed digits through the run mode's listener to the same kind of effect.
 */
#include "frontend/app/CheatWorldEffects.h"

#include "frontend/app/RunModeFrontEnd.h"
#include "game/actors/GameCamera.h"
#include "game/files/WallKinds.h"
#include "game/modes/LevelActors.h"
#include "game/powerups/PowerUp.h"
#include "game/testing/CharacterTestSupport.h"

#include <gtest/gtest.h>

namespace frontend::test {
namespace {

using game::Character;

// A maze of 4 x 4 cells with the local player's hero in slot 0 and a second player beside it, the
// level's real cast making the power-ups.
class CheatWorldEffectsTest : public game::test::CharacterEffectsTest {
protected:
    CheatWorldEffectsTest()
    {
        game::GameSession().SetCast(&cast);
        cast.CreatePowerUpTemplate();
        game::GameSession().players.localSlot = 0;
    }
    ~CheatWorldEffectsTest() override
    {
        // Undoes the constructor in reverse. This body runs before the members are destroyed, so
        // the session lets go of the cast while it still exists.
        cast.DeletePowerUpTemplate();
        game::GameSession().SetCast(nullptr);
    }

    // The camera must stay declared before cast, which is constructed with a reference to it.
    game::GameCamera camera;
    game::LevelActors cast { game::GameSession(), camera };
    // The order of these two matters: the first one added takes slot 0, which the constructor
    // names as the local player's.
    Character& hero = Add(1, 1);
    Character& other = Add(2, 2);
};

TEST_F(CheatWorldEffectsTest, PowerUpCodesPutTheirItemIntoTheLocalHerosHands)
{
    const std::pair<CheatEffect, std::uint16_t> cases[] = {
        { CheatEffect::kGrenade, 0x2845 },
        { CheatEffect::kZap, 0x2846 },
        { CheatEffect::kBomb, 0x2848 },
        { CheatEffect::kBuildWall, 0x2842 },
        { CheatEffect::kSticky, 0x2844 },
        { CheatEffect::kSlippery, 0x2843 },
    };
    // The hero's hands are not emptied between the cases, so each new item must also replace the
    // one before it.
    for (const auto& [effect, classId] : cases) {
        PerformOnMaze(effect);
        ASSERT_NE(hero.powerUps.carried, nullptr) << std::hex << classId;
        EXPECT_EQ(hero.powerUps.carried->GetClassId(), classId);
        EXPECT_EQ(static_cast<game::PowerUp*>(hero.powerUps.carried)->owner, &hero) << "taken as if picked up";
        EXPECT_STREQ(hero.action.snippet.data(), "Power_Up");
        EXPECT_EQ(other.powerUps.carried, nullptr);
    }
    // In a maze four cells wide, (1, 1) is cell 1 * 4 + 1 = 5.
    EXPECT_EQ(hero.cellIndex, 1u * 4 + 1) << "the hero stays where it stood";
}

TEST_F(CheatWorldEffectsTest, CursesActOnEveryOtherPlayer)
{
    PerformOnMaze(CheatEffect::kFreezeOthers);
    // Masking first lets the check ignore whatever other kind flags the character has.
    EXPECT_EQ(other.kindFlags & Character::kFrozen, Character::kFrozen);
    EXPECT_EQ(hero.kindFlags & Character::kFrozen, 0);

    PerformOnMaze(CheatEffect::kCurseOthersCamera);
    EXPECT_EQ(other.kindFlags & Character::kCameraCursed, Character::kCameraCursed);
    EXPECT_EQ(hero.kindFlags & Character::kCameraCursed, 0);

    // The curse forces the local hero's own colour on the game, so the 5 set here must turn up in
    // forcedColour.
    hero.colour = 5;
    PerformOnMaze(CheatEffect::kColourCurse);
    EXPECT_EQ(game::GameSession().rules.playFlags & game::Maze::kForcedColour, game::Maze::kForcedColour);
    EXPECT_EQ(game::GameSession().players.forcedColour, 5);
}

TEST_F(CheatWorldEffectsTest, TheFirstWallInCellOrderBreaks)
{
    // The wall that should break is put in second, so a search in order of creation would choose
    // the wrong one.
    game::Wall* later = PutWall(true, 3, 0, game::kPlainWall);
    game::Wall* first = PutWall(false, 0, 2, game::kPlainWall);
    PerformOnMaze(CheatEffect::kBreakFirstWall);
    EXPECT_STREQ(first->animationName.data(), "BREAK");
    EXPECT_STRNE(later->animationName.data(), "BREAK");
}

TEST_F(CheatWorldEffectsTest, WithoutALocalHeroNothingHappens)
{
    // Just two characters were added, so slot 5 is empty. Neither an item nor a curse may then
    // have any effect, even though there are players who could be cursed.
    game::GameSession().players.localSlot = 5;
    PerformOnMaze(CheatEffect::kGrenade);
    PerformOnMaze(CheatEffect::kFreezeOthers);
    EXPECT_EQ(hero.powerUps.carried, nullptr);
    EXPECT_EQ(other.powerUps.carried, nullptr);
    EXPECT_EQ(hero.kindFlags & Character::kFrozen, 0);
    EXPECT_EQ(other.kindFlags & Character::kFrozen, 0);
}

TEST_F(CheatWorldEffectsTest, TheRunModesListenerActsOnTheMaze)
{
    RunModeFrontEnd frontEnd;
    engine::CodeEntry& codes = frontEnd.CheatCodes();
    const auto type = [&codes](std::string_view digits) {
        for (const char c : digits)
            codes.AddDigit(static_cast<std::uint32_t>(c - '0'));
    };
    type(CheatCodeEntry::kArmCode);
    // Stops the test if arming fails, since the effect code could not fire after that.
    ASSERT_TRUE(codes.CheckArmCode());
    // An effect's number is also the index of its code in the table, so kZap finds its own digits.
    type(CheatCodeEntry::kEffectCodes[static_cast<std::size_t>(CheatEffect::kZap)]);
    EXPECT_TRUE(codes.CheckTriggerCode());
    ASSERT_NE(hero.powerUps.carried, nullptr);
    EXPECT_EQ(hero.powerUps.carried->GetClassId(), 0x2846);
}

} // namespace
} // namespace frontend::test

/*
 * Drives the real cast of a level, with its characters, cheese, power-ups and camera, through the
 * calls that the game session makes on it. Characters are taken by role and hero, and go either to
 * the global pool, from which a later request may get them back, or away for good. The session,
 * TheCheese, the pool and the power-up template are shared by the whole program, so the tests
 * check that these are left empty. A session that is given the cast must let go of it before the
 * fixture ends.
 */
#include "game/modes/LevelActors.h"

#include "engine/core/FrameClock.h"
#include "engine/input/VJoystick.h"
#include "game/actors/CharacterPool.h"
#include "game/actors/GameCamera.h"
#include "game/actors/Player.h"
#include "game/maze/GameSession.h"
#include "game/modes/DrivenPlayer.h"
#include "game/powerups/PowerUp.h"
#include "game/settings/ControllerConfig.h"
#include "game/settings/GameVJoystick.h"
#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// The real cast of the game session, with the error boxes of models that the test folder lacks
// recorded by the fixture.
class LevelActorsTest : public FilesTest {
protected:
    LevelActorsTest() { engine::ArtFolder = env.folder.Prefix() + "ART\\"; }
    // The pool is global, so characters left in it would be handed to the next test.
    ~LevelActorsTest() override { TheCharacterPool.Clear(); }

    // The character must exist and be a Character, since the result of the cast is dereferenced at
    // once.
    static const Character& Hero(const SlotCharacter* character) { return *dynamic_cast<const Character*>(character); }

    GameCamera camera;
    // Declared after the camera because it is built from it and passes camera calls on to it.
    LevelActors cast { GameSession(), camera };
};

TEST_F(LevelActorsTest, EachRoleGetsItsKindOfCharacter)
{
    // The controller records make the game's virtual joystick when they are applied.
    ControllerConfig keys;
    keys.SetDefaults(true);
    // Has to come before the local human asks for the virtual joystick, which exists from here
    // until DeleteGameVJoystick at the end.
    keys.Apply();
    ASSERT_NE(GameVJoystick, nullptr);
    struct Case {
        CastRole role;
        engine::ClassId classId;
        bool computer;
        const char* name;
    };
    const Case cases[] = {
        { CastRole::LocalHuman, Player::kClassId, false, "Player" },
        { CastRole::Computer, Character::kComputerPlayerClass, true, "AI" },
        { CastRole::Remote, Character::kClassId, false, "Character" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotCharacter* taken = cast.TakeCharacter(c.role, false);
        ASSERT_NE(taken, nullptr);
        const Character& hero = Hero(taken);
        EXPECT_EQ(hero.GetClassId(), c.classId);
        EXPECT_EQ(hero.IsComputerPlayer(), c.computer);
        EXPECT_EQ(hero.GetName(), std::string_view(c.name));
        if (c.role == CastRole::LocalHuman) {
            // Taking the character is not enough for a local human; this call connects the
            // joystick. A computer player has its input as soon as it is taken.
            cast.UseVirtualJoystick(*taken);
            EXPECT_EQ(hero.input, GameVJoystick) << "the local human plays on the game's virtual joystick";
        }
        if (c.computer)
            EXPECT_NE(hero.input, nullptr) << "a computer player presses buttons on an input of its own";
    }
    EXPECT_EQ(cast.TakeCharacter(CastRole::None, false), nullptr);
    // The request for no role answers null and adds nothing to the three characters taken above.
    EXPECT_EQ(cast.CharacterCount(), 3u);
    DeleteGameVJoystick();
}

TEST_F(LevelActorsTest, APooledCharacterEntersTheNextMazeWithItsHerosFlagAlone)
{
    SlotCharacter* computer = cast.TakeCharacter(CastRole::Computer, true);
    computer->SetHeroFlags(true);
    // Frozen and with its camera cursed for good when the last maze ended.
    cast.SetFlags(*computer, cast.GetFlags(*computer) | kFrozenFlag | kCameraCursedFlag);
    cast.PoolCharacter(computer);
    SlotCharacter* again = cast.TakeCharacter(CastRole::Computer, true);
    // Asserted first because a newly made character would have no old flags, and the checks below
    // would then prove nothing about the pool.
    ASSERT_EQ(again, computer);
    again->SetHeroFlags(true);
    // An exact comparison: the frozen and cursed flags are gone by the time the hero is set.
    // Setting the other hero next replaces the first one's flag and does not add to it.
    EXPECT_EQ(cast.GetFlags(*again), Character::kKluft);
    again->SetHeroFlags(false);
    EXPECT_EQ(cast.GetFlags(*again), Character::kZorby);
    cast.DeleteCharacter(again);
}

TEST_F(LevelActorsTest, PooledCharactersServeOnlyTheirOwnRoleAndHero)
{
    SlotCharacter* human = cast.TakeCharacter(CastRole::LocalHuman, false);
    SlotCharacter* computer = cast.TakeCharacter(CastRole::Computer, true);
    // The session gives each character its hero.
    human->SetHeroFlags(false);
    computer->SetHeroFlags(true);
    // Every character of the cast goes, in a slot or not.
    cast.PoolCharacters();
    EXPECT_EQ(TheCharacterPool.Count(), 2u);
    EXPECT_EQ(cast.CharacterCount(), 0u);

    // A local human's player in a remote slot would follow this machine's joystick.
    SlotCharacter* remote = cast.TakeCharacter(CastRole::Remote, false);
    EXPECT_NE(remote, human);
    EXPECT_EQ(Hero(remote).GetClassId(), Character::kClassId);
    // The pooled computer player is the hero asked for with true, so this request gets a new
    // character and leaves that one waiting for the next line.
    EXPECT_NE(cast.TakeCharacter(CastRole::Computer, false), computer) << "another hero";
    EXPECT_EQ(cast.TakeCharacter(CastRole::Computer, true), computer);
    EXPECT_EQ(cast.TakeCharacter(CastRole::LocalHuman, false), human);
    EXPECT_EQ(TheCharacterPool.Count(), 0u);

    cast.DeleteCharacter(remote);
    // Four were taken since the pooling, a remote player, two computer players and the human, and
    // one has been deleted.
    EXPECT_EQ(cast.CharacterCount(), 3u);
}

TEST_F(LevelActorsTest, TheCheeseLiesOnItsCellUntilTakenAndGoesWithTheLevel)
{
    EXPECT_EQ(cast.GetCheeseState(), CheeseState::None);
    cast.PlaceCheese(2, 5);
    EXPECT_EQ(cast.GetCheeseState(), CheeseState::Lying);
    EXPECT_EQ(TheCheese, cast.GetCheese());
    // Both start at 0, which neither expected value is, so an output left unwritten would fail the
    // checks.
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    cast.GetCheeseCell(column, row);
    EXPECT_EQ(column, 2u);
    EXPECT_EQ(row, 5u);

    SlotCharacter* taker = cast.TakeCharacter(CastRole::Computer, false);
    // The cheese goes from lying to carried without being placed again, and the carrier is
    // remembered by pointer. That is why deleting the carrier has to clear it.
    cast.GiveCheese(*taker);
    EXPECT_EQ(cast.GetCheeseState(), CheeseState::Carried);
    EXPECT_EQ(cast.GetCheeseCarrier(), taker);
    cast.DeleteCharacter(taker);
    EXPECT_EQ(cast.GetCheeseCarrier(), nullptr) << "a deleted carrier leaves no holder behind";

    cast.RemoveCheese();
    EXPECT_EQ(cast.GetCheeseState(), CheeseState::None);
    EXPECT_EQ(TheCheese, nullptr);
}

TEST_F(LevelActorsTest, TheSessionRunsTheCheeseAndItsTeardownLeavesNoActorBehind)
{
    Maze& maze = GameSession();
    // The session reaches characters and cheese through this pointer, so it is set before the
    // slots are filled.
    maze.SetCast(&cast);
    maze.players.playerCount = 2;
    maze.players.slots[0].character = cast.TakeCharacter(CastRole::Computer, false);
    maze.players.slots[1].character = cast.TakeCharacter(CastRole::Remote, true);
    cast.PlaceCheese(1, 1);
    engine::FrameTime = 700;
    maze.Update();
    maze.Update();
    // Two updates of 700 leave 700 and not 1400, so one of the two frames counts as idle time.
    EXPECT_EQ(cast.GetCheese()->idleTime, 700u) << "the cheese's frames run with the session's";

    maze.Teardown();
    EXPECT_EQ(cast.GetCheeseState(), CheeseState::None);
    EXPECT_EQ(TheCheese, nullptr);
    EXPECT_EQ(cast.CharacterCount(), 0u);
    EXPECT_EQ(maze.players.slots[0].character, nullptr);
    // Teardown deletes the characters and does not keep them for a next maze.
    EXPECT_EQ(TheCharacterPool.Count(), 0u);
    // The session outlives this test and the cast does not, so the pointer must not stay behind.
    maze.SetCast(nullptr);
}

TEST_F(LevelActorsTest, PowerUpsAreMadeForTheClassesTheFactoryKnows)
{
    cast.CreatePowerUpTemplate();
    ASSERT_NE(PowerUp::Template(), nullptr);
    // The caller owns the power-up. This one is still alive when the template is deleted below.
    const std::unique_ptr<GameObject3D> speed = cast.MakePowerUp(0x2831);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetClassId(), 0x2831);
    // An unknown class answers null, so a caller has to check before using the result.
    EXPECT_EQ(cast.MakePowerUp(0x2899), nullptr);
    cast.DeletePowerUpTemplate();
    EXPECT_EQ(PowerUp::Template(), nullptr);
}

TEST_F(LevelActorsTest, CameraCallsReachTheGameCamera)
{
    camera.heading = 0.0f;
    cast.ResetCameraHeading();
    // The cast answers a double while the camera stores a float, so the value is narrowed before
    // it is compared.
    EXPECT_FLOAT_EQ(static_cast<float>(cast.GetCameraHeading()), GameCamera::kStartHeading);
    cast.SetCameraShot(GameCamera::kOverview);
    EXPECT_EQ(cast.GetCameraShot(), GameCamera::kOverview);
    // Read from the camera itself as well, which shows that the cast passes the shot on and does
    // not merely remember it.
    EXPECT_EQ(camera.ViewMode(), GameCamera::kOverview);
    cast.SetCameraHeading(1.0);
    EXPECT_FLOAT_EQ(camera.heading, 1.0f);
}

} // namespace
} // namespace game::test

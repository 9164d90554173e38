/*
 * Steps characters frame by frame and checks their action state, snippet, button edges, power-up
 * pick-up and network input. The fixture's Add puts a character on a cell; a test then writes its
 * public fields, runs Update() or a single step such as StartAction(), and reads the fields back.
 * Button edges come from two arrays, buttons for the current state and prevButtons for the one
 * before it. The packet tests write raw bytes into the shared TheGamePacket buffer and hand it to
 * the character.
 */
#include "game/actors/Character.h"
#include "game/net/GamePacket.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/testing/CharacterTestSupport.h"
#include "platform/text/AsciiCase.h"

#include <cstring>

namespace game {
namespace {

using test::CharacterTest;
using State = Character::State;

// A character whose buttons come from its input device (the class of a local player).
class LocalCharacter : public Character {
public:
    // This id is the only difference from a plain Character. With it, a button written into the
    // arrays no longer counts as pressed.
    engine::ClassId GetClassId() const override { return kPlayerClass; }
};

TEST_F(CharacterTest, EntryPulseFollowsTheChangeOneFrameLater)
{
    Character& hero = Add(1, 1);
    hero.Update();
    EXPECT_EQ(hero.action.entered, 0);
    // Two changes in one frame: the last wins and the pulse fires once.
    hero.SetAnimation("PUSH", State::Push, false);
    // The name is kept as written, hence the exact compare with "Fall" below, yet a later "FALL"
    // counts as the same snippet because that match ignores case.
    hero.SetAnimation("Fall", State::Fall, false);
    EXPECT_EQ(hero.action.state, State::Fall);
    EXPECT_STREQ(hero.action.snippet.data(), "Fall");
    hero.Update();
    // The pulse shows after the Update() that follows the change and lasts one frame: 1 here, 0
    // after the next.
    EXPECT_EQ(hero.action.entered, 1);
    hero.Update();
    EXPECT_EQ(hero.action.entered, 0);
    // Starting the playing snippet again by its own name gives no pulse.
    hero.SetAnimation("FALL", State::Fall, false);
    hero.Update();
    EXPECT_EQ(hero.action.entered, 0);
}

TEST_F(CharacterTest, TransitionHandsOverBeforeTheNewStateRuns)
{
    Character& hero = Add(1, 1);
    // A start value well above 2 makes the reset visible: ticks carried over from 7 would fail the
    // last check.
    hero.action.ticks = 7.0f;
    hero.SetAnimation("RUN", State::Move, false);
    EXPECT_EQ(hero.action.state, State::Transition);
    EXPECT_EQ(hero.action.pendingState, State::Move);
    // The bound of ten frames turns a transition that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 10 && hero.action.state == State::Transition; ++i)
        hero.Update();
    EXPECT_EQ(hero.action.state, State::Move);
    EXPECT_STREQ(hero.action.snippet.data(), "RUN");
    EXPECT_LT(hero.action.ticks, 2.0f) << "the ticks start again at the hand-over";
}

TEST_F(CharacterTest, OneButtonJumpsStandingAndLeapsMoving)
{
    // Only a speed of 0 gives a Jump; 0.5 already gives a Leap, so there is no dead zone between
    // them.
    for (const float speed : { 0.0f, 0.5f, 5.4f }) {
        Character& hero = Add(1, 1, Character::kRemote);
        hero.motion.speed = speed;
        hero.buttons[Character::kJumpButton] = 1;
        EXPECT_TRUE(hero.StartAction());
        EXPECT_EQ(hero.action.state, speed <= 0.0f ? State::Jump : State::Leap) << speed;
        EXPECT_EQ(hero.action.started, 1);
        // Held, not pressed again: no new action.
        hero.prevButtons = hero.buttons;
        EXPECT_FALSE(hero.StartAction());
    }
}

TEST_F(CharacterTest, APlainCharacterReadsItsButtonsOnlyFromMessages)
{
    Character& remote = Add(1, 1, Character::kRemote);
    LocalCharacter& local = Add<LocalCharacter>(2, 2);
    remote.buttons[2] = local.buttons[2] = 1;
    EXPECT_TRUE(remote.WasButtonPressed(2));
    EXPECT_FALSE(local.WasButtonPressed(2)) << "no input device: not pressed";
    // Held needs the button down in both arrays. Here prevButtons[2] is still 0, so the button is
    // pressed but not yet held.
    EXPECT_FALSE(remote.IsButtonHeld(2));
    remote.prevButtons[2] = 1;
    EXPECT_TRUE(remote.IsButtonHeld(2));
    // Index 40 lies past the last button, 31, and answers false.
    EXPECT_FALSE(remote.WasButtonPressed(40));
}

TEST_F(CharacterTest, JumpTakesThePowerUpAtItsTicksAndLands)
{
    Character& hero = Add(1, 1);
    auto item = std::make_unique<test::FakePowerUp>(kSpeedClass, 0x31, false);
    // The plain pointer stays good after the move: the item passes from the tile to the character
    // without being copied, so the same object is found again at the end.
    test::FakePowerUp* speed = item.get();
    tiles[hero.cellIndex].SetItem(std::move(item));
    // A plain character owned by this machine: its buttons come from the arrays, and it picks up.
    hero.buttons[Character::kJumpButton] = 1;
    hero.Update();
    EXPECT_EQ(hero.action.state, State::Jump);
    float ticksAtPickUp = -1.0f;
    for (int i = 0; i < 12 && hero.action.state != State::PowerUp; ++i) {
        hero.Update();
        // Keeps the ticks of the first frame that shows the pick-up; -1 means none was seen yet.
        if (speed->pickUps && ticksAtPickUp < 0.0f)
            ticksAtPickUp = hero.action.ticks;
    }
    EXPECT_EQ(speed->pickUps, 1);
    EXPECT_GE(ticksAtPickUp, 3.0f);
    EXPECT_EQ(tiles[hero.cellIndex].GetItem(), nullptr);
    EXPECT_EQ(hero.FindPowerUpById(kSpeedClass), speed);
    EXPECT_EQ(hero.action.state, State::PowerUp);
}

TEST_F(CharacterTest, AnActionStartedRightAfterTheIdleSnippetWrappedPlays)
{
    Character& hero = Add(1, 1);
    // The looping IDLE reports each wrap: stand until the last frame's step reported one.
    for (int i = 0; i < 12 && hero.snippetEvent == 0; ++i)
        hero.Update();
    // Without a reported wrap the jump below would prove nothing, so the test stops here.
    ASSERT_NE(hero.snippetEvent, 0);
    hero.buttons[Character::kJumpButton] = 1;
    hero.Update();
    EXPECT_EQ(hero.action.state, State::Jump) << "the wrap of the snippet left is no end of the jump";
    EXPECT_TRUE(platform::EqualsIgnoreCase(hero.action.snippet.data(), "JUMP"));
}

TEST_F(CharacterTest, RemoteAndUncontrolledCharactersDoNotPickUp)
{
    for (const std::uint8_t controller : { Character::kRemote, Character::kNoController }) {
        Character& hero = Add(1, 1, controller);
        tiles[hero.cellIndex].SetItem(std::make_unique<test::FakePowerUp>(kSpeedClass, 0x31, false));
        hero.buttons[Character::kJumpButton] = 1;
        Frames(hero, 10);
        EXPECT_NE(tiles[hero.cellIndex].GetItem(), nullptr) << int { controller };
        // Both controllers are tried on the same cell, so the tile is emptied for the next one.
        tiles[hero.cellIndex].TakeItem();
    }
}

TEST_F(CharacterTest, BreakAndBuildLoopFiveTimesBeforeTheirEnd)
{
    for (const char* first : { "BREAK", "BUILD" }) {
        Character& hero = Add(1, 1);
        const bool breaking = std::string(first) == "BREAK";
        hero.SetAnimation(first, breaking ? State::Break : State::Build, false);
        bool sawOut = false;
        // The loop ends at Idle; the bound of 80 frames only matters if the action never finishes.
        for (int i = 0; i < 80 && hero.action.state != State::Idle; ++i) {
            hero.Update();
            if (std::string(hero.action.snippet.data()).ends_with("_out")) {
                EXPECT_EQ(hero.action.stamp, 5u) << first;
                sawOut = true;
            }
        }
        EXPECT_TRUE(sawOut) << first;
        EXPECT_EQ(hero.action.state, State::Idle) << first;
        EXPECT_EQ(hero.action.stamp, 5u) << first << ": counter 1 to 5 before the _out snippet";
    }
}

TEST_F(CharacterTest, FrozenCharacterOnlyCountsDownItsPowerUps)
{
    Character& hero = Add(1, 1);
    auto item = std::make_unique<test::FakePowerUp>(kSpeedClass, 0x31, false);
    test::FakePowerUp* speed = item.get();
    hero.AddPowerUp(std::move(item));
    hero.kindFlags |= Character::kFrozen;
    // A speed and a valid direction give the character cause to move, so an unchanged position
    // shows the freeze at work.
    hero.motion.speed = 3.0f;
    hero.netDirectionValid = 1;
    const auto position = hero.position;
    Frames(hero, 5);
    EXPECT_EQ(speed->updates, 5);
    EXPECT_EQ(hero.position, position);
    EXPECT_EQ(hero.action.state, State::Idle);
}

TEST_F(CharacterTest, StatePacketButtonIndexIsCheckedBeforeUse)
{
    Character& remote = Add(1, 1, Character::kRemote);
    Character& neighbour = Add(2, 2, Character::kRemote);
    std::uint8_t* message = TheGamePacket.Buffer();
    std::memset(message, 0, 29);
    message[0] = 15;
    message[9] = 1;
    // 0 and 31 are the two ends of the valid range. Byte 4 of the message carries the index.
    for (const std::uint8_t button : { 0, 31 }) {
        message[4] = button;
        remote.ApplyStatePacket(TheGamePacket);
        EXPECT_EQ(remote.buttons[button], 1);
    }
    const auto before = neighbour.buttons;
    // 32 is the first index past the array and 255 the largest a byte can hold; neither may write
    // anywhere.
    for (const std::uint8_t button : { 32, 200, 255 }) {
        message[4] = button;
        remote.ApplyStatePacket(TheGamePacket);
    }
    EXPECT_EQ(neighbour.buttons, before);
    EXPECT_EQ(remote.controller, Character::kRemote) << "nothing after the button array changed";
}

TEST_F(CharacterTest, MotionPacketPositionIsClampedToTheMaze)
{
    Character& remote = Add(1, 1, Character::kRemote);
    struct Case {
        float x, y, wantX, wantY;
    };
    // Coordinates are held between 4 and 35, so 1 becomes 4 and 1000 becomes 35. The pair 0, 0 is
    // the exception and comes through unchanged.
    const Case cases[] = { { 12.0f, 17.0f, 12.0f, 17.0f }, { -500.0f, 3.0e9f, 4.0f, 35.0f },
        { 1000.0f, 1.0f, 35.0f, 4.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } };
    for (const Case& c : cases) {
        std::uint8_t* message = TheGamePacket.Buffer();
        std::memset(message, 0, 29);
        message[0] = 16;
        // The upper five bits are set as well, to show that they are masked off: 0xFE & 7 is 6.
        message[5] = 0xFE; // direction 6 in the low three bits
        message[9] = 1;
        // Offsets 14 and 18 are not multiples of four, so the floats are copied as bytes rather
        // than stored through a float pointer.
        std::memcpy(message + 14, &c.x, 4);
        std::memcpy(message + 18, &c.y, 4);
        message[26] = 192;
        remote.ApplyMotionPacket(TheGamePacket);
        EXPECT_EQ(remote.netTargetX, c.wantX) << c.x;
        EXPECT_EQ(remote.netTargetY, c.wantY) << c.y;
        EXPECT_EQ(remote.netDirection, 6u);
        EXPECT_EQ(remote.netDirectionValid, 1);
        EXPECT_EQ(remote.Heading(), 192);
    }
    // A standing idle character goes to the target, and its cell stays inside the maze.
    float far = 1.0e30f;
    // The other bytes remain from the last case; only the position changes. It is clamped to 35,
    // which falls in cell 3 at ten units a cell.
    std::memcpy(TheGamePacket.Buffer() + 14, &far, 4);
    std::memcpy(TheGamePacket.Buffer() + 18, &far, 4);
    remote.ApplyMotionPacket(TheGamePacket);
    // Speed 0 and no valid direction make the character a standing one, which Move() takes to its
    // target.
    remote.motion.speed = 0.0f;
    remote.netDirectionValid = 0;
    remote.Move();
    EXPECT_LT(remote.cellIndex, 16u);
    EXPECT_EQ(remote.cellX, 3u);
}

} // namespace
} // namespace game

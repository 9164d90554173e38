/*
 * Drives a player's character through its idle and running states and keeps other machines
 * informed. IdleState and MoveState take buttons first, then a direction from the input or from
 * Think, and turn them into animations, headings and messages. SendState and SendMotion drop
 * repeats, so the states can call them every frame. Wall changes and the cheese go through the
 * host in a network game. All messages are built in the one shared TheGamePacket, so each must be
 * sent before the next is written, and waiting for an answer overwrites it.
 */
#include "game/actors/Player.h"

#include "engine/core/FrameClock.h"
#include "engine/core/Menu.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/Camera.h"
#include "engine/sound/SoundInstance.h"
#include "game/actors/Cheese.h"
#include "game/actors/PlayerMessages.h"
#include "game/actors/SessionCharacters.h"
#include "game/actors/VoiceLines.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/net/PlayerMessages.h"
#include "game/object3d/GameClock.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace game {

namespace {

namespace msg = player_message;

// Power-up kinds whose use changes a wall, which the host decides in a network game.

constexpr float kIdleDecay = 0.6f;
// A held direction this close to the heading starts a run; a turn wider than this plays SWISH.
constexpr int kRunTolerance = 16;
constexpr int kSwishTurn = 48;
// While running, a reversal wider than this stops the run.
constexpr int kHumanReversal = 96;
constexpr int kComputerReversal = 64;

// The shorter way round between two byte headings, where 256 is a full turn: from 250 to 10 it is
// 16, not -240. An exact half turn comes out as -128.
int SignedTurn(std::uint8_t from, std::uint8_t to)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(to - from));
}

std::uint8_t CameraHeading()
{
    return engine::CurrentCamera ? engine::CurrentCamera->GetHeadingByte() : 0;
}

bool RunModeIsCurrent()
{
    return engine::CurrentScreen && engine::CurrentScreen->GetName() == screen::kRun;
}

} // namespace

Player::Player()
{
    controller = kLocalHuman;
    lastSendTime = engine::ModeTime;
}

bool Player::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Character::IsKindOf(id);
}

engine::ClassId Player::GetClassId() const
{
    return kClassId;
}

void Player::Restart()
{
    Character::Restart();
    idleStart = GameClockNow();
}

void Player::Update()
{
    if (HasError())
        return;
    Character::Update();
    if ((kindFlags & kFrozen) == 0) {
        if (input && input->WasPressed(kTauntButton))
            Say(voice::kTaunt);
        // SendMotion also resets lastSendTime, so the whole state goes out only after a spell
        // without motion messages. A frozen character sends none.
        if (GameSession().clock.Running() && NetworkedGame && engine::ModeTime - lastSendTime >= kKeepAliveMs) {
            SendObjectState();
            lastSendTime = engine::ModeTime;
        }
    }
    if (falseWallSound && falseWallSound->IsStopped()) {
        // The sound is told to delete itself before the pointer is dropped, since nothing here
        // could release it afterwards.
        falseWallSound->SetAutoDelete(true);
        falseWallSound = nullptr;
    }
}

bool Player::StartAction()
{
    action.started = 0;
    return false;
}

bool Player::MazeOpen() const
{
    return (GameSession().rules.playFlags & Maze::kMazeOver) == 0;
}

std::uint32_t Player::WorldOctant(std::uint8_t inputHeading)
{
    // Each heading is cut to its eighth before the two are added, and the sum wraps: input 80 is
    // octant 2, camera 240 is octant 7, and 9 & 7 gives 1.
    return ((inputHeading >> 5) + (CameraHeading() >> 5)) & 7;
}

bool Player::PushOrRunThrough(bool anyWall)
{
    const std::uint8_t heading = Heading();
    // Squarely: within a sixteenth of a turn of one of the four sides.
    const bool facingSide = ((heading + 16) & 63) < 32;
    // Headings 240 to 255 and 0 to 15 count as facing the side at 0, while 16 to 47 lie between
    // two sides and are refused. On false the caller carries on with steering.
    if (!anyWall || !facingSide)
        return false;
    const std::uint32_t octant = heading >> 5;
    const Wall* side = (octant & 1) == 0 ? TheCellGrid.GetWallOnSide(cellY, cellX, octant * 32) : nullptr;
    if (side && side->kind == kFalseWall) {
        motion.speed = kFalseWallSpeed;
        SetAnimation("Run", State::Move, false);
    } else {
        SetAnimation("PUSH", State::Push, false);
    }
    return true;
}

void Player::SendReleases()
{
    if (!NetworkedGame || !MazeOpen() || !input)
        return;
    for (const std::uint32_t button : { kJumpButton, kUseButton, kPushButton }) {
        // Called every frame, this still sends one message per release, because SendState skips a
        // button already reported as 0.
        if (!input->IsDown(button))
            SendState(button, 0);
    }
}

void Player::IdleState()
{
    const bool computer = IsComputer();
    if (action.entered)
        idleStart = GameClockNow();
    // The character slides to a halt over several frames: a speed of 10 becomes 6, then 3.6, then
    // 2.16.
    if (motion.speed > 0.0f)
        motion.speed *= kIdleDecay;
    const std::uint32_t idle = GameClockNow() - idleStart;
    if (RunModeIsCurrent()) {
        if (idle > kLongIdleMs)
            Say(voice::kIdleLong);
        else if (idle > kShortIdleMs)
            Say(voice::kIdleShort);
    }
    if (!input)
        return;
    const bool open = MazeOpen();
    if (open && input->WasPressed(kJumpButton)) {
        SetAnimation("JUMP", State::Jump, false);
        SendState(kJumpButton, 1);
        return;
    }
    // The order of these tests matters: RequestWallChange may send a message and wait for the
    // host, so it must run only on a fresh press in an open maze. A refusal falls through to
    // pushing and steering. Once permission is given the frame ends here, but the use is reported
    // only if UseCarried succeeds.
    if (open && input->WasPressed(kUseButton) && RequestWallChange()) {
        if (UseCarried())
            SendState(kUseButton, 1);
        return;
    }
    if (open && input->WasPressed(kPushButton)) {
        SendState(kPushButton, 1);
        // A computer player counts as having a wall ahead, so only its heading decides; a human
        // needs a real wall on that side. In MoveState both need one.
        if (PushOrRunThrough(computer || TheCellGrid.GetWallOnSide(cellY, cellX, Heading()) != nullptr))
            return;
    }
    SendReleases();

    std::uint8_t wanted = 0;
    if (!computer) {
        std::uint8_t held = 0;
        if (input->GetHeading(held)) {
            SendMotion(WorldOctant(held), 1);
            wanted = static_cast<std::uint8_t>(held + CameraHeading());
            // A wide turn only sets the heading in this frame; the run starts in a later frame
            // that finds the heading within 16 of the wanted one. A turn of 30 is silent, one of
            // 60 plays SWISH.
            const int turn = std::abs(SignedTurn(Heading(), wanted));
            if (turn < kRunTolerance) {
                SetAnimation("RUN", State::Move, false);
            } else {
                if (turn > kSwishTurn)
                    PlayKey("SWISH");
                SetHeading(wanted);
            }
            return;
        }
        // Passing the current direction leaves only the flag to differ, so letting go sends one
        // message and further idle frames send nothing.
        SendMotion(motion.direction, 0);
        if (!SnippetEnded())
            return;
        if (!platform::EqualsIgnoreCase(action.snippet.data(), "IDLE")) {
            SetAnimation("IDLE", State::Idle, false);
            return;
        }
        // Four rolls in six repeat IDLE, and one each picks IDLE3 or IDLE2. The test above brings
        // plain IDLE back after a variant, so two variants never follow each other directly.
        const std::uint32_t roll = engine::NextRandom() % 6;
        SetAnimation(roll == 4 ? "IDLE3" : roll == 5 ? "IDLE2" : "IDLE", State::Idle, false);
        return;
    }
    if (Think(wanted)) {
        SendMotion(WorldOctant(wanted), 1);
        if (std::abs(SignedTurn(Heading(), wanted)) < kRunTolerance)
            SetAnimation("RUN", State::Move, false);
        else
            SetHeading(wanted);
    }
}

void Player::PlayFootsteps()
{
    const Tile* tile = TheCellGrid.TileAt(cellIndex);
    const bool slippery = tile && tile->kind == Tile::kSlippery;
    const bool sticky = tile && tile->kind == Tile::kSticky;
    const float p = action.prevTicks;
    const float s = action.ticks;
    // The start is excluded and the end included, so a mark sounds once however the frames fall:
    // going from 0.8 to 1.0 plays the step at 1.0, and going on from 1.0 does not repeat it.
    const auto crossed = [&](float at) { return p < at && at <= s; };
    bool left = false;
    bool right = false;
    if (platform::EqualsIgnoreCase(action.snippet.data(), "Run")) {
        left = crossed(1.0f);
        right = !left && crossed(6.0f);
        // The cycle restarts only in a frame without a footstep, so a long frame that jumps from 5
        // to 11 still plays the right foot first.
        if (!left && !right && s > 10.0f)
            action.ticks = 0.0f;
    } else if (SnippetIs("Stick")) {
        if (crossed(1.0f))
            PlayKey("STICKL");
        else if (crossed(13.0f))
            PlayKey("STICKR");
        else if (s > 25.0f)
            action.ticks = 0.0f;
    } else if (s > 10.0f) {
        action.ticks = 0.0f;
    }
    if (left)
        PlayKey(slippery ? "SLIPL" : sticky ? "STICKL" : "STEPL");
    if (right)
        PlayKey(slippery ? "SLIPR" : sticky ? "STICKR" : "STEPR");
}

void Player::MoveState()
{
    const bool computer = IsComputer();
    if (!computer)
        PlayFootsteps();
    const bool open = MazeOpen();
    if (input && open && input->WasPressed(kJumpButton)) {
        SendState(kJumpButton, 1);
        SetAnimation("LEAP", State::Leap, false);
        return;
    }
    if (input && open && input->WasPressed(kUseButton) && RequestWallChange()) {
        if (UseCarried())
            SendState(kUseButton, 1);
        return;
    }
    if (input && open && input->WasPressed(kPushButton)) {
        SendState(kPushButton, 1);
        if (PushOrRunThrough(TheCellGrid.GetWallOnSide(cellY, cellX, Heading()) != nullptr))
            return;
    }
    SendReleases();

    std::uint8_t wanted = 0;
    bool steering = false;
    if (!computer) {
        std::uint8_t held = 0;
        if (input && input->GetHeading(held)) {
            SendMotion(WorldOctant(held), 1);
            wanted = static_cast<std::uint8_t>(held + CameraHeading());
            // Running on needs a held direction within 96 either way: with heading 0, a wanted 90
            // bends the run and a wanted 128 ends it. Computer players stop beyond 64.
            steering = std::abs(SignedTurn(wanted, Heading())) <= kHumanReversal;
        } else {
            SendMotion(motion.direction, 0);
        }
    } else if (Think(wanted)) {
        SendMotion(WorldOctant(wanted), 1);
        steering = std::abs(SignedTurn(wanted, Heading())) <= kComputerReversal;
    } else {
        SendMotion(motion.direction, 0);
    }
    if (!steering) {
        StopRunning();
        return;
    }
    RunToward(wanted, "RUN");
}

void Player::SendState(std::uint32_t index, std::uint8_t value)
{
    // The range test guards the array, and the comparison lets only changes through. Both callers
    // and SendReleases rely on it to avoid a message every frame.
    if (!NetworkedGame || index >= kButtonCount || sentButtonStates[index] == value)
        return;
    sentButtonStates[index] = value;
    player_messages::BuildState(TheGamePacket, *this, static_cast<std::uint8_t>(index), value != 0);
    TheGamePacket.SendToAll(true);
}

void Player::SendMotion(std::uint32_t code, std::uint8_t flag)
{
    // The code is compared with the direction the character has now, not with the last one sent. A
    // message goes out when either that or the moving flag differs.
    if (!NetworkedGame || (flag == lastMotionFlag && code == motion.direction))
        return;
    player_messages::BuildMotion(TheGamePacket, *this, code, flag != 0);
    TheGamePacket.SendToAll(false);
    lastMotionFlag = flag;
    lastSendTime = engine::ModeTime;
}

void Player::WriteRequest(std::uint8_t kind, std::uint8_t asked)
{
    std::uint8_t* message = TheGamePacket.Buffer();
    PacketHeader::WriteTypeAndLength(message, kind, msg::kRequestLength);
    message[1] = static_cast<std::uint8_t>(GameSession().players.localSlot);
    // The top two bits of the cell word are kept as they stand in the buffer. The low 14 hold
    // cellY in bits 0 to 6 and cellX in bits 7 to 13: y 3 and x 5 give 3 + 640 = 643.
    const std::uint16_t kept = platform::LoadLE16(message + msg::kRequestCell) & 0xC000u;
    platform::StoreLE16(
        message + msg::kRequestCell, static_cast<std::uint16_t>(kept | (cellY & 0x7F) | (cellX & 0x7F) << 7));
    message[msg::kRequestGranted] = asked;
    message[msg::kRequestHeading] = Heading();
}

bool Player::AskHost(std::uint8_t kind, std::uint32_t seconds)
{
    WriteRequest(kind, 1);
    // Cell and slot are noted before the wait, because incoming messages replace the request in
    // the same buffer.
    const std::uint16_t cell = platform::LoadLE16(TheGamePacket.Buffer() + msg::kRequestCell) & 0x3FFFu;
    const std::uint8_t slot = static_cast<std::uint8_t>(GameSession().players.localSlot);
    const std::uint32_t host = engine::HostPlayerId;
    TheGamePacket.SendTo(host, true);
    // Only the host's answer for this slot and cell decides; every other message, another
    // player's grant included, goes to the maze as usual.
    while (TheGamePacket.WaitFor(host, seconds, 0)) {
        const std::uint8_t* answer = TheGamePacket.Buffer();
        const bool ours = TheGamePacket.GetType() == kind && TheGamePacket.GetSenderId() == host && answer[1] == slot
            && (platform::LoadLE16(answer + msg::kRequestCell) & 0x3FFFu) == cell;
        if (ours)
            return (answer[msg::kRequestGranted] & 1) != 0;
        if (DispatchGamePacket)
            DispatchGamePacket(TheGamePacket);
    }
    // No answer in time counts as a refusal, so the wall stays as it is here.
    return false;
}

bool Player::TryPushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading)
{
    const auto push = static_cast<std::uint8_t>(MessageKind::Push);
    if (!NetworkedGame)
        return wall_changes::PushWall(TheCellGrid, column, row, heading, false, SessionCharacterSpots()) != nullptr;
    if (engine::HostingFlag) {
        // The host tries the push itself and announces it only when it worked, so other machines
        // never hear of a failed one.
        if (!wall_changes::PushWall(TheCellGrid, column, row, heading, false, SessionCharacterSpots()))
            return false;
        WriteRequest(push, 1);
        TheGamePacket.SendToAll(true);
        return true;
    }
    if (!AskHost(push, kPushAnswerSeconds))
        return false;
    // The host has already decided, so the result of the push is not checked here, unlike in the
    // two cases above.
    wall_changes::PushWall(TheCellGrid, column, row, heading, true, SessionCharacterSpots());
    return true;
}

bool Player::RequestWallChange()
{
    // True means that the caller may go on to UseCarried. Offline, empty-handed or with any item
    // other than the two wall kinds there is nothing to ask.
    if (!NetworkedGame || powerUps.carried == nullptr)
        return true;
    if (powerUps.carried->kind == KindCodeOf(kBuildWallClass)) {
        if (engine::HostingFlag)
            return TheCellGrid.GetWallOnSide(cellY, cellX, Heading()) == nullptr;
        return AskHost(static_cast<std::uint8_t>(MessageKind::BuildWall), kBuildAnswerSeconds);
    }
    if (powerUps.carried->kind == KindCodeOf(kBreakWallClass)) {
        const auto breakWall = static_cast<std::uint8_t>(MessageKind::BreakWall);
        if (!engine::HostingFlag)
            return AskHost(breakWall, kBreakAnswerSeconds);
        // For a break the host checks for a plain wall and announces the change at once. For a
        // build it only checks that the side is free and sends nothing from here.
        const Wall* wall = wall_changes::FindBreakableWall(TheCellGrid, cellY, cellX, Heading());
        if (!wall || wall->kind != kPlainWall)
            return false;
        WriteRequest(breakWall, 1);
        TheGamePacket.SendToAll(true);
        return true;
    }
    return true;
}

bool Player::Think(std::uint8_t&)
{
    // Declining leaves the heading untouched, and the callers then do not steer.
    return false;
}

void Player::RequestCheese()
{
    std::uint8_t* message = TheGamePacket.Buffer();
    // Only the type and the grant's slot mean anything; the rest goes out cleared.
    std::fill_n(message, msg::kCheeseLength, std::uint8_t { 0 });
    if (!engine::HostingFlag) {
        PacketHeader { static_cast<std::uint8_t>(MessageKind::CheeseClaim), 0, msg::kCheeseLength }.Write(message);
        // A client only claims the cheese; its own holder stays unchanged here.
        TheGamePacket.SendTo(engine::HostPlayerId, true);
        return;
    }
    PacketHeader { static_cast<std::uint8_t>(MessageKind::CheeseGranted), 0, msg::kCheeseLength }.Write(message);
    // The grant names the taker, as every grant does: this character's slot, which is not the
    // host's own when a computer player on the host takes the cheese.
    message[msg::kCheeseSlot] = order;
    TheGamePacket.SendToAll(true);
    // The host records the new holder itself after announcing it, and both times start from this
    // moment.
    if (TheCheese) {
        TheCheese->SetHolder(this);
        cheeseClock = frameStamp;
        TheCheese->handOverTime = GameClockNow();
    }
}

} // namespace game

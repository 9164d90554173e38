/*
 * Drives a maze hero as a per-frame action machine: buttons may begin an action, the current state
 * runs, then the body moves, the animation advances and the power-ups tick. SetAnimation switches
 * snippet and state at once, or parks both as pending while a Transition state waits for the model
 * to finish its transition. The functions that apply network packets only store buttons,
 * direction, target and angles, which later frames consume. Three file-level pointers name a live
 * character whose models later ones of its kind clone, so Deactivate and the destructor must clear
 * them before that character is gone.
 */
#include "game/actors/Character.h"

#include "engine/anim3d/Anim3D.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalState.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/Heroes.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/PlayerMessages.h"
#include "game/object3d/GameClock.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "platform/bytes/LittleEndian.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

// The first activated character of each kind lends its models to the later ones.
Character* kluftModels = nullptr;
Character* zorbyModels = nullptr;
Character* decoyModels = nullptr;

[[maybe_unused]] const bool kModelSourcesRegistered = engine::globals::Register(
    { "kluftModels", "zorbyModels", "decoyModels" }, [] { kluftModels = zorbyModels = decoyModels = nullptr; });

namespace msg = player_message;

// Zeroes the whole field first and copies at most N - 1 characters, so the text is terminated and
// no tail of a longer earlier name remains. A name of 32 characters in the 32-byte pendingSnippet
// is cut to 31.
template <std::size_t N> void CopyName(std::array<char, N>& field, std::string_view name)
{
    field.fill('\0');
    name.substr(0, N - 1).copy(field.data(), N - 1);
}

// Where the model source of a character of these flags is kept; null for a character that
// always loads its own.
Character** ModelSourceOf(std::uint8_t flags)
{
    if (flags & Character::kKluft)
        return &kluftModels;
    if (flags & Character::kZorby)
        return &zorbyModels;
    if (flags & Character::kDecoy)
        return &decoyModels;
    return nullptr;
}

} // namespace

Character::Character()
{
    Init();
    if (NetworkedGame)
        statePacket.pending = 0;
}

Character::~Character()
{
    // A pointer left on a destroyed character would be cloned from by the next Activate of its
    // kind.
    for (Character** source : { &kluftModels, &zorbyModels, &decoyModels })
        if (*source == this)
            *source = nullptr;
    for (engine::SoundInstance** held : { &voices.line, &pushSound, &itemSound, &falseWallSound })
        ReleaseSound(*held, 0);
    powerUps.Clear();
}

bool Character::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || GameObject3D::IsKindOf(id);
}

engine::ClassId Character::GetClassId() const
{
    return kClassId;
}

void Character::Init()
{
    CopyName(action.snippet, "IDLE");
    netTargetX = netTargetY = 0.0f;
    input = nullptr;
    colour = 3;
    kindFlags = 0;
    controller = kNoController;
    buttons.fill(0);
    prevButtons.fill(0);
    netDirection = 0;
    netDirectionValid = 0;
    action.started = 0;
    action.ticks = action.prevTicks = 0.0f;
    action.snippetChanged = 0;
    action.entered = 1;
    action.stamp = 0;
    action.pendingSnippet.fill('\0');
    action.state = action.pendingState = State::Idle;
    motion = CharacterMotion {};
    powerUps.carried = nullptr;
    effectShown.fill(1);
    cellIndex = cellY = cellX = halfY = halfX = subY = subX = 0;
    cheeseClock = 0;
    voices = CharacterVoices {};
    falseWallSound = nullptr;
}

void Character::Activate()
{
    Character** source = ModelSourceOf(kindFlags);
    // A source without an animation cannot be cloned; the character then loads its own models and
    // takes over as source for its kind.
    if (source && *source && *source != this && (*source)->GetAnim()) {
        ActivateAsCloneOf(**source);
    } else {
        GameObject3D::Activate();
        if (source)
            *source = this;
    }
    UpdateCell();
}

void Character::Deactivate()
{
    for (Character** source : { &kluftModels, &zorbyModels, &decoyModels })
        if (*source == this)
            *source = nullptr;
    RemoveFromWorld();
    for (engine::SoundInstance** held : { &voices.line, &pushSound, &itemSound, &falseWallSound })
        ReleaseSound(*held, 0);
    powerUps.Clear();
    GameObject3D::Deactivate();
}

void Character::Restart()
{
    GameObject3D::Restart();
    HideAllEffects();
    if (engine::Anim3D* anim = GetAnim()) {
        anim->transitionRunning = 0;
        anim->backward = 0;
        anim->pendingTransition = nullptr;
        anim->currentIndex = anim->FindSnippet("IDLE");
        if (engine::Snippet* snippet = anim->CurrentSnippet())
            anim->frame = snippet->start;
    }
    CopyName(action.snippet, "IDLE");
    action.stamp = GameClockNow();
}

void Character::Update()
{
    if (HasError())
        return;
    // Keeping the ticks of the frame before lets Crossed catch a mark once even when a long frame
    // jumps over it: from 9.5 to 11.5, mark 10 is crossed now and not on the next frame.
    action.prevTicks = action.ticks;
    action.ticks += engine::FrameFactor;
    // A frozen character's power-ups still tick. Its prevButtons stay as they were before the
    // freeze, so a message button that went down meanwhile counts as pressed on the first frame
    // after it.
    if (kindFlags & kFrozen) {
        TickPowerUps();
        return;
    }
    StartAction();
    RunState(action.state);
    // A snippet change made during this frame becomes the entry pulse of the next one. A state
    // begun by StartAction therefore already runs once this frame, before it gets a pulse of its
    // own.
    if (action.snippetChanged) {
        action.entered = 1;
        action.snippetChanged = 0;
    } else {
        action.entered = 0;
    }
    Move();
    AdvanceAnimation();
    TickPowerUps();
    prevButtons = buttons;
}

void Character::RunState(State which)
{
    switch (which) {
    case State::Transition:
        return TransitionState();
    case State::Wait:
        return WaitState();
    case State::Break:
        return BreakState();
    case State::Build:
        return BuildState();
    case State::Fall:
        return FallState();
    case State::Idle:
        return IdleState();
    case State::Jump:
        return JumpState();
    case State::Leap:
        return LeapState();
    case State::PowerUp:
        return PowerUpState();
    case State::Push:
        return PushState();
    case State::Move:
        return MoveState();
    case State::Slip:
        return SlipState();
    case State::Oil:
        return OilState();
    case State::Spool:
        return SpoolState();
    case State::Glue:
        return GlueState();
    case State::Skid:
        return SkidState();
    case State::TileBomb:
        return TileBombState();
    case State::Grenade:
        return GrenadeState();
    case State::Turn:
        return TurnState();
    case State::Zap:
        return ZapState();
    }
}

// With a transition available the snippet name changes at once but the wanted state waits in
// pendingState; TransitionState hands over later and raises snippetChanged then. Without one the
// snippet starts from its first frame and the state takes effect immediately.
void Character::SetAnimation(std::string_view name, State next, bool anyFrame)
{
    // What the last animation step reported was about the snippet that is left now.
    snippetEvent = 0;
    engine::Transition* transition = FindTransition(name, anyFrame);
    if (transition) {
        CopyName(action.snippet, name);
        StartTransition(transition);
        action.pendingState = next;
        CopyName(action.pendingSnippet, name);
        action.state = State::Transition;
        action.stamp = GameClockNow();
        return;
    }
    if (engine::Anim3D* anim = GetAnim()) {
        anim->transitionRunning = 0;
        anim->backward = 0;
        anim->currentIndex = anim->FindSnippet(name);
        if (engine::Snippet* snippet = anim->CurrentSnippet())
            anim->frame = snippet->start;
        anim->pendingTransition = nullptr;
    }
    // Compared before action.snippet is overwritten. Replaying the same snippet, as "RUN" after
    // "Run", raises no entry pulse because case is ignored.
    if (!platform::EqualsIgnoreCase(action.snippet.data(), name))
        action.snippetChanged = 1;
    action.state = next;
    CopyName(action.snippet, name);
}

void Character::GoIdle()
{
    SetAnimation("IDLE", State::Idle, false);
    motion.speed = 0.0f;
}

void Character::TransitionState()
{
    const engine::Anim3D* anim = GetAnim();
    if (anim && (anim->pendingTransition != nullptr || anim->transitionRunning != 0))
        return;
    action.state = action.pendingState;
    // The pending name is 32 bytes and the snippet field 40, so the fill clears the eight bytes
    // the copy does not reach.
    action.snippet.fill('\0');
    std::copy(action.pendingSnippet.begin(), action.pendingSnippet.end(), action.snippet.begin());
    action.ticks = 0.0f;
    action.snippetChanged = 1;
}

// Tries jump, use and push in that order and begins at most one action a frame. A use that
// UseCarried turns down falls through to the push. The flag `started` tells states such as
// MoveState to leave the new action alone.
bool Character::StartAction()
{
    if (WasButtonPressed(kJumpButton)) {
        if (motion.speed <= 0.0f)
            SetAnimation("JUMP", State::Jump, true);
        else
            SetAnimation("LEAP", State::Leap, true);
        action.started = 1;
        return true;
    }
    if (WasButtonPressed(kUseButton) && UseCarried()) {
        action.started = 1;
        return true;
    }
    // A wall of whatever kind is enough to begin pushing; whether it gives way is settled by
    // TryPushWall at the end of PushState.
    if (WasButtonPressed(kPushButton) && TheCellGrid.GetWallOnSide(cellY, cellX, Heading())) {
        SetAnimation("PUSH", State::Push, true);
        action.started = 1;
        return true;
    }
    action.started = 0;
    return false;
}

bool Character::WasButtonPressed(std::uint32_t button) const
{
    if (button >= kButtonCount)
        return false;
    if (GetClassId() == kClassId)
        return buttons[button] && !prevButtons[button];
    return input && input->WasPressed(button);
}

bool Character::IsButtonHeld(std::uint32_t button) const
{
    if (button >= kButtonCount)
        return false;
    if (GetClassId() == kClassId)
        return buttons[button] && prevButtons[button];
    return input && input->IsDown(button);
}

bool Character::GetDirectionAngle(std::uint8_t& angle) const
{
    if (!netDirectionValid)
        return false;
    // Eight directions span the 256 steps of a byte angle: direction 3 becomes 96, direction 7
    // becomes 224.
    angle = static_cast<std::uint8_t>(netDirection * 32);
    return true;
}

void Character::SetHeading(std::uint8_t heading)
{
    SetAngles(heading, angles[1], angles[2]);
}

namespace {

// A position from another machine, kept inside the maze's border rectangle; a value that is not
// a number leaves the character without a target.
bool ClampedNetTarget(const std::uint8_t* message, float& x, float& y)
{
    float px = 0.0f;
    float py = 0.0f;
    // Copied byte by byte because a float at a message offset need not be aligned.
    std::memcpy(&px, message + msg::kPositionX, sizeof px);
    std::memcpy(&py, message + msg::kPositionY, sizeof py);
    if (!std::isfinite(px) || !std::isfinite(py))
        return false;
    // A pair of zeros means no target to Move. Clamping it would turn it into the real position 4,
    // 4.
    if (px == 0.0f && py == 0.0f) {
        x = y = 0.0f;
        return true;
    }
    // x runs over the grid's height and y over its width: 12 rows give an upper limit of 115. The
    // max keeps the range valid for an empty grid, where the limit would be -5 and std::clamp
    // undefined.
    const float highX = 10.0f * static_cast<float>(TheCellGrid.Height()) - 5.0f;
    const float highY = 10.0f * static_cast<float>(TheCellGrid.Width()) - 5.0f;
    x = std::clamp(px, 4.0f, std::max(4.0f, highX));
    y = std::clamp(py, 4.0f, std::max(4.0f, highY));
    return true;
}

} // namespace

void Character::ApplyStatePacket(const GamePacket& packet)
{
    const std::uint8_t* message = packet.Buffer();
    const std::uint8_t button = message[msg::kButton];
    // The index comes from another machine: only the buttons there are can be set.
    if (button < kButtonCount)
        buttons[button] = message[msg::kBit] & 1;
    ClampedNetTarget(message, netTargetX, netTargetY);
    SetAngles(message[msg::kAngles], message[msg::kAngles + 1], message[msg::kAngles + 2]);
}

void Character::ApplyMotionPacket(const GamePacket& packet)
{
    const std::uint8_t* message = packet.Buffer();
    netDirection = platform::LoadLE32(message + msg::kMotionCode) & 7;
    netDirectionValid = message[msg::kBit] & 1;
    ClampedNetTarget(message, netTargetX, netTargetY);
    SetAngles(message[msg::kAngles], message[msg::kAngles + 1], message[msg::kAngles + 2]);
}

bool Character::TryPushWall(std::uint32_t, std::uint32_t, std::uint8_t)
{
    return false;
}

void Character::StopCarried()
{
    if (powerUps.carried)
        powerUps.carried->Stop();
}

void Character::SetCharacterCode(std::uint8_t code, const char* modelFile)
{
    kind = code;
    SetFileName(modelFile);
    SetDescription(engine::ArtFolder.c_str());
}

void Character::SetName(std::string_view name)
{
    engine::Named::SetName(std::string(name).c_str());
}

void Character::SetHeroFlags(bool kluft)
{
    // Assigned, not added: a decoy, frozen, ghost or camera-cursed bit is lost here.
    kindFlags = kluft ? kKluft : kZorby;
}

bool Character::SnippetIs(std::string_view name) const
{
    return platform::EqualsIgnoreCase(action.snippet.data(), name);
}

bool Character::OnTile(std::int32_t floorKind) const
{
    const Tile* tile = TheCellGrid.TileAt(cellIndex);
    return tile && tile->kind == floorKind;
}

engine::SoundInstance* Character::PlayKey(const char* key, bool held)
{
    return engine::SoundManager().PlaySound(key, 0, !held, true);
}

void Character::PlayWav(const char* file)
{
    engine::SoundManager().PlayFile("Character", file, engine::Sound::kEffect, true, true);
}

// Gives up a held sound, at once or with a fade, and nulls the caller's own pointer through the
// reference, so a second call does nothing.
void Character::ReleaseSound(engine::SoundInstance*& sound, std::uint32_t fadeMs)
{
    if (!sound)
        return;
    if (fadeMs > 0)
        sound->FadeOut(fadeMs, true);
    else
        sound->Stop();
    // The manager deletes it once it has stopped.
    sound->SetAutoDelete(true);
    sound = nullptr;
}

// Negative coordinates give 0. For 47.3 the sum 47.8 truncates to 47 and halves to 23, which
// callers split into cell 4 and sub-slot 3.
std::uint32_t HalfUnits(float v)
{
    const float t = std::trunc(v + 0.5f);
    return t <= 0.0f ? 0u : static_cast<std::uint32_t>(t) / 2;
}

} // namespace game

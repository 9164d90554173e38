#pragma once

#include "game/actors/CharacterAction.h"
#include "game/actors/CharacterMotion.h"
#include "game/actors/CharacterPowerUp.h"
#include "game/actors/CharacterVoices.h"
#include "game/actors/PowerUpHolder.h"
#include "game/maze/SlotCharacter.h"
#include "game/object3d/GameObject3D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Input;
class SoundInstance;
} // namespace engine

namespace game {

class GamePacket;
class Maze;
class Wall;

// The hero of the maze, Zorby or Kluft. Everything a hero does is one action state: a virtual
// operation that runs every frame while the action's snippet plays. Every change of action goes
// through SetAnimation, which starts the snippet and names the state that runs with it; a state
// sees `action.entered` on its first frame and `snippetEvent` when its snippet ended.
//
// A plain Character is the body of a remote player in a network game: its buttons and direction
// come from the player-state and player-motion messages. The local player and the computer player
// derive from it and replace the idle and running states, StartAction and TryPushWall.
class Character : public GameObject3D, public SlotCharacter {
public:
    static constexpr engine::ClassId kClassId = 0x2802;
    static constexpr engine::ClassId kPlayerClass = 0x2803;
    static constexpr engine::ClassId kComputerPlayerClass = 0x2804;

    // kindFlags.
    static constexpr std::uint8_t kKluft = 0x02;
    static constexpr std::uint8_t kZorby = 0x04;
    static constexpr std::uint8_t kDecoy = 0x08;
    static constexpr std::uint8_t kCameraCursed = 0x10;
    static constexpr std::uint8_t kFrozen = 0x20;
    static constexpr std::uint8_t kGhost = 0x40;

    // controller.
    static constexpr std::uint8_t kLocalHuman = 0;
    static constexpr std::uint8_t kRemote = 4;
    static constexpr std::uint8_t kNoController = 5;

    // Buttons.
    static constexpr std::uint32_t kJumpButton = 0;
    static constexpr std::uint32_t kUseButton = 1;
    static constexpr std::uint32_t kPushButton = 2;
    static constexpr std::size_t kButtonCount = 32;

    static constexpr float kAcceleration = CharacterMotion::kAcceleration;
    static constexpr float kMaxSpeed = CharacterMotion::kMaxSpeed;
    static constexpr float kSkidDecay = CharacterMotion::kSkidDecay;
    static constexpr std::uint32_t kPushRepeats = CharacterMotion::kPushRepeats;
    static constexpr std::size_t kEffectParts = 9;
    // Played when a push or a wall build is over.
    static constexpr const char* kWallDoneSound = "pw10a030.wav";

    using State = CharacterAction::State;

    using Vector2 = CharacterMotion::Vector2;

    Character();
    ~Character() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // The hero's models, loaded by the first character of each hero (and of the decoys) and shared
    // by the later ones; then the cell fields from the position.
    void Activate() override;
    // Forgets the character as a model source, leaves the world and deletes its power-ups.
    void Deactivate() override;
    // Hides the effect parts and starts IDLE from its first frame.
    void Restart() override;
    // One frame: actions, state, entry pulse, motion, animation, power-ups.
    void Update() override;

    // The defaults of a new character.
    void Init();

    // Starts an action: the snippet (through a transition from the current one when the character
    // file has one) and the state that runs while it plays.
    void SetAnimation(std::string_view name, State next, bool anyFrame);
    void GoIdle();
    // Runs the operation that `state` names.
    void RunState(State which);

    // Buttons to actions; true when an action began this frame.
    virtual bool StartAction();
    virtual void TransitionState();
    virtual void WaitState();
    virtual void BreakState();
    virtual void BuildState();
    virtual void FallState();
    virtual void IdleState();
    virtual void JumpState();
    virtual void LeapState();
    virtual void PowerUpState();
    virtual void PushState();
    virtual void MoveState();
    virtual void SlipState();
    virtual void OilState();
    virtual void SpoolState();
    virtual void GlueState();
    virtual void SkidState();
    virtual void TileBombState();
    virtual void GrenadeState();
    virtual void TurnState();
    virtual void ZapState();
    // In a network game: asks the host whether the power-up of the cell may be taken.
    virtual bool RequestPickUp(std::uint32_t cell);
    // The player-state and player-motion messages of this character's player, in the game packet.
    virtual void ApplyStatePacket(const GamePacket& packet);
    virtual void ApplyMotionPacket(const GamePacket& packet);
    // Pressed: down now and not last frame. Held: down now and last frame. A plain character reads
    // the buttons its messages brought; the others ask their input device.
    virtual bool WasButtonPressed(std::uint32_t button) const;
    virtual bool IsButtonHeld(std::uint32_t button) const;
    // Whether the wall ahead moves; a remote character's pushes are decided by its own machine.
    virtual bool TryPushWall(std::uint32_t cellY, std::uint32_t cellX, std::uint8_t heading);
    // The character took the cheese in a bump in a network game: the host decides (the local
    // player sends its claim).
    virtual void RequestCheese() { }
    // The motion step of a frame.
    virtual void Move();
    // The end of a run: "STOP" with the skid above the skid speed, else standing.
    void StopRunning();
    // A frame of running toward the wanted heading: the heading turns by at most a step, the speed
    // builds up to its cap, and the floor answers: a slippery tile slips, a sticky one brakes to a
    // crawl, leaving it runs again, and the run snippet starts anew at its end: `runSnippet`, which
    // is "RUN" for a player steered on this machine and "Run" for one moved by the network.
    void RunToward(std::uint8_t wanted, std::string_view runSnippet);
    // A computer player plans its way again after a bump.
    virtual void Replan() { }

    bool GetDirectionAngle(std::uint8_t& angle) const;
    void StopCarried();
    bool IsRemote() const { return GetClassId() == kClassId && controller == kRemote; }
    bool IsKluft() const { return (kindFlags & kKluft) != 0; }
    std::uint8_t Heading() const { return angles[0]; }
    void SetHeading(std::uint8_t heading);

    // Movement (cells, walls, portals, other characters, tiles).
    void UpdateCell();
    bool PlaceAtCell(std::uint32_t cellY, std::uint32_t cellX) override;
    bool CentreInCell();
    bool AlignToCell();
    void ClaimTile(std::uint32_t cell);
    // The maze's collision loop calls this for every other character that is no ghost.
    bool BumpCharacter(Character& other, bool passive);
    bool ClampToMaze();
    bool CheckWalls();
    void ExitPortal(std::uint8_t portalId);
    void ResolveCollisions();

    // Voices: only a local human talks.
    void PlayVoice(const char* category, bool isKluft, std::uint32_t first, std::uint32_t last, std::uint32_t bits,
        std::uint32_t chance)
    {
        if (controller == kLocalHuman)
            voices.Play(category, isKluft, first, last, bits, chance);
    }
    // A line of the voice table for this character's hero.
    void Say(const VoiceLine& line)
    {
        if (controller == kLocalHuman)
            voices.Say(line, IsKluft());
    }

    // Power-ups.
    void GrabPowerUp(std::unique_ptr<CharacterPowerUp> item, std::int32_t cell);
    bool UseCarried();
    void ShowEffect(std::string_view name);
    void HideEffect(std::string_view name);
    void HideAllEffects();
    void AddPowerUp(std::unique_ptr<CharacterPowerUp> item) { powerUps.Add(std::move(item)); }
    // Takes the item out of the list, handing it back; null when it is not there.
    std::unique_ptr<CharacterPowerUp> RemovePowerUp(const CharacterPowerUp* item) { return powerUps.Remove(item); }
    CharacterPowerUp* FindPowerUpLike(const CharacterPowerUp& other) const
    {
        return powerUps.FindById(other.GetClassId());
    }
    CharacterPowerUp* FindPowerUpById(engine::ClassId id) const { return powerUps.FindById(id); }
    void TickPowerUps();

    // SlotCharacter: what the session sets and reads.
    bool IsComputerPlayer() const override { return IsKindOf(kComputerPlayerClass); }
    std::uint8_t GetCharacterCode() const override { return static_cast<std::uint8_t>(kind); }
    void SetCharacterCode(std::uint8_t code, const char* modelFile) override;
    std::uint32_t GetColour() const override { return colour; }
    void SetColour(std::uint32_t c) override { colour = c; }
    std::uint32_t GetColumn() const override { return cellY; }
    std::uint32_t GetRow() const override { return cellX; }
    void SetName(std::string_view name) override;
    void SetController(std::uint8_t c) override { controller = c; }
    void SetHeroFlags(bool kluft) override;
    void SetNetworkOwner(std::uint32_t id) override { networkId = id; }
    void SetSlotIndex(std::uint32_t slot) override { order = static_cast<std::uint8_t>(slot); }
    void ClearRecentVoiceLines() override { voices.ClearRecentLines(); }

    float netTargetX = 0.0f;
    float netTargetY = 0.0f;
    engine::Input* input = nullptr;
    std::uint32_t colour = 3;
    std::uint8_t kindFlags = 0;
    std::uint8_t controller = kNoController;
    std::uint8_t order = 0;
    std::array<std::uint8_t, kButtonCount> buttons {};
    std::array<std::uint8_t, kButtonCount> prevButtons {};
    std::uint32_t netDirection = 0;
    std::uint8_t netDirectionValid = 0;
    CharacterMotion motion;
    CharacterAction action;
    PowerUpHolder powerUps;
    std::array<std::uint8_t, kEffectParts> effectShown {};
    std::uint32_t cellIndex = 0;
    std::uint32_t cellY = 0;
    std::uint32_t cellX = 0;
    std::uint32_t halfY = 0;
    std::uint32_t halfX = 0;
    std::uint32_t subY = 0;
    std::uint32_t subX = 0;
    std::uint32_t cheeseClock = 0;
    CharacterVoices voices;
    engine::SoundInstance* falseWallSound = nullptr;
    std::uint32_t frameStamp = 0;
    // The held PUSH sound of a wall that moves, and the held sound of the item in use.
    engine::SoundInstance* pushSound = nullptr;
    engine::SoundInstance* itemSound = nullptr;

protected:
    // The end of a wall build or break: the carried item stops (in a network game each machine
    // stops its own player's item and tells the others).
    void FinishCarriedUse();
    // The end of a leap or a skid: slipping on a slippery tile, else standing.
    void SlipOrStand();
    // The wall snippets of a build or break: the first one leads to the loop, which plays five
    // times before the out snippet. False for any other snippet.
    bool LoopWallSnippet(std::string_view first, std::string_view loop, std::string_view out, State which);
    // Whether the character's player holds a direction: the input device's, or the messages'.
    bool HoldsDirection() const;
    // The pick-up tries of a jump or leap: at the crossings of the ticks first to last.
    void PickUpAtCrossings(float first, float last);
    bool Crossed(float ticks) const { return action.prevTicks < ticks && action.ticks >= ticks; }
    bool SnippetIs(std::string_view name) const;
    bool SnippetEnded() const { return snippetEvent != 0; }
    bool OnTile(std::int32_t floorKind) const;
    // Plays a sound key or a file of the audio folder, once.
    static engine::SoundInstance* PlayKey(const char* key, bool held = false);
    static void PlayWav(const char* file);
    void ReleaseSound(engine::SoundInstance*& sound, std::uint32_t fadeMs);

private:
    // Checks one side of the target's cell; see CheckWalls.
    enum class WallHit { None, Blocked, Portal };
    WallHit CheckWallSide(Wall* wall, bool plusDirection, bool aligned, bool acrossX);
    bool CheckCorners(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy);
    void SlideAtCorner(int corner);
    void SwitchEffectPart(std::size_t index, bool shown);
    void Cancel() { motion.target = motion.prev; }

    // Set when the walls sent the character through a portal during this step.
    bool throughPortal_ = false;
};

// The cell and sub-slot of a coordinate: add 0.5, truncate toward zero, halve, then the cell is
// the fifth and the sub-slot the rest.
std::uint32_t HalfUnits(float v);

} // namespace game

#pragma once

#include "game/actors/Character.h"

#include <array>
#include <cstdint>

namespace game {

// The hero driven by an input device on this machine. It replaces the character's standing and
// running states with ones that read the input (camera relative), plays footsteps, mirrors its
// buttons and steering to the other machines (player-state and player-motion messages) and asks
// the host before it pushes, builds or breaks a wall or takes the cheese. The computer player
// derives from it and steers by its own Think.
class Player : public Character {
public:
    static constexpr engine::ClassId kClassId = kPlayerClass;
    static constexpr std::uint32_t kTauntButton = 3;
    static constexpr std::uint32_t kKeepAliveMs = 1000;
    static constexpr std::uint32_t kShortIdleMs = 10000;
    static constexpr std::uint32_t kLongIdleMs = 60000;
    // How long a request waits for the host's answer before it counts as refused.
    static constexpr std::uint32_t kPushAnswerSeconds = 5;
    static constexpr std::uint32_t kBuildAnswerSeconds = 10;
    static constexpr std::uint32_t kBreakAnswerSeconds = 5;
    // Pushing against a false wall runs through it at this speed.
    static constexpr float kFalseWallSpeed = 6.5f;

    Player();

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // The character's restart, and the idle time starts again.
    void Restart() override;
    // The character's frame, then the taunt button, the network keep-alive and the false wall's
    // finished sound.
    void Update() override;
    // The buttons are read by the standing and running states themselves.
    bool StartAction() override;
    void IdleState() override;
    void MoveState() override;
    // RequestPush: the push is the host's decision in a network game.
    bool TryPushWall(std::uint32_t column, std::uint32_t row, std::uint8_t heading) override;
    // ClaimCheese: a joiner asks the host; the host takes it and tells everyone.
    void RequestCheese() override;

    // Before a carried wall builder or breaker is used in a network game, the host agrees; true
    // at once for every other item and outside network games.
    virtual bool RequestWallChange();
    // A computer player's choice of heading; a human's comes from the input.
    virtual bool Think(std::uint8_t& heading);

    // A button's state to the other machines, when it changed since it was last sent.
    void SendState(std::uint32_t index, std::uint8_t value);
    // The held direction (0-7, world) and whether one is held, unless both are as last sent.
    void SendMotion(std::uint32_t code, std::uint8_t flag);

    std::uint32_t lastSendTime = 0;
    std::array<std::uint8_t, kButtonCount> sentButtonStates {};
    std::uint8_t lastMotionFlag = 0;
    // When the character last began to stand (game clock, ms): its idle lines count from here.
    std::uint32_t idleStart = 0;

private:
    // Computer players (and whatever else answers as one) steer by Think instead of the input's
    // direction, and skip the footsteps and the human's wider reversal.
    bool IsComputer() const { return IsComputerPlayer(); }
    bool MazeOpen() const;
    // The pushing button's action when a wall is ahead and the character faces it squarely: a run
    // through a false wall, else a push. False when it did nothing.
    bool PushOrRunThrough(bool anyWall);
    // A network game's releases of the jump, use and push buttons.
    void SendReleases();
    // The world direction octant of a camera-relative input heading.
    static std::uint32_t WorldOctant(std::uint8_t inputHeading);
    void PlayFootsteps();
    // Asks the host about a push, build or break from this cell and heading; the host's answer
    // for this slot and cell decides. False when no answer comes within `seconds`.
    bool AskHost(std::uint8_t kind, std::uint32_t seconds);
    void WriteRequest(std::uint8_t kind, std::uint8_t asked);
};

} // namespace game

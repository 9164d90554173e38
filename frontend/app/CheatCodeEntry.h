#pragma once

#include "engine/input/CodeEntry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace frontend {

// What a cheat code does, in the order in which the codes are compared.
enum class CheatEffect : std::uint8_t {
    kGrenade,
    kZap,
    kBomb,
    kBuildWall,
    kSticky,
    kSlippery,
    kFreezeOthers,
    kCurseOthersCamera,
    kColourCurse,
    kFourthCamera,
    kAllMazesOpen,
    kBreakFirstWall,
    kNone,
};

// The maze run's digit listener for cheat codes: an eight-digit arming code, refused in every
// multiplayer game, then thirteen four-digit codes that take effect at once. The digits are the
// numbers of the game's virtual buttons 0 to 8.
class CheatCodeEntry : public engine::CodeEntry {
public:
    static constexpr std::string_view kArmCode = "26418537";
    static constexpr std::array<std::string_view, 13> kEffectCodes
        = { "1230", "1231", "1232", "1233", "1234", "1235", "4560", "4561", "4562", "4563", "7801", "7802", "7803" };
    // The progress that the all-mazes code gives a player.
    static constexpr std::uint32_t kAllMazesProgress = 53;
    // The fourth camera view's bit in the maze's play flags.
    static constexpr std::uint8_t kFourthCameraFlag = 0x10;

    // `perform` carries out the effects that act on the maze world (the power-ups, the curses and
    // the broken wall); the listener sets the camera flag and the progress itself.
    explicit CheatCodeEntry(std::function<void(CheatEffect)> perform);

    // False in a multiplayer game; else true, armed and the digits cleared, when the arming code
    // is among the digits.
    bool CheckArmCode() override;
    // When armed, the first effect code among the digits takes effect and the digits are cleared;
    // true then, except for the last code, which does nothing.
    bool CheckTriggerCode() override;

private:
    void Perform(CheatEffect effect);

    std::function<void(CheatEffect)> perform_;
};

} // namespace frontend

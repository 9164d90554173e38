#pragma once

#include "platform/clock/Clock.h"
#include "platform/registry/RegistryStore.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/headless/HeadlessScene.h"
#include "puzzle/headless/RecordingMotifPlayer.h"
#include "puzzle/headless/ScriptedDialogs.h"
#include "puzzle/store/ProfileStore.h"

#include <cstdint>
#include <string>

namespace puzzle {

// Plays the game without a window: a manual clock, the headless scene, scripted dialogs and the
// profile in a given registry store. Input is a pointer resting on a cell and a button press,
// as the view would deliver them; time passes in fixed frames.
class GameDriver {
public:
    static constexpr std::uint32_t kFrameMilliseconds = 20;

    GameDriver(platform::RegistryStore& registry, const std::string& saveFolder, std::uint32_t startMilliseconds,
        std::string playerName = {}, void (*messageSink)(const std::string&) = nullptr);

    // One rendered frame: the clock moves on and the scene move runs the board twice.
    void Step(std::uint32_t milliseconds = kFrameMilliseconds);
    // Runs frames until the board waits for the player: a gem selected, or idle with the
    // animation in progress finished. False when that did not happen within a minute of frames.
    bool Settle();
    // Points at the cell and presses the left, or the right, button (when the game is not over).
    void LeftClick(BoardPoint cell);
    void RightClick(BoardPoint cell);
    // Selects the gem, clicks the target and plays the turn out; false when the move was refused.
    bool Move(BoardPoint from, BoardPoint to);
    // Tries a trick on each gem in row-major order until one completes a line, and plays it out.
    bool AnyTrick();

    CGameBoard& Board() { return board_; }
    HeadlessScene& Scene() { return scene_; }
    ScriptedDialogs& Dialogs() { return dialogs_; }
    RecordingMotifPlayer& Motifs() { return motifs_; }
    platform::ManualClock& Clock() { return clock_; }
    ProfileStore& Profile() { return profile_; }

private:
    platform::ManualClock clock_;
    HeadlessScene scene_;
    RecordingMotifPlayer motifs_;
    ScriptedDialogs dialogs_;
    ProfileStore profile_;
    CGameBoard board_;
};

} // namespace puzzle

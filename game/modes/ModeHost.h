#pragma once

namespace game {

// What the game modes ask of the game application, which is built above them: the application
// sets itself here when it starts and clears it when it ends.
class ModeHost {
public:
    virtual ~ModeHost() = default;

    // Play returns to the menus: the interface sounds replace the maze's and the interface music
    // plays.
    virtual void StartMenuAudio() = 0;
    // The level list counts the starts of its newest level afresh.
    virtual void ResetLevelListStarts() = 0;
    // The menus' mouse cursor becomes the mouse's current cursor and shows.
    virtual void ShowMenuCursor() = 0;
};

// Null while no application runs the modes (a test program); the modes then leave sounds and
// screens as they are.
extern ModeHost* TheModeHost;

} // namespace game

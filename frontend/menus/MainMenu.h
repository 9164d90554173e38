#pragma once

#include "engine/ui/kaMenu.h"

#include <array>

namespace engine {
class Button;
}

namespace frontend {

// The first interactive screen: single play, multiplayer, options, credits and quit over the
// menu backdrop. Its builder also makes the menu cursor.
class MainMenu : public engine::kaMenu {
public:
    static constexpr std::int32_t kPointerX = 320;
    static constexpr std::int32_t kPointerY = 240;
    static constexpr std::uint32_t kMultiplayerKind = 0x10;
    static constexpr std::uint32_t kSinglePlayerKind = 0x002;

    MainMenu();

    // Interface audio when it is not registered, the menu cursor, the screen, the pointer in the
    // middle, the interface music; then the game is no network game. A button whose screen is
    // not built is disabled.
    void Activate() override;
    // The screen, a flip, then the first button with a click taken over in the order MultiPlayer, SinglePlayer,
    // Options, Quit, Credits acts; the roll sounds of the buttons reached before it play.
    void Update() override;

private:
    enum Which { kSinglePlayer, kMultiPlayer, kQuit, kCredits, kOptions, kButtonCount };

    // Runs the button's selection.
    void Select(Which which);

    std::array<engine::Button*, kButtonCount> buttons_ {};
};

} // namespace frontend

#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <cstdint>

namespace engine {
class Button;
}

namespace frontend {

enum class EscapeDialogResult : std::uint8_t { kResume = 0, kQuitToMenu = 1, kQuitGame = 2 };

// The pause dialog of a maze run: resume (the close button, preferred), quit to the main menu or
// quit the game.
class EscapeDialog : public engine::kaDialogBox {
public:
    EscapeDialog();

    // Loads the pictures and lays the buttons out, small while maze runs use the low-resolution
    // display.
    void Activate() override;
    void Update() override;
    // Result resume, then open with Resume highlighted.
    void Open() override;

    EscapeDialogResult Result() const { return result_; }
    engine::Button* Resume() const { return resume_; }
    engine::Button* QuitToMenu() const { return quitToMenu_; }
    engine::Button* QuitGame() const { return quitGame_; }

private:
    engine::Button* resume_;
    engine::Button* quitToMenu_;
    engine::Button* quitGame_;
    EscapeDialogResult result_ = EscapeDialogResult::kResume;
};

} // namespace frontend

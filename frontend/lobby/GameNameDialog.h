#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class EditField;
class Font;
} // namespace engine

namespace frontend {

// Asks the player who hosts a tournament for the session's name and its number of players (2 to
// 4). Its Go button closes it; the name and the count stay for the next opening.
class GameNameDialog : public engine::kaDialogBox {
public:
    static constexpr std::uint32_t kMinPlayers = 2;
    static constexpr std::uint32_t kMaxPlayers = 4;
    static constexpr std::uint32_t kMaxNameLength = 12;
    static constexpr const char* kDefaultName = "Z&K Session";
    static constexpr std::uint32_t kModemKind = 0x40;

    explicit GameNameDialog(engine::kaMenu* owner);

    // Takes the list font, which the game file's fonts provide once the program runs.
    void Activate() override;
    // The Go button's sounds, the arrows that change the count, and a click for every key typed.
    void Update() override;
    // The owner screen, the dialog and the count between the arrows, then the pointer.
    void Render() override;

    // The typed name without the blinking cursor character that the field may still show.
    std::string SessionName() const;
    std::uint32_t PlayerCount() const { return playerCount_; }
    engine::EditField* NameField() const { return name_; }
    engine::Button* IncreaseButton() const { return increase_; }
    engine::Button* DecreaseButton() const { return decrease_; }

private:
    engine::Button* go_ = nullptr;
    engine::Button* increase_ = nullptr;
    engine::Button* decrease_ = nullptr;
    engine::EditField* name_ = nullptr;
    engine::Font* font_ = nullptr;
    std::uint32_t playerCount_ = kMinPlayers;
};

// A picture box that closes itself once it has been open for five seconds of frame time, counted
// afresh at every opening.
class WaitingDialog : public engine::kaDialogBox {
public:
    static constexpr std::uint32_t kCloseAfterMs = 5000;

    WaitingDialog();

    void Open() override;
    void Update() override;

    std::uint32_t WaitedMs() const { return waited_; }

private:
    std::uint32_t waited_ = 0;
};

} // namespace frontend

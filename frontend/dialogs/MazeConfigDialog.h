#pragma once

#include "engine/ui/gadget/kaDialogBox.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Button;
class CheckBox;
class Font;
} // namespace engine

namespace game {
class MazeConfig;
}

namespace frontend {

// The dialog in which the rules of one maze of a tournament are set: the game kind (timed, land
// share, tag), the time limit, the land share and the camera shots that may be used. Every change
// goes at once into the target maze entry; the Go button closes the dialog, and so do Escape,
// Return and a press of the mouse button beside the dialog.
class MazeConfigDialog : public engine::kaDialogBox {
public:
    // Goal bits of a maze entry.
    static constexpr std::uint32_t kTimed = 0x1000;
    static constexpr std::uint32_t kLand = 0x2000;
    static constexpr std::uint32_t kBothKinds = 0x4000;
    static constexpr std::uint32_t kTag = 0x8000;
    static constexpr std::uint32_t kTimedAndLand = kTimed | kLand | kBothKinds;
    static constexpr std::uint32_t kTagGame = kTag | kTimed;
    enum Shot { kWide, kMedium, kClose, kShotCount };

    explicit MazeConfigDialog(engine::kaMenu* owner);

    // Sets the boxes from the target and draws its texts, then opens.
    void Open() override;
    // The dialog, then its font.
    void Activate() override;
    // The dialog's own update and the Go button's sounds; then, while open with a target, the game
    // kind, the first clicked spinner and the camera shots go into the target.
    void Update() override;
    // While open: the owner, the dialog and its gadgets, the overlay, the Go button, the texts,
    // the pointer.
    void Render() override;
    // Checks the boxes of the target's kind and shots and draws its name, share and time.
    void SyncFromConfig();
    // "m:ss" of a number of seconds.
    const std::string& FormatTime(std::uint32_t seconds);

    game::MazeConfig* target = nullptr;
    // Drawn over the dialog's gadgets and under its Go button: the owner's panels that stay in
    // view while the dialog is open.
    std::function<void()> overlay;

    engine::Button* GoButton() const { return go_; }
    engine::CheckBox* ShotBox(Shot shot) const { return shots_[shot]; }
    engine::CheckBox* LandBox() const { return land_; }
    engine::CheckBox* TimedBox() const { return timed_; }
    engine::CheckBox* TagBox() const { return tag_; }
    engine::Button* LandDecrement() const { return landDown_; }
    engine::Button* LandIncrement() const { return landUp_; }
    engine::Button* TimeDecrement() const { return timeDown_; }
    engine::Button* TimeIncrement() const { return timeUp_; }

private:
    // Escape, Return, or a press of the mouse button with the pointer beside the dialog.
    bool LeaveAsked() const;
    void UpdateGameKind();
    void UpdateSpinners();
    void UpdateShots();

    std::string timeText_;
    engine::Button* go_ = nullptr;
    engine::Font* font_ = nullptr;
    std::array<engine::CheckBox*, kShotCount> shots_ {};
    engine::CheckBox* land_ = nullptr;
    engine::CheckBox* tag_ = nullptr;
    engine::CheckBox* timed_ = nullptr;
    engine::Button* landDown_ = nullptr;
    engine::Button* landUp_ = nullptr;
    engine::Button* timeDown_ = nullptr;
    engine::Button* timeUp_ = nullptr;
};

} // namespace frontend

#pragma once

#include "engine/ui/kaMenu.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class Font;
class ListBox;
class TextBox;
} // namespace engine

namespace frontend {

class ContinueDialog;

// The level list of the numbered series: every level the player has unlocked, up to the first
// one not yet completed, with the newest selected. Go starts the selected level through the
// character choice, Back returns to the single games. On every entry a door closes over the list
// and opens again. A player who started the newest level four times in a row is offered, on the
// next entry, to skip it when a further level exists.
class GDAMenu : public engine::kaMenu {
public:
    static constexpr std::uint32_t kVisibleRows = 10;
    static constexpr std::size_t kRowTextLength = 13;
    // The starts in a row after which the skip is offered.
    static constexpr std::uint32_t kStartsBeforeSkip = 3;
    static constexpr const char* kDoorOpen = "DOOROPEN";
    static constexpr const char* kArrowMove = "ARROWMOVE";

    GDAMenu();
    ~GDAMenu() override;

    // The menu cursor, the screen, the door closed again, the rows of the unlocked levels with
    // the newest selected, and the skip offer when it is due.
    void Activate() override;
    // The door's sound once; the skip offer while it is open; otherwise the screen, drawn twice,
    // a flip, the selection's sound, Go and Back.
    void Update() override;

    engine::ListBox* List() const { return list_; }
    engine::Button* GoButton() const { return go_; }
    engine::Button* BackButton() const { return back_; }
    ContinueDialog* SkipOffer() const { return offer_.get(); }
    std::uint32_t StartCount() const { return startCount_; }
    // The starts of the newest level are counted from 0 again: a level was won.
    void ResetStartCount() { startCount_ = 0; }
    std::uint32_t UnlockedCount() const { return unlocked_; }

private:
    // A row for a level: its name cut to 13 characters, named by its maze file.
    engine::TextBox* MakeRow(std::string_view name, std::string_view fileName) const;
    // The skip offer's frame; a skip unlocks the next level, saves it and selects its new row.
    void UpdateOffer();
    void Go();

    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::ListBox* list_ = nullptr;
    const engine::TextBox* remembered_ = nullptr;
    bool doorSoundPlayed_ = false;
    std::uint32_t startCount_ = 0;
    std::unique_ptr<ContinueDialog> offer_;
    std::uint32_t unlocked_ = 0;
    engine::Font* font_ = nullptr;
};

} // namespace frontend

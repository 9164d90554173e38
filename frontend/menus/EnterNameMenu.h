#pragma once

#include "engine/ui/kaMenu.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class EditField;
} // namespace engine

namespace frontend {

// The player's name before single play and before a network game. The name is kept in the game
// preferences and names the player's own settings file, so that typing an earlier player's name
// carries on with that player's progress.
class EnterNameMenu : public engine::kaMenu {
public:
    static constexpr std::uint32_t kFieldLength = 9;
    static constexpr const char* kKeyClick = "KEYCLICK";

    EnterNameMenu();

    // The field shows the stored name; the menu cursor; the screen.
    void Activate() override;
    // The screen, drawn twice, and a flip; a key click for each key the field took; then Go
    // (store the name and go on) or Back.
    void Update() override;

    // The name that Go stores for the field's text: the field's own cursor taken off while it
    // edits, then at most the first eight characters. Empty: nothing to store.
    static std::string NameFromField(std::string_view text, bool editing);
    // Where Go leads for a game kind (null: the screen stays), and Back.
    static const char* GoTarget(std::uint32_t gameKind);
    static const char* BackTarget(std::uint32_t gameKind);

    engine::EditField* Field() const { return field_; }
    engine::Button* GoButton() const { return go_; }
    engine::Button* BackButton() const { return back_; }

private:
    // Stores a name that is not empty and goes on; an empty one changes nothing.
    void Go();

    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::EditField* field_ = nullptr;
};

} // namespace frontend

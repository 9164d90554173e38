#pragma once

#include "frontend/menus/CharacterColours.h"
#include "frontend/menus/ColourChoice.h"

namespace frontend {

// The character choice's colour boxes as the tournament process drives them: every operation is
// the boxes' own, so a player's colour lives in one place whether the lobby or a click sets it.
class CharacterColourChoice final : public ColourChoice {
public:
    explicit CharacterColourChoice(CharacterColours& colours)
        : colours_(colours)
    {
    }

    void ResetColours() override { colours_.ResetColours(); }
    void EnableColour(std::uint8_t colour) override { colours_.EnableColour(colour); }
    void DisableColour(std::uint8_t colour) override { colours_.DisableColour(colour); }
    void SelectColour(std::uint8_t colour, bool comment) override { colours_.SelectColour(colour, comment); }
    void ClearColourClick() override { colours_.ClearColourClicks(); }
    int FirstFreeColour() const override { return colours_.FirstFreeColour(); }

private:
    CharacterColours& colours_;
};

} // namespace frontend

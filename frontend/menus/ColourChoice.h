#pragma once

#include <cstdint>

namespace frontend {

// The eight colour buttons of the character choice as the tournament process drives them: a
// colour is enabled while nobody else holds it, and the one this machine's player holds is
// checked. CharacterColourChoice answers it with the character choice's own boxes.
class ColourChoice {
public:
    static constexpr int kNoFreeColour = -1;

    virtual ~ColourChoice() = default;

    // Every colour enabled, none checked.
    virtual void ResetColours() = 0;
    virtual void EnableColour(std::uint8_t colour) = 0;
    virtual void DisableColour(std::uint8_t colour) = 0;
    // Checks an enabled colour as this machine's player's; with `comment` the hero comments on it
    // where it has a line for it, else the colour's pick sound plays (when the screen has its
    // sounds).
    virtual void SelectColour(std::uint8_t colour, bool comment) = 0;
    virtual void ClearColourClick() = 0;
    // The first enabled colour that is not checked; kNoFreeColour when there is none.
    virtual int FirstFreeColour() const = 0;
};

} // namespace frontend

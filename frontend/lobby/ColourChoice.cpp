/*
 * Keeps which colours are enabled and which one is checked. The checked colour is always an
 * enabled one: selecting demands it, and disabling the checked colour unchecks it.
 */
#include "frontend/lobby/ColourChoice.h"

namespace frontend {

void ColourBoard::ResetColours()
{
    enabled_.fill(true);
    checked_ = kNoFreeColour;
}

void ColourBoard::EnableColour(std::uint8_t colour)
{
    if (colour < kColours)
        enabled_[colour] = true;
}

void ColourBoard::DisableColour(std::uint8_t colour)
{
    if (colour >= kColours)
        return;
    enabled_[colour] = false;
    if (checked_ == colour)
        checked_ = kNoFreeColour;
}

void ColourBoard::SelectColour(std::uint8_t colour, bool)
{
    if (IsEnabled(colour))
        checked_ = colour;
}

int ColourBoard::FirstFreeColour() const
{
    // With 0 checked and 1 disabled, the result is 2.
    for (std::uint8_t colour = 0; colour < kColours; ++colour)
        if (enabled_[colour] && checked_ != colour)
            return colour;
    return kNoFreeColour;
}

} // namespace frontend

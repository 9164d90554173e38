/*
 * Formats the time left and the share goal in a local buffer and returns a string copy, so the
 * result outlives the buffer.
 */
#include "game/hud/HudTexts.h"

#include <cstdio>

namespace game {

std::string TimeLeftText(std::uint32_t secondsLeft)
{
    char text[kHudTextBuffer];
    std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(secondsLeft / 60), static_cast<int>(secondsLeft % 60));
    return text;
}

std::string GoalShareText(std::uint32_t share)
{
    char text[kHudTextBuffer];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(share));
    return text;
}

} // namespace game

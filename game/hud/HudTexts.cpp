#include "game/hud/HudTexts.h"

#include <cmath>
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

std::int32_t SharePercent(std::uint32_t score, std::uint32_t cellCount)
{
    if (cellCount == 0)
        return 0;
    return static_cast<std::int32_t>(std::floor(100.0 * score / cellCount + 0.5));
}

} // namespace game

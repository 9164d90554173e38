#include "game/hud/HudPictures.h"

#include <cstdio>

namespace game {

std::vector<std::string> HudIconPictures(const HudIcon& icon)
{
    if (icon.first == kUnnumbered)
        return { std::string(icon.prefix) + ".bmp" };
    std::vector<std::string> names;
    for (std::uint32_t k = 0; k < icon.frames; ++k) {
        char number[16];
        std::snprintf(number, sizeof number, "%03u", icon.first + k);
        names.push_back(std::string(icon.prefix) + number + ".bmp");
    }
    return names;
}

std::optional<std::uint32_t> CarriedIconOf(std::uint16_t classId)
{
    // The effect icons come first; every icon from the spool's on stands for a carried kind but the
    // last, the freeze.
    constexpr std::size_t kFirstCarried = 4;
    for (std::size_t i = kFirstCarried; i < kFreezeIcon; ++i)
        if (kHudIcons[i].classId == classId)
            return static_cast<std::uint32_t>(i);
    return std::nullopt;
}

} // namespace game

#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace game {

// A point on the run screen, in pixels, y downwards.
struct HudPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const HudPoint&) const = default;
};

// Where the panel puts its pieces on the run screen: one layout for 640 x 480 and one for the
// low-resolution 320 x 200 screen. Row i is the i-th player slot; its numbers stand on its base line.
struct HudLayout {
    const char* fontName;
    HudPoint backdrop;
    HudPoint timeLeft;
    HudPoint goalShare;
    std::int32_t firstBaseLine;
    std::int32_t rowStep;
    // The marker's top lies this far above the base line, the numbers' top textRaise above it.
    std::int32_t markerRaise;
    std::int32_t textRaise;
    std::int32_t cheeseX;
    std::int32_t shareX;
    std::int32_t percentX;
    // Every icon is drawn at this one spot, so a later one covers an earlier one.
    HudPoint icon;
    // Pixels per cell side of the mini-map for maze widths 8, 12 and 16.
    std::array<std::uint32_t, 3> mapScales;

    std::int32_t BaseLine(std::uint32_t row) const { return firstBaseLine + rowStep * static_cast<std::int32_t>(row); }
    HudPoint Marker(std::uint32_t row) const { return { 0, BaseLine(row) - markerRaise }; }
    HudPoint CheeseSeconds(std::uint32_t row) const { return { cheeseX, BaseLine(row) - textRaise }; }
    HudPoint Share(std::uint32_t row) const { return { shareX, BaseLine(row) - textRaise }; }
    HudPoint Percent(std::uint32_t row) const { return { percentX, BaseLine(row) - textRaise }; }
};

inline constexpr HudLayout kHudLayoutNormal { "HUDFONT", { 0, 0 }, { 16, 21 }, { 84, 21 }, 121, 37, 11, 4, 12, 2, 36,
    { 1, 399 }, { 5, 4, 4 } };
inline constexpr HudLayout kHudLayoutLowResolution { "LOWHUDFONT", { 0, 0 }, { 9, 6 }, { 46, 6 }, 50, 15, 7, 4, 10, 2,
    22, { 1, 166 }, { 5, 4, 3 } };

// The layout of the screen the run uses now.
constexpr const HudLayout& HudLayoutFor(bool lowResolution)
{
    return lowResolution ? kHudLayoutLowResolution : kHudLayoutNormal;
}

// The mini-map's pixels per cell side for a maze of that width; none for a width other than 8, 12
// or 16 (the scale then stays as it was).
constexpr std::optional<std::uint32_t> MapScaleFor(const HudLayout& layout, std::uint32_t mazeWidth)
{
    switch (mazeWidth) {
    case 8:
        return layout.mapScales[0];
    case 12:
        return layout.mapScales[1];
    case 16:
        return layout.mapScales[2];
    default:
        return std::nullopt;
    }
}

} // namespace game

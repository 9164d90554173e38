/*
 * Works out where the mini-map's square stands on the screen and which part of its texture it
 * shows. One function picks the side; the other takes a side and the camera's heading and returns
 * four finished vertices. Both work from their arguments alone and keep nothing between calls.
 */
#include "game/hud/MapSquare.h"

#include <cmath>

namespace game {
namespace {

constexpr float kRightMargin = 6.0f;
constexpr float kTopMargin = 5.0f;
constexpr float kNearZero = 0.0001f;

float Snapped(float value)
{
    // At a quarter turn the float cosine is about -0.00000004 rather than 0, which would tilt the
    // square's edges very slightly.
    return value > -kNearZero && value < kNearZero ? 0.0f : value;
}

} // namespace

float MapSquareSide(std::uint32_t screenWidth, bool rasteriser, std::uint32_t shownWidth)
{
    if (screenWidth >= 640)
        return static_cast<float>(kMapTextureSide);
    return rasteriser ? static_cast<float>(shownWidth) : 64.0f;
}

std::array<platform::TLVertex, 4> MapCorners(
    std::uint32_t screenWidth, float side, double cameraHeading, std::uint32_t shownWidth, std::uint32_t shownHeight)
{
    const float q = side / 2.0f;
    // On a screen 640 wide with side 128, q is 64 and the centre is (570, 69).
    const float cx = static_cast<float>(screenWidth) - kRightMargin - q;
    const float cy = kTopMargin + q;
    const float a = static_cast<float>(-cameraHeading);
    const float cs = Snapped(std::cos(a));
    const float sn = Snapped(std::sin(a));
    // Texel indices run from 0 to 127, so 64 shown texels end at 63 / 127.
    const float uMax = (static_cast<float>(shownWidth) - 1.0f) / (kMapTextureSide - 1);
    const float vMax = (static_cast<float>(shownHeight) - 1.0f) / (kMapTextureSide - 1);
    const auto corner = [](float x, float y, float u, float v) {
        platform::TLVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.z = 0.1f;
        vertex.rhw = 0.9f;
        vertex.colour = 0xFFFFFFFF;
        vertex.specular = 0xFF000000;
        vertex.tu = u;
        vertex.tv = v;
        return vertex;
    };
    return { corner(cx + q * (sn - cs), cy - q * (sn + cs), 0.0f, vMax),
        corner(cx + q * (cs + sn), cy + q * (sn - cs), 0.0f, 0.0f),
        corner(cx + q * (cs - sn), cy + q * (sn + cs), uMax, 0.0f),
        corner(cx - q * (cs + sn), cy + q * (cs - sn), uMax, vMax) };
}

} // namespace game

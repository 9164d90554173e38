#pragma once

#include "platform/d3d/Types3D.h"

#include <array>
#include <cstdint>

namespace game {

// The map texture is 128 x 128 pixels; its texture coordinates assume that size.
inline constexpr std::uint32_t kMapTextureSide = 128;

// The side of the mini-map's square on the screen: 128 pixels on a screen at least 640 wide;
// narrower, the shown part's own width when the engine's rasteriser draws it (one screen pixel
// per texel), else 64.
float MapSquareSide(std::uint32_t screenWidth, bool rasteriser, std::uint32_t shownWidth);

// The square's four corners in the top-right corner of the screen, 6 pixels from the right edge
// and 5 from the top, turned by minus the camera's heading (radians), with the texture
// coordinates of the shown part (shownWidth x shownHeight texels). With heading 0 they run
// top-left, top-right, bottom-right, bottom-left, so maze columns run down the screen and rows
// from right to left. A sine or cosine within a ten-thousandth of 0 counts as 0.
std::array<platform::TLVertex, 4> MapCorners(
    std::uint32_t screenWidth, float side, double cameraHeading, std::uint32_t shownWidth, std::uint32_t shownHeight);

} // namespace game

#pragma once

#include "video/display/DisplayBinding.h"

#include <cstdint>

// What the player's display exports do to a session's binding. Each answers a status code
// (video/api/Status.h); "no player" is the exports' own check.
namespace video {

// Option bits of the player that act on the display.
namespace displayoption {
inline constexpr std::uint32_t kSilent = 0x1;
inline constexpr std::uint32_t kStretchAnyRatio = 0x4000;
inline constexpr std::uint32_t kSpotLight = 0x20000;
inline constexpr std::uint32_t kNoOutputSurface = 0x100000;
inline constexpr std::uint32_t kDirectOutputSurface = 0x200000;
} // namespace displayoption

// Window record flags.
namespace windowflag {
inline constexpr std::uint32_t kSurface = 0x2; // the handle is a platform::Surface*
inline constexpr std::uint32_t kRecorded = 0x4;
inline constexpr std::uint32_t kMax = 7;
} // namespace windowflag

// Binds the output: with windowflag::kSurface, handle is the caller's platform::Surface*, written
// directly; otherwise it is a platform::gdi::OutputWindow* (or null for none). Flags above 7 answer
// 0x800F0011 and change nothing.
std::int32_t DefineWindow(DisplayBinding& binding, std::uint32_t flags, void* handle);
// Sets the view from a rectangle (right and bottom exclusive), kept inside the picture.
std::int32_t DefineView(DisplayBinding& binding, int left, int top, int right, int bottom);
// Follows a change of the coded picture size: adapts the view, rebuilds a picture bitmap that
// the picture has outgrown, and chooses the formatter again.
void ResizeView(DisplayBinding& binding, int width, int height);
// Requests a display mode (0 automatic, 1 24-bit, 2 16-bit, 5..8); 3 and 4 do nothing; 9 and
// above answer 0x800F0010.
std::int32_t SetDisplayMode(DisplayBinding& binding, int mode);
// The picture bitmap's kind: 2 16-bit, 1 24-bit, 0 none yet.
int GetDisplayMode(const DisplayBinding& binding);
std::int32_t DefineChromaKey(DisplayBinding& binding, const ChromaKeySpec& key);
// Builds the spot-light map when there is a picture bitmap.
std::int32_t DefineSpotLight(DisplayBinding& binding, int x, int y, int radius);
// Realises the binding's palette into a device context: the number of entries realised. Output
// is never 8-bit, so the binding never holds a palette and the answer is 0.
int Realize(const DisplayBinding& binding);
// Shows the current picture through the formatter, or copies a frame already rendered into the
// picture bitmap.
std::int32_t RedrawView(DisplayBinding& binding);
// Applies a new option word's display bits: stretching, the output surface and the spot light.
void ApplyDisplayOptions(DisplayBinding& binding, std::uint32_t options);
// Releases the picture bitmap and the output surface when the session closes.
void ReleaseDisplay(DisplayBinding& binding);

} // namespace video

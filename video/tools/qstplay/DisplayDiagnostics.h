#pragma once

// The display diagnostics of qstplay: the output surface's size and pixel format, a colour the
// surface is filled with before the movie starts (so that pixels the library leaves alone can be
// told apart), the chroma key and spot light handed to the library once the view is defined, and
// what is read back after the last frame: a rectangle drawn by the library, the current bitmap
// and the surface's raw pixels.
//
//   --surface WxH               output surface size (default 640x480)
//   --format 555|565            output surface pixel format (default 565)
//   --fill COLOUR               16-bit colour the surface starts with
//   --key MODE,<10 bounds>      MPPDefineChromaKey: mode, block Cr low/high, block Cb low/high,
//                               Y low/high, pixel Cr low/high, pixel Cb low/high
//   --spot X,Y,RADIUS           MPPDefineSpotLight
//   --rectangle C,X,Y,HW,HH     MPPDrawRectangle after the last frame
//   --bitmap TYPE,W,H,FILE      MPPGetCurrentBitmap after the last frame, written to FILE
//   --raw FILE                  the surface after the last frame: rows top first, 2 bytes a pixel
//
// Each export called prints "<name> <status>" (status in hexadecimal) on standard output.

#include "platform/draw/Surface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DisplayDiagnostics {
    std::uint32_t surfaceWidth = 640;
    std::uint32_t surfaceHeight = 480;
    bool rgb555 = false;
    std::optional<std::uint16_t> fill;
    std::vector<int> chromaKey;
    std::vector<int> spotLight;
    std::vector<int> rectangle;
    std::vector<int> bitmap;
    std::string bitmapPath;
    std::string rawPath;

    // Takes option `name` with `value`; false when the name is not a display diagnostic or the
    // value is malformed (`known` tells which).
    bool Parse(const std::string& name, const char* value, bool& known);
    // True when the surface differs from the game's 640 x 480 RGB565 one.
    bool CustomSurface() const;
    // Fills the surface with the fill colour, if one was given.
    void Prepare(platform::MemorySurface& surface) const;
    // After the view: the chroma key and the spot light.
    void Apply(void* handle) const;
    // After the last frame, before closing: the rectangle, the current bitmap and the raw surface;
    // false when a file cannot be written.
    bool Finish(void* handle, const platform::MemorySurface& surface) const;
};

#pragma once

#include "platform/draw/Surface.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/OutputWindow.h"
#include "video/api/HelperLibrary.h"
#include "video/display/ColourTable.h"
#include "video/display/DisplayPicture.h"
#include "video/display/OutputSurfaceLibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace video {

struct DisplayBinding;

// Turns one decoded picture into pixels of the binding's output.
using Formatter = void (*)(const DisplayPicture& picture, DisplayBinding& binding);

// Binding flags.
namespace bindingflag {
inline constexpr std::uint32_t kOwnPixels = 0x1; // the picture bitmap's pixels are our own allocation
inline constexpr std::uint32_t kDirectSurface = 0x2; // the surface is written without window checks
inline constexpr std::uint32_t kSpotLight = 0x4;
inline constexpr std::uint32_t kStretchAnyRatio = 0x8; // stretching through the surface's context
inline constexpr std::uint32_t kWindowFlag4 = 0x10; // bit 4 of the window record, kept only
} // namespace bindingflag

// Render modes.
namespace rendermode {
inline constexpr int kFormat = 0; // pictures go through the formatter
inline constexpr int kBitmapReady = 1; // the picture bitmap holds the frame
inline constexpr int kWideBitmapReady = 2; // the same for a 176-wide view already widened to 352
inline constexpr int kNone = 5; // nothing is drawn
} // namespace rendermode

// Bitmap kinds and screen classes share their numbers: 2 = 16-bit, 1 = 24-bit (or 32-bit screen).
namespace bitmapkind {
inline constexpr int kNone = 0;
inline constexpr int k24 = 1;
inline constexpr int k16 = 2;
inline constexpr int kOther = 3; // screen class of a screen that is neither
} // namespace bitmapkind

inline constexpr int kBitmapWidth = 352;
inline constexpr int kSpotMapWidth = 352;
inline constexpr int kSpotMapHeight = 240;

// Chroma-key modes and ranges (all bounds inclusive).
struct ChromaKeySpec {
    std::uint32_t mode = 0; // 0 off, 1 keyed pixels left untouched, 2 keyed pixels filled
    std::uint8_t blockCrLow = 0, blockCrHigh = 0, blockCbLow = 0, blockCbHigh = 0;
    std::uint8_t yLow = 0, yHigh = 0;
    std::uint8_t pixelCrLow = 0, pixelCrHigh = 0, pixelCbLow = 0, pixelCbHigh = 0;
};

// What the display needs from its host; one per process or per test.
struct DisplayServices {
    ColourTable* colourTable = &ColourTable::Process();
    OutputSurfaceLibrary* surfaces = nullptr; // null: no output-surface library
    // Folder of the colour-table libraries: the movie library's own; empty: always compute.
    std::string libraryFolder = OwnFolder();
    // Debugger output; null drops the texts.
    std::function<void(const char*)> debugOutput;
    // Bits per pixel of the display when no window is bound.
    int displayBitsPerPixel = 16;
    // Whether the same-size formatter takes its multimedia-instruction form.
    bool mmx = true;
    // The screen probe's answer when the pixel format is needed and unknown: true for RGB555.
    ColourTable::FormatProbe probeRgb555;

    // Fills the colour table once (from the colour-table library, or computed).
    void LoadColourTable() const { colourTable->Load(libraryFolder, probeRgb555, debugOutput); }
    bool IsRgb555() const { return colourTable->IsRgb555(probeRgb555); }
    void Debug(const char* text) const
    {
        if (debugOutput)
            debugOutput(text);
    }
};

// The picture bitmap: a bottom-up 352-wide bitmap as high as the picture, used for window output
// and frame renders.
struct PictureBitmap {
    int kind = bitmapkind::kNone;
    platform::gdi::Dib pixels;
};

// Where and how one session's pictures are shown. All zero when built.
struct DisplayBinding {
    Formatter formatter = nullptr;
    platform::gdi::OutputWindow* window = nullptr;
    std::uint32_t flags = 0;
    int renderMode = rendermode::kFormat;
    int pictureWidth = 0;
    int pictureHeight = 0;
    platform::gdi::PixelBox view;
    int requestedMode = 0;
    platform::gdi::PixelBox destination;
    int screenClass = 0;
    platform::Surface* surface = nullptr;
    int originX = 0;
    int originY = 0;
    std::uint8_t* lockedBits = nullptr;
    int lockedPitch = 0;
    PictureBitmap bitmap;

    int spotX = 0;
    int spotY = 0;
    int spotRadius = 0;
    bool spotMapValid = false;
    // The spot light's brightness factors, one per destination pixel (64 = full brightness),
    // kept in a buffer of their own so that no picture size can make the map overrun.
    std::vector<std::uint16_t> spotMap;

    ChromaKeySpec chromaKey;

    // Of the decoder context: the half-width-view marker and the view's left edge when set.
    bool halfWidthView = false;
    int halfViewLeft = 0;
    // Of the decoder context: the coded picture size, the option word and the picture on screen.
    int codedWidth = 0;
    int codedHeight = 0;
    std::uint32_t options = 0;
    const DisplayPicture* currentPicture = nullptr;

    // The output as the host last defined it (DefineWindow's flags and handle), so that another
    // binding can be given the same output.
    bool outputDefined = false;
    std::uint32_t definedFlags = 0;
    void* definedTarget = nullptr;

    DisplayServices* services = nullptr;
};

} // namespace video

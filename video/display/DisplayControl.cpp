/*
 * Keeps a binding's output, view, bitmap and formatter in step as the host changes any of them.
 * The setters store the new state, rebuild the picture bitmap or surface where needed, and
 * generally end by selecting the formatter again, since that choice rests on the state just
 * changed. RedrawView then follows the resulting render mode, either running the formatter or
 * showing the finished bitmap. The binding is the only state shared between calls.
 */
#include "video/display/DisplayControl.h"

#include "video/api/Status.h"
#include "video/display/FormatterSelection.h"
#include "video/display/GdiFormatters.h"
#include "video/display/OutputSurface.h"
#include "video/display/PictureBitmap.h"
#include "video/display/SpotLight.h"

#include <array>

namespace video {
namespace {

// With this request the screen's own class decides the bitmap kind.
constexpr int kAutomatic = 0;
constexpr int kHalfViewWidth = 176;
constexpr int kHalfViewHeight = 240;
constexpr int kFullWidth = 352;

// Requested mode for each display mode 0..8 (3 and 4 never get here).
constexpr std::array<int, 9> kModeTable = { 0, 1, 2, 0, 0, 1, 2, 3, 8 };

int ScreenClassOf(int bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return bitmapkind::k16;
    if (bitsPerPixel == 24 || bitsPerPixel == 32)
        return bitmapkind::k24;
    return bitmapkind::kOther;
}

// The surface a rebuilt bitmap draws into: none when the options forbid one.
void ChooseSurface(DisplayBinding& b)
{
    if (b.options & displayoption::kNoOutputSurface) {
        b.surface = nullptr;
        b.flags &= ~bindingflag::kDirectSurface;
    } else {
        AcquireOutputSurface(b);
    }
}

// One axis of a view that reaches beyond the picture: a smaller view slides back inside it, a
// larger one becomes the whole picture.
void ClampToPicture(int& position, int& size, int end, int pictureSize)
{
    // In a 352-wide picture, a view from 200 to 400 keeps its width of 200 and moves to 152, while
    // one from 10 to 410 becomes 0 with width 352.
    if (end <= pictureSize)
        return;
    if (size < pictureSize) {
        position = pictureSize - size;
    } else {
        position = 0;
        size = pictureSize;
    }
}

// One axis of the view when the picture size changes: a view over the whole old picture covers
// the whole new one; one that would reach beyond the new picture is cut.
void FollowPictureSize(int position, int& size, int oldSize, int newSize)
{
    // When a height of 240 grows to 288, a view of 0 and 240 becomes 0 and 288. When 288 shrinks
    // to 240, a view at 100 with height 176 is cut to 140.
    if (position == 0 && size == oldSize)
        size = newSize;
    else if (position + size > newSize)
        size = newSize - position;
}

} // namespace

std::int32_t DefineWindow(DisplayBinding& b, std::uint32_t flags, void* handle)
{
    // Refused before anything is stored, so the earlier output definition stays intact.
    if (flags > windowflag::kMax)
        return status::kBadArgument;
    b.outputDefined = true;
    b.definedFlags = flags;
    b.definedTarget = handle;
    if (flags & windowflag::kRecorded)
        b.flags |= bindingflag::kWindowFlag4;
    else
        b.flags &= ~bindingflag::kWindowFlag4;

    if (flags & windowflag::kSurface) {
        b.surface = static_cast<platform::Surface*>(handle);
        b.originX = b.originY = 0;
        b.flags |= bindingflag::kDirectSurface;
        // A null surface leaves this rectangle empty and takes the SetDisplayMode path below.
        b.destination = {};
        bool rgb16 = false;
        if (b.surface != nullptr) {
            b.destination = { 0, 0, static_cast<int>(b.surface->Width()), static_cast<int>(b.surface->Height()) };
            const platform::PixelFormat format = b.surface->Format();
            rgb16 = format.bitsPerPixel == 16 && !format.Palettised();
            // The red mask tells the two 16-bit layouts apart: 0x7C00 is five bits from bit 10
            // (RGB555), 0xF800 five bits from bit 11 (RGB565). The table is told before it is
            // loaded further down; any other mask leaves its format setting alone.
            if (format.redMask == 0x7C00)
                b.services->colourTable->SetPixelFormat555(true);
            else if (format.redMask == 0xF800)
                b.services->colourTable->SetPixelFormat555(false);
        }
        // A 16-bit surface fixes the mode by its own format. SetDisplayMode would judge by the
        // window or the display's depth instead.
        if (rgb16) {
            b.requestedMode = 2;
            b.screenClass = bitmapkind::k16;
            CreatePictureBitmap16(b, b.codedHeight);
            b.services->LoadColourTable();
        } else {
            SetDisplayMode(b, b.requestedMode);
        }
        SelectFormatter(b);
        return status::kSuccess;
    }

    auto* window = static_cast<platform::gdi::OutputWindow*>(handle);
    if (window != b.window)
        b.screenClass = 0; // a new window: rebuild for its screen
    b.window = window;
    b.pictureWidth = b.codedWidth;
    b.pictureHeight = b.codedHeight;
    if (window != nullptr)
        b.destination = { 0, 0, window->ClientWidth(), window->ClientHeight() };
    // Zero width means no view has been chosen yet, so the whole picture is shown. A view chosen
    // earlier survives a change of window.
    if (b.view.width == 0) {
        b.view = { 0, 0, b.pictureWidth, b.pictureHeight };
        b.halfWidthView = false;
    }
    const std::uint32_t status = SetDisplayMode(b, b.requestedMode);
    if (b.options & displayoption::kNoOutputSurface) {
        b.surface = nullptr;
        b.flags &= ~bindingflag::kDirectSurface;
    } else {
        FetchOutputSurface(b, (b.options & displayoption::kDirectOutputSurface) != 0);
    }
    SelectFormatter(b);
    return status;
}

std::int32_t DefineView(DisplayBinding& b, int left, int top, int right, int bottom)
{
    // A view never starts left of or above the picture, so no formatter reads before its rows.
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    // The size is taken from the corrected edges: left -10 and right 100 give x 0 and width 100.
    b.view = { left, top, right - left, bottom - top };
    ClampToPicture(b.view.x, b.view.width, right, b.pictureWidth);
    ClampToPicture(b.view.y, b.view.height, bottom, b.pictureHeight);
    if (b.view.width == kHalfViewWidth && b.view.height == kHalfViewHeight && b.codedWidth == kFullWidth) {
        b.halfWidthView = true;
        b.halfViewLeft = left;
    }
    SelectFormatter(b);
    return status::kSuccess;
}

void ResizeView(DisplayBinding& b, int width, int height)
{
    // Both axes compare against the old picture size, so pictureWidth and pictureHeight may only
    // be overwritten afterwards.
    FollowPictureSize(b.view.x, b.view.width, b.pictureWidth, width);
    FollowPictureSize(b.view.y, b.view.height, b.pictureHeight, height);
    b.pictureWidth = b.codedWidth = width;
    b.pictureHeight = b.codedHeight = height;
    // Conversions write every row of the picture: a bitmap built for a smaller one is rebuilt.
    FitPictureBitmap(b, height);
    SelectFormatter(b);
}

std::int32_t SetDisplayMode(DisplayBinding& b, int mode)
{
    // These two modes are accepted but change nothing, not even the formatter.
    if (mode == 3 || mode == 4)
        return status::kSuccess;
    if (mode < 0 || mode >= 9)
        return status::kInvalidState;
    // Several modes share a request: 5 gives 1 (24-bit) and 6 gives 2 (16-bit), just as modes 1
    // and 2 do.
    int requested = kModeTable[static_cast<std::size_t>(mode)];
    const int bits = b.window != nullptr ? b.window->BitsPerPixel() : b.services->displayBitsPerPixel;
    const int screenClass = ScreenClassOf(bits);
    // A screen that is neither 16, 24 nor 32 bits deep, such as one of 8 bits, gets a 16-bit
    // bitmap when the mode is automatic.
    if (screenClass == bitmapkind::kOther && requested == kAutomatic)
        requested = bitmapkind::k16;

    const int effective = requested != kAutomatic ? requested : screenClass;
    const int current = b.requestedMode != kAutomatic ? b.requestedMode : b.screenClass;
    // The bitmap is rebuilt only when the kind in force changes. Going from automatic on a 32-bit
    // screen to mode 1 compares 1 with 1 and keeps it. Mode 7 requests 3, which releases the
    // bitmap without making another, while mode 8 gets a 16-bit one.
    if (effective != current) {
        ReleasePictureBitmap(b);
        if (effective == bitmapkind::k24) {
            ChooseSurface(b);
            CreatePictureBitmap24(b, b.pictureHeight);
        } else if (effective != bitmapkind::kOther) {
            ChooseSurface(b);
            CreatePictureBitmap16(b, b.pictureHeight);
        }
    }
    if (requested == bitmapkind::k16 || screenClass == bitmapkind::k16)
        b.services->LoadColourTable();
    // Stored only now, because the comparison above needs the previous request and screen class.
    b.requestedMode = requested;
    b.screenClass = screenClass;
    SelectFormatter(b);
    return status::kSuccess;
}

int GetDisplayMode(const DisplayBinding& b)
{
    // Answers the kind of bitmap that exists, which can differ from the mode asked for; 0 means
    // there is none.
    return b.bitmap.kind;
}

std::int32_t DefineChromaKey(DisplayBinding& b, const ChromaKeySpec& key)
{
    b.chromaKey = key;
    SelectFormatter(b);
    return status::kSuccess;
}

std::int32_t DefineSpotLight(DisplayBinding& b, int x, int y, int radius)
{
    // Without a bitmap no map is built and the given position and radius are dropped, yet the call
    // still succeeds.
    if (b.bitmap.kind == bitmapkind::kNone || b.bitmap.pixels.Empty())
        return status::kSuccess;
    return BuildSpotLightMap(b, x, y, radius);
}

int Realize(const DisplayBinding&)
{
    return 0;
}

std::int32_t RedrawView(DisplayBinding& b)
{
    if (b.options & displayoption::kSilent)
        return status::kRedrawRefused;
    if (b.currentPicture == nullptr)
        return status::kNotOpen;
    const DisplayPicture& picture = *b.currentPicture;
    // An incomplete picture is not drawn, so the output keeps what it showed before.
    if (!picture.decoded)
        return status::kSuccess;
    switch (b.renderMode) {
    case rendermode::kFormat:
        if (b.formatter != nullptr)
            b.formatter(picture, b);
        break;
    case rendermode::kBitmapReady:
    // Both bitmap modes already hold converted pixels, so they are only transferred: to the
    // surface when it is written directly, otherwise through GDI.
    case rendermode::kWideBitmapReady:
        if (b.flags & bindingflag::kDirectSurface)
            CopyBitmapToSurface(picture, b);
        else
            FormatPictureGdi(picture, b);
        break;
    default:
        break;
    }
    return status::kSuccess;
}

void ApplyDisplayOptions(DisplayBinding& b, std::uint32_t options)
{
    b.options = options;
    if (options & displayoption::kStretchAnyRatio)
        b.flags |= bindingflag::kStretchAnyRatio;
    else
        b.flags &= ~bindingflag::kStretchAnyRatio;
    if (options & displayoption::kNoOutputSurface) {
        b.surface = nullptr;
        b.flags &= ~bindingflag::kDirectSurface;
        SelectFormatter(b);
    } else {
        // This replaces a surface the caller defined, so callers define theirs afterwards.
        FetchOutputSurface(b, (options & displayoption::kDirectOutputSurface) != 0);
    }
    // Only a change of the option acts. Repeating it while the spot light is on keeps the current
    // spot instead of resetting it to 0, 0 with radius 0.
    const bool spotOn = (b.flags & bindingflag::kSpotLight) != 0;
    if ((options & displayoption::kSpotLight) && !spotOn) {
        b.flags |= bindingflag::kSpotLight;
        DefineSpotLight(b, 0, 0, 0);
        SelectFormatter(b);
    } else if (!(options & displayoption::kSpotLight) && spotOn) {
        b.flags &= ~bindingflag::kSpotLight;
        SelectFormatter(b);
    }
}

void ReleaseDisplay(DisplayBinding& b)
{
    ReleasePictureBitmap(b);
    ReleaseOutputSurface(b);
}

} // namespace video

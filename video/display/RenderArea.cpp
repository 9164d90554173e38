/*
 * Lets a caller draw on a frame before it is shown. Beginning a render either locks the direct
 * surface or converts the current picture into the bitmap, after which pixel addresses can be
 * asked for. On the direct path the lock is held until RenderFrameEnd, so a successful begin must
 * be matched by an end. On the bitmap path renderMode records that a frame is ready, which stops
 * the window formatter from converting over it. DrawRectangle locks and unlocks a direct surface
 * itself, but expects a 16-bit bitmap to have been rendered beforehand.
 */
#include "video/display/RenderArea.h"

#include "video/api/Status.h"
#include "video/display/PictureBitmap.h"
#include "video/display/SurfaceLock.h"
#include "video/display/WideningRow.h"

#include <algorithm>

namespace video {
namespace {

// The flag alone is not enough; without a surface the bitmap path is taken. Flag and surface must
// stay the same between begin and end, or the lock and unlock will not match.
bool DirectSurface(const DisplayBinding& b)
{
    return (b.flags & bindingflag::kDirectSurface) && b.surface != nullptr;
}

std::int32_t BeginFrameRender(DisplayBinding& b)
{
    using namespace platform::surfaceresult;
    if (b.currentPicture == nullptr)
        return status::kNotOpen;
    if (!DirectSurface(b)) {
        // A frame already in the bitmap is kept, along with anything drawn on it.
        if (b.renderMode != rendermode::kFormat)
            return status::kSuccess;
        // A view of this size is widened to fill the 352 pixel row, with its left edge at bitmap
        // column 0. Other views get the whole picture at its own coordinates, and the two modes
        // tell later code which layout it has.
        if (b.view.width == 176 && b.view.height == 240) {
            ConvertWideToBitmap16(b, *b.currentPicture, b.view.x);
            b.renderMode = rendermode::kWideBitmapReady;
        } else {
            ConvertToBitmap16(*b.currentPicture, b);
            b.renderMode = rendermode::kBitmapReady;
        }
        return status::kSuccess;
    }
    platform::LockedSurface locked;
    std::uint32_t result = LockWhenFree(*b.surface, locked);
    if (result != kOk) {
        // Forgetting the previous lock makes RenderGetAreaAddress refuse, instead of handing out
        // an address from an earlier render.
        b.originX = b.originY = 0;
        b.lockedPitch = 0;
        b.lockedBits = nullptr;
        return status::kInvalidState;
    }
    // Read again for each render, since the window may have moved; without a window the surface's
    // own corner is used.
    b.originX = b.window != nullptr ? b.window->OriginX() : 0;
    b.originY = b.window != nullptr ? b.window->OriginY() : 0;
    b.lockedPitch = locked.pitch;
    b.lockedBits = locked.bits;
    // The lock succeeded, so it must be given back here: callers unlock only after a successful
    // begin.
    if (locked.bits == nullptr) {
        b.surface->Unlock();
        return status::kInvalidState;
    }
    return status::kSuccess;
}

// Where the outline goes and how it is drawn: a bounds check first, so that a rectangle that
// misses the area on any side draws nothing and every pixel drawn lies inside it.
struct Outline {
    // All four edges are inclusive.
    int left, right, top, bottom;
    bool Clip(int width, int height)
    {
        // In an area 352 wide, edges -5 and 10 become 0 and 10. A side that lay outside is
        // therefore drawn along the area's border.
        if (left > width - 1 || right < 0 || top > height - 1 || bottom < 0)
            return false;
        left = std::max(left, 0);
        right = std::min(right, width - 1);
        top = std::max(top, 0);
        bottom = std::min(bottom, height - 1);
        return true;
    }
    // Corners are put twice, which is harmless while put simply stores a fixed colour.
    template <typename Put> void Draw(Put put) const
    {
        for (int y = top; y <= bottom; ++y) {
            put(left, y);
            put(right, y);
        }
        for (int x = left; x <= right; ++x) {
            put(x, top);
            put(x, bottom);
        }
    }
};

// The point is the centre and the sizes are half sizes: x 100 with w 20 spans 80 to 120, which is
// 41 pixels.
Outline Around(int x, int y, int w, int h)
{
    return { x - w, x + w, y - h, y + h };
}

} // namespace

std::int32_t RenderFrameInit(const DisplayBinding& b, int& kind, platform::gdi::PixelBox& rect)
{
    kind = b.bitmap.kind;
    rect = { 0, 0, b.destination.width, b.destination.height };
    return status::kSuccess;
}

std::int32_t RenderFrameBegin(DisplayBinding& b)
{
    // Resetting the mode forces a fresh conversion on the bitmap path, discarding earlier drawing.
    b.renderMode = rendermode::kFormat;
    return BeginFrameRender(b);
}

std::int32_t RenderGetAreaAddress(const DisplayBinding& b, int x, int y, int& pitch, int& count, std::uint8_t*& address)
{
    // Set before the checks, so a failed call leaves a null address.
    count = 1;
    address = nullptr;
    if (DirectSurface(b)) {
        pitch = b.lockedPitch;
        // The sums are 64-bit so that an extreme x or y cannot overflow before the range check.
        // With a pitch of 1600, px 110 and py 50 give offset 50 * 1600 + 220 = 80220.
        const long long px = static_cast<long long>(b.originX) + x;
        const long long py = static_cast<long long>(b.originY) + y;
        if (b.lockedBits == nullptr || px < 0 || py < 0 || px >= b.surface->Width() || py >= b.surface->Height())
            return status::kInvalidState;
        address = b.lockedBits + py * b.lockedPitch + 2 * px;
        return status::kSuccess;
    }
    pitch = b.codedWidth;
    const platform::gdi::Dib& bitmap = b.bitmap.pixels;
    if (bitmap.Empty() || x < 0 || y < 0 || x >= kBitmapWidth || y >= bitmap.Height())
        return status::kInvalidState;
    // Row y counted from the picture's top: rows lie one bitmap row (704 bytes) apart, going down
    // in memory from the top row, which is the bitmap's last.
    address = const_cast<std::uint8_t*>(bitmap.PictureRow(y)) + 2 * x;
    return status::kSuccess;
}

std::int32_t RenderFrameEnd(DisplayBinding& b)
{
    // The bitmap path has nothing to release, and renderMode stays set so that the next redraw
    // shows the drawn frame.
    if (DirectSurface(b))
        b.surface->Unlock();
    return status::kSuccess;
}

std::int32_t DrawRectangle(DisplayBinding& b, std::uint16_t colour, int x, int y, int halfWidth, int halfHeight)
{
    if (DirectSurface(b)) {
        // This takes the surface lock; on failure none is held, so returning directly is correct.
        if (const std::uint32_t status = RenderFrameBegin(b); status != status::kSuccess)
            return status;
        // The position arrives in picture samples. On a destination of double width, x 50 in a
        // view starting at 20 lands at pixel 60, and the half width doubles with it.
        if (b.destination.width == 2 * b.view.width) {
            x = (x - b.view.x) * 2;
            halfWidth *= 2;
        }
        Outline outline = Around(x, y, halfWidth, halfHeight);
        const platform::gdi::PixelBox& d = b.destination;
        // The destination moved by the origin, kept inside the surface.
        const int width = std::min(d.width, static_cast<int>(b.surface->Width()) - d.x - b.originX);
        // On a surface 480 high, a destination at 100 with an origin of 200 has at most 180 rows
        // left.
        const int height = std::min(d.height, static_cast<int>(b.surface->Height()) - d.y - b.originY);
        if (outline.Clip(width, height)) {
            outline.Draw([&](int px, int py) {
                Store16(b.lockedBits + static_cast<std::ptrdiff_t>(b.lockedPitch) * (d.y + b.originY + py)
                        + 2 * (d.x + b.originX + px),
                    colour);
            });
        }
        // Also reached when clipping left nothing to draw, so the lock does not outlive the call.
        b.surface->Unlock();
        return status::kSuccess;
    }

    // The bitmap holds a widened view here. A left edge of 89 is rounded to 88, so x 100 becomes
    // 24 and a half width of 10 becomes 20.
    if (b.halfWidthView) {
        x = (x - (b.halfViewLeft & ~1)) * 2;
        halfWidth *= 2;
    }
    platform::gdi::Dib& bitmap = b.bitmap.pixels;
    if (b.bitmap.kind == bitmapkind::kNone || bitmap.Empty())
        return status::kNotOpen;
    Outline outline = Around(x, y, halfWidth, halfHeight);
    // Missing the picture entirely counts as success, as it does on the surface path.
    if (!outline.Clip(std::min(b.pictureWidth, bitmap.Width()), std::min(b.pictureHeight, bitmap.Height())))
        return status::kSuccess;
    if (b.bitmap.kind == bitmapkind::k24) {
        // The colour is read as three 5-bit fields, blue lowest. Repeating the bits below the
        // shifted value stretches the range to a full byte: 31 becomes 248 | 31 = 255, and 1
        // becomes 9.
        auto field = [&](int shift) {
            return static_cast<std::uint8_t>((colour >> shift & 31) << 3 | (colour >> shift & 31));
        };
        const std::uint8_t bgr[3] = { field(0), field(5), field(10) };
        outline.Draw([&](int px, int py) { std::copy_n(bgr, 3, bitmap.PictureRow(py) + 3 * px); });
    } else if (b.renderMode == rendermode::kBitmapReady || b.renderMode == rendermode::kWideBitmapReady) {
        // In render mode 0 the bitmap holds no frame of this render; nothing is drawn then.
        outline.Draw([&](int px, int py) { Store16(bitmap.PictureRow(py) + 2 * px, colour); });
    }
    return status::kSuccess;
}

} // namespace video

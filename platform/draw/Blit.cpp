#include "platform/draw/Blit.h"

#include "platform/draw/PixelConvert.h"

#include <cstring>
#include <vector>

namespace platform {

namespace {

// Locks one surface for the length of a blit and unlocks it on every path.
class ScopedLock {
public:
    explicit ScopedLock(Surface& surface)
        : surface_(surface)
        , result_(surface.Lock(locked_))
    {
    }
    ~ScopedLock()
    {
        if (result_ == surfaceresult::kOk)
            surface_.Unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    std::uint32_t Result() const { return result_; }
    const LockedSurface& Locked() const { return locked_; }

private:
    Surface& surface_;
    LockedSurface locked_;
    std::uint32_t result_;
};

// The source pixels of a rectangle, copied out row by row without padding.
std::vector<std::uint8_t> CopyOut(const LockedSurface& locked, const SurfaceRect& rect, std::uint32_t bytesPerPixel)
{
    const std::size_t rowBytes = static_cast<std::size_t>(rect.Width()) * bytesPerPixel;
    std::vector<std::uint8_t> pixels(rowBytes * rect.Height());
    for (std::int64_t y = 0; y < rect.Height(); ++y) {
        const std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(rect.top + y) * locked.pitch
            + static_cast<std::size_t>(rect.left) * bytesPerPixel;
        std::memcpy(pixels.data() + rowBytes * y, row, rowBytes);
    }
    return pixels;
}

// One row of `count` pixels of type Pixel copied, leaving the destination's pixel wherever the
// source's matches the key. Each pixel is chosen without a branch: which pixels the key matches
// follows the picture, which the processor cannot foresee.
template <typename Pixel>
void CopyKeyedRow(std::uint8_t* to, const std::uint8_t* from, std::int64_t count, const ColorKey& key)
{
    for (std::int64_t x = 0; x < count; ++x) {
        Pixel pixel, there;
        std::memcpy(&pixel, from + x * sizeof(Pixel), sizeof(Pixel));
        std::memcpy(&there, to + x * sizeof(Pixel), sizeof(Pixel));
        const Pixel kept = key.Matches(pixel) ? there : pixel;
        std::memcpy(to + x * sizeof(Pixel), &kept, sizeof(Pixel));
    }
}

// One row of `count` 16-bit pixels copied, leaving the destination's pixel wherever the source's
// is the key's one value: four pixels a 64-bit word, the words that are all key (the clear parts of
// an overlay) skipped whole, the others mixed by a mask of the pixels that differ from the key.
void CopyRowKeyedByValue16(std::uint8_t* to, const std::uint8_t* from, std::int64_t count, std::uint16_t key)
{
    constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull;
    const std::uint64_t keys = key * 0x0001000100010001ull;
    std::int64_t x = 0;
    for (; x + 4 <= count; x += 4) {
        std::uint64_t pixels;
        std::memcpy(&pixels, from + x * 2, sizeof pixels);
        const std::uint64_t differences = pixels ^ keys;
        if (differences == 0)
            continue;
        // The top bit of each pixel that differs, carried up from its low 15 bits or its own; then
        // the whole pixel.
        const std::uint64_t differs = (((differences & kLow15) + kLow15) | differences) & ~kLow15;
        const std::uint64_t drawn = (differs >> 15) * 0xFFFF;
        std::uint64_t there;
        std::memcpy(&there, to + x * 2, sizeof there);
        const std::uint64_t mixed = (pixels & drawn) | (there & ~drawn);
        std::memcpy(to + x * 2, &mixed, sizeof mixed);
    }
    CopyKeyedRow<std::uint16_t>(to + x * 2, from + x * 2, count - x, ColorKey { key, key });
}

// A copy of the same size between two surfaces, as most of a frame's 2D drawing is: rows straight
// from one surface's memory to the other's, whole when opaque.
std::uint32_t CopyUnscaled(Surface& destination, std::int32_t x, std::int32_t y, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey, std::uint32_t bytes)
{
    ScopedLock sourceLock(source);
    if (sourceLock.Result() != surfaceresult::kOk)
        return sourceLock.Result();
    ScopedLock destinationLock(destination);
    if (destinationLock.Result() != surfaceresult::kOk)
        return destinationLock.Result();
    const LockedSurface& in = sourceLock.Locked();
    const LockedSurface& out = destinationLock.Locked();
    const std::int64_t width = sourceRect.Width();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    for (std::int64_t row = 0; row < sourceRect.Height(); ++row) {
        const std::uint8_t* from = in.bits + static_cast<std::ptrdiff_t>(sourceRect.top + row) * in.pitch
            + static_cast<std::size_t>(sourceRect.left) * bytes;
        std::uint8_t* to
            = out.bits + static_cast<std::ptrdiff_t>(y + row) * out.pitch + static_cast<std::size_t>(x) * bytes;
        if (!sourceKey)
            std::memcpy(to, from, rowBytes);
        else if (bytes == 1)
            CopyKeyedRow<std::uint8_t>(to, from, width, *sourceKey);
        else if (bytes == 2 && sourceKey->low == sourceKey->high && sourceKey->low <= 0xFFFF)
            CopyRowKeyedByValue16(to, from, width, static_cast<std::uint16_t>(sourceKey->low));
        else if (bytes == 2)
            CopyKeyedRow<std::uint16_t>(to, from, width, *sourceKey);
        else
            for (std::int64_t i = 0; i < width; ++i) {
                const std::uint32_t pixel = ReadPixel(from + i * 3, 3);
                if (!sourceKey->Matches(pixel))
                    WritePixel(to + i * 3, 3, pixel);
            }
    }
    return surfaceresult::kOk;
}

// Copies source to destination: each destination pixel (dx, dy) of destinationRect takes the
// source pixel at sourceRect's origin plus (dx * sw / dw, dy * sh / dh).
std::uint32_t Copy(Surface& destination, const SurfaceRect& destinationRect, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey)
{
    const std::uint32_t bytes = destination.Format().BytesPerPixel();
    if (source.Format().BytesPerPixel() != bytes || bytes == 0 || bytes > 3)
        return surfaceresult::kInvalidPixelFormat;
    if (!destinationRect.Inside(destination.Width(), destination.Height())
        || !sourceRect.Inside(source.Width(), source.Height()))
        return surfaceresult::kInvalidRect;
    // A surface copied onto itself may overlap itself: that goes through a copy of the source.
    if (&source != &destination && destinationRect.Width() == sourceRect.Width()
        && destinationRect.Height() == sourceRect.Height())
        return CopyUnscaled(
            destination, destinationRect.left, destinationRect.top, source, sourceRect, sourceKey, bytes);

    std::vector<std::uint8_t> sourcePixels;
    {
        ScopedLock sourceLock(source);
        if (sourceLock.Result() != surfaceresult::kOk)
            return sourceLock.Result();
        sourcePixels = CopyOut(sourceLock.Locked(), sourceRect, bytes);
    }
    ScopedLock destinationLock(destination);
    if (destinationLock.Result() != surfaceresult::kOk)
        return destinationLock.Result();
    const LockedSurface& out = destinationLock.Locked();

    const std::int64_t sw = sourceRect.Width();
    const std::int64_t sh = sourceRect.Height();
    const std::int64_t dw = destinationRect.Width();
    const std::int64_t dh = destinationRect.Height();
    for (std::int64_t dy = 0; dy < dh; ++dy) {
        const std::int64_t sy = dy * sh / dh;
        const std::uint8_t* sourceRow = sourcePixels.data() + static_cast<std::size_t>(sy * sw) * bytes;
        std::uint8_t* row = out.bits + static_cast<std::ptrdiff_t>(destinationRect.top + dy) * out.pitch
            + static_cast<std::size_t>(destinationRect.left) * bytes;
        for (std::int64_t dx = 0; dx < dw; ++dx) {
            const std::uint8_t* p = sourceRow + static_cast<std::size_t>(dx * sw / dw) * bytes;
            const std::uint32_t pixel = ReadPixel(p, bytes);
            if (!sourceKey || !sourceKey->Matches(pixel))
                WritePixel(row + static_cast<std::size_t>(dx) * bytes, bytes, pixel);
        }
    }
    return surfaceresult::kOk;
}

} // namespace

std::uint32_t FillRect(Surface& destination, const SurfaceRect* rect, std::uint32_t colour)
{
    const SurfaceRect whole { 0, 0, static_cast<std::int32_t>(destination.Width()),
        static_cast<std::int32_t>(destination.Height()) };
    const SurfaceRect area = rect ? *rect : whole;
    const std::uint32_t bytes = destination.Format().BytesPerPixel();
    if (bytes == 0 || bytes > 3)
        return surfaceresult::kInvalidPixelFormat;
    if (!area.Inside(destination.Width(), destination.Height()))
        return surfaceresult::kInvalidRect;
    ScopedLock lock(destination);
    if (lock.Result() != surfaceresult::kOk)
        return lock.Result();
    const LockedSurface& out = lock.Locked();
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* row = out.bits + static_cast<std::ptrdiff_t>(y) * out.pitch;
        for (std::int32_t x = area.left; x < area.right; ++x)
            WritePixel(row + static_cast<std::size_t>(x) * bytes, bytes, colour);
    }
    return surfaceresult::kOk;
}

std::uint32_t BltFast(Surface& destination, std::int32_t x, std::int32_t y, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey)
{
    const std::int64_t right = std::int64_t { x } + sourceRect.Width();
    const std::int64_t bottom = std::int64_t { y } + sourceRect.Height();
    if (right > INT32_MAX || bottom > INT32_MAX)
        return surfaceresult::kInvalidRect;
    const SurfaceRect destinationRect { x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom) };
    return Copy(destination, destinationRect, source, sourceRect, sourceKey);
}

std::uint32_t StretchBlt(Surface& destination, const SurfaceRect& destinationRect, Surface& source,
    const SurfaceRect& sourceRect, const ColorKey* sourceKey)
{
    return Copy(destination, destinationRect, source, sourceRect, sourceKey);
}

} // namespace platform

#pragma once

#include "platform/draw/Palette.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Pixel layouts of surfaces: bits per pixel and the channel masks (none for palettised 8-bit).
struct PixelFormat {
    std::uint32_t bitsPerPixel = 16;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    bool Palettised() const { return bitsPerPixel == 8; }
    std::uint32_t BytesPerPixel() const { return bitsPerPixel / 8; }
    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;

    static constexpr PixelFormat Rgb555() { return { 16, 0x7C00, 0x03E0, 0x001F }; }
    static constexpr PixelFormat Rgb565() { return { 16, 0xF800, 0x07E0, 0x001F }; }
    // Bytes blue, green, red in memory.
    static constexpr PixelFormat Rgb24() { return { 24, 0xFF0000, 0x00FF00, 0x0000FF }; }
    static constexpr PixelFormat Palette8() { return { 8, 0, 0, 0 }; }
};

// Results of surface calls, with the display driver's numbers that callers test for.
namespace surfaceresult {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kInvalidParams = 0x80070057;
inline constexpr std::uint32_t kSurfaceBusy = 0x887601AE;
inline constexpr std::uint32_t kSurfaceLost = 0x887601C2;
inline constexpr std::uint32_t kWasStillDrawing = 0x8876021C;
inline constexpr std::uint32_t kNotLocked = 0x887601CC;
inline constexpr std::uint32_t kInvalidRect = 0x88760096;
inline constexpr std::uint32_t kInvalidPixelFormat = 0x88760091;
inline constexpr std::uint32_t kUnsupportedMode = 0x8876024E;
inline constexpr std::uint32_t kNoPalette = 0x887601B1;
inline constexpr std::uint32_t kOutOfMemory = 0x8007000E;
inline constexpr std::uint32_t kUnsupported = 0x80004001;
inline constexpr std::uint32_t kGeneric = 0x80004005;
} // namespace surfaceresult

// The memory of a locked surface: the first byte of the top row and the distance between rows.
struct LockedSurface {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
};

// A surface of pixels that the screen and the movie library draw into. Lock gives the whole
// surface's memory until Unlock; a lost surface (the display was taken away) refuses Lock with
// kSurfaceLost until Restore succeeds, and its contents are undefined after Restore.
class Surface {
public:
    virtual ~Surface() = default;
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    virtual PixelFormat Format() const = 0;
    virtual std::uint32_t Lock(LockedSurface& locked) = 0;
    virtual std::uint32_t Unlock() = 0;
    virtual bool IsLost() const = 0;
    virtual std::uint32_t Restore() = 0;
};

// The source colour key of a surface: raw pixel values from low to high (both included) are not
// copied by blits that ask for the key.
struct ColorKey {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    bool Matches(std::uint32_t pixel) const { return pixel >= low && pixel <= high; }
};

// A surface held in memory: every surface of the display, what the headless backend shows and
// what tests draw into. Rows are padded to a multiple of 4 bytes. A palettised surface carries the
// palette its indices refer to, shared with the display when it is the screen's.
class MemorySurface final : public Surface {
public:
    MemorySurface(std::uint32_t width, std::uint32_t height, PixelFormat format);

    std::uint32_t Width() const override { return width_; }
    std::uint32_t Height() const override { return height_; }
    PixelFormat Format() const override { return format_; }
    std::uint32_t Lock(LockedSurface& locked) override;
    std::uint32_t Unlock() override;
    bool IsLost() const override { return lost_; }
    std::uint32_t Restore() override;

    // Marks the surface lost, as when the display is taken away.
    void Lose() { lost_ = true; }
    // Makes the next n calls to Lock answer kSurfaceBusy (a surface the display is still using).
    void FailNextLocks(int count) { busyLocks_ = count; }
    bool Locked() const { return locked_; }
    void SetColorKey(std::optional<ColorKey> key) { colorKey_ = key; }
    std::optional<ColorKey> GetColorKey() const { return colorKey_; }
    void SetPalette(std::shared_ptr<Palette> palette) { palette_ = std::move(palette); }
    const std::shared_ptr<Palette>& GetPalette() const { return palette_; }
    // Exchanges the pixels with a surface of the same size and format (a page flip).
    void SwapPixels(MemorySurface& other)
    {
        pixels_.swap(other.pixels_);
        ++generation_;
        ++other.generation_;
    }
    std::int32_t Pitch() const { return pitch_; }
    // The pixels, row after row with the pitch; readable without locking.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::vector<std::uint8_t>& Pixels()
    {
        ++generation_;
        return pixels_;
    }
    // Counts the occasions on which the pixels may have changed (writable access, a lock, a swap),
    // so that what is made from them can tell when to make it again.
    std::uint64_t Generation() const { return generation_; }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    PixelFormat format_;
    std::int32_t pitch_;
    std::vector<std::uint8_t> pixels_;
    bool locked_ = false;
    bool lost_ = false;
    int busyLocks_ = 0;
    std::optional<ColorKey> colorKey_;
    std::shared_ptr<Palette> palette_;
    std::uint64_t generation_ = 0;
};

} // namespace platform

#pragma once

#include "engine/core/Named.h"
#include "engine/render/SoftwareRasteriser.h"
#include "platform/d3d/SoftwareDevices.h"
#include "platform/d3d/Types3D.h"
#include "platform/draw/DecodedImage.h"
#include "platform/draw/Palette.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace platform {
class Device3D;
}

namespace engine {

// The layout of a texture's pixels as its last lock gave them.
struct TextureDescription {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t pitch = 0;
    platform::PixelFormat format;
    std::uint8_t* bits = nullptr;
};

// A bitmap from the texture folder in a surface that the 3D device textures from. With the
// software device the system-memory and the device surface are one surface. The pixels stay in
// place while the surfaces exist, so the rasteriser may read them through the stored description.
class Texture : public Named {
public:
    static constexpr const char* kCannotCopy = "Cannot copy texture map: %s";
    static constexpr const char* kCannotLock = "Cannot lock this texture surface.";

    Texture() = default;
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads `name` from TextureFolder into new surfaces in the device's nearest texture format and
    // takes the device's handle (none without a device). False, with the texture error shown, when
    // there is no display, the picture cannot be read, has no texture format, is taller than the
    // rasteriser's row table, or the device refuses it.
    bool LoadBitmap(platform::Device3D* device, const char* name, std::uint32_t keyColour);
    // LoadBitmap with the screen's device, the texture's own name and its key colour.
    bool Reload();
    void ReleaseSurfaces();
    // Draws the picture into the system-memory surface, then LoadToDevice.
    bool CopyBitmap(const platform::DecodedImage& bitmap);
    // The system-memory surface into the device surface; true at once when they are one surface.
    bool LoadToDevice();
    void SetKeyColor(std::uint32_t colour);
    std::uint32_t GetKeyColor() const { return keyColour_; }
    // Locks the whole system-memory surface into the stored description; the lock error box and
    // false when it fails.
    bool LockOwnDesc();
    bool Lock(platform::LockedSurface& locked);
    bool Unlock();
    bool IsRGB555() const { return description_.format.greenMask == 0x3E0; }

    platform::TextureHandle Handle() const { return handle_; }
    const TextureDescription& Description() const { return description_; }
    // The pixels as the rasteriser reads them: none unless the texture is 8-bit.
    TextureImage Image() const;
    const std::shared_ptr<platform::MemorySurface>& Surface() const { return systemSurface_; }

private:
    std::shared_ptr<platform::MemorySurface> systemSurface_;
    std::shared_ptr<platform::MemorySurface> deviceSurface_;
    std::shared_ptr<platform::Palette> palette_;
    platform::TextureHandle handle_ = 0;
    platform::Device3D* handleDevice_ = nullptr;
    TextureDescription description_;
    std::uint32_t keyColour_ = 0;
};

// The format kept from the offered texture formats for a picture of `wantedBits`: formats with
// alpha are skipped; one of 8 bits or fewer must be palette-indexed with exactly 8 bits, a deeper
// one RGB; the first acceptable one is kept and a later one replaces it only when it is at least
// as deep as wanted and nearer to it (compared as unsigned numbers, so a kept format below the
// wanted depth gives way to any format at or above it). None when nothing is acceptable.
std::optional<platform::PixelFormat> FindTextureFormat(
    std::span<const platform::TextureFormat> formats, std::uint32_t wantedBits);

// The picture's colour table as a palette; none for a picture without one.
std::shared_ptr<platform::Palette> CreatePaletteFromBitmap(const platform::DecodedImage& bitmap);

} // namespace engine

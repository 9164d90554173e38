#pragma once

#include "engine/core/Resource.h"
#include "engine/core/kaListNamedSL.h"
#include "platform/draw/Surface.h"
#include "platform/draw/SurfaceRect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A 2D picture in a memory surface: a bitmap from the art folder, in the variant that fits the
// current display, or a blank surface of a given size. Drawn onto the screen's back buffer or onto
// other rasters, whole, at a point or stretched, with black as the transparent colour when the
// transparent flag is set.
class Raster : public Resource {
public:
    static constexpr ClassId kClassId = 0x2060;
    static constexpr std::uint32_t kTransparent = 0x10000;
    static constexpr const char* kNoBitmap = "NONE";
    static constexpr const char* kTransparentWord = "TRANSPARENT";
    static constexpr const char* kOpaqueWord = "OPAQUE";
    static constexpr const char* kExpectedTransparency = "Expected TRANSPARENT or OPAQUE, not %s";
    static constexpr const char* kFolder8BitLow = "8bit\\";
    static constexpr const char* kFolder8BitHigh = "8bitHi\\";
    static constexpr const char* kFolderLowResolution = "lowres\\";

    explicit Raster(std::uint32_t width = 0, std::uint32_t height = 0, std::uint32_t flags = 0);
    ~Raster() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The file name, the transparency word, then width and height when there is no bitmap.
    void ParseText(File& file) override;
    // After the resource part: the 13-byte file name, the flags, then width and height (4 bytes
    // each) only when there is no bitmap.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Joins the front of RasterList and makes the surface (from the bitmap, or blank).
    void Activate() override;
    // Drops the surface and leaves RasterList.
    void Deactivate() override;
    void Restart() override { }
    void Suspend() override { }
    void ReleaseData() override { }
    // Restores a lost surface; the picture is not loaded again.
    void RestoreData() override;

    // Whole raster to (0, 0) of the back buffer, or to a point.
    void Draw(bool wait);
    void DrawAt(std::int32_t x, std::int32_t y, bool wait);
    // Scaled from the source rectangle onto the back buffer's destination rectangle.
    void DrawStretched(const platform::SurfaceRect& source, const platform::SurfaceRect& destination, bool wait);
    void BlitToRaster(Raster& destination, std::int32_t x, std::int32_t y, bool wait);
    void StretchToRaster(Raster& destination, const platform::SurfaceRect& source,
        const platform::SurfaceRect& destinationRect, bool wait);

    // Whether the raster names no bitmap ("NONE" in any case, or empty).
    bool IsBlank() const;
    // Reads every active raster's bitmap again whose surface was made for another pixel format
    // than `display`'s, so that after a change of the display's depth each picture comes from the
    // art folder of the new mode and can be drawn on it. A blank raster keeps its surface: what
    // was drawn into it cannot be read again.
    static void ReloadForDisplay(const platform::PixelFormat& display);
    bool IsTransparent() const { return (flags & kTransparent) != 0; }
    // The art sub-folder for the current display depth and resolution.
    static std::string FolderVariant();

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

    std::shared_ptr<platform::MemorySurface> surface;
    std::uint32_t flags = 0;

private:
    bool LoadBitmap();
    void Blit(platform::Surface& target, std::int32_t x, std::int32_t y);
    void Stretch(platform::Surface& target, const platform::SurfaceRect& source,
        const platform::SurfaceRect& destination, bool ignoreUnsupported);

    std::uint32_t width_;
    std::uint32_t height_;
};

// Every active raster; asked to restore its data when the program is reactivated.
kaListNamedSL& RasterList();

} // namespace engine

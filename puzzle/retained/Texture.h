#pragma once

#include "platform/draw/DecodedImage.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace puzzle::rm {

// A picture to draw on surfaces, held as RGB565 images: the picture itself and, once generated,
// its mip-map chain down to 1 x 1 (each level the 2 x 2 average of the one above). With decal
// transparency, black texels are not drawn.
class Texture {
public:
    // Nothing for a picture without pixels.
    static std::shared_ptr<Texture> FromBitmap(const platform::DecodedImage& bitmap);

    void GenerateMipMap();
    void SetDecalTransparency(bool on) { decal_ = on; }
    bool DecalTransparency() const { return decal_; }

    // Level 0 is the picture; the levels halve down to 1 x 1 when mip-maps were generated.
    std::size_t LevelCount() const { return levels_.size(); }
    const std::shared_ptr<platform::MemorySurface>& Level(std::size_t index) const { return levels_[index]; }
    std::uint32_t Width() const { return levels_[0]->Width(); }
    std::uint32_t Height() const { return levels_[0]->Height(); }
    // Changes whenever the images change, so that a device can tell its copies are stale.
    std::uint32_t Generation() const { return generation_; }

private:
    std::vector<std::shared_ptr<platform::MemorySurface>> levels_;
    // The picture in 8-bit channels, kept to build the smaller levels from.
    std::vector<std::uint32_t> rgb_;
    bool decal_ = false;
    std::uint32_t generation_ = 1;
};

} // namespace puzzle::rm

#pragma once

#include "engine/render/Raster.h"

namespace engine {

// One image of a 2D object: a raster whose object name is the image name.
class Cel2D : public Raster {
public:
    static constexpr ClassId kClassId = 0x2051;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
};

} // namespace engine

/*
 * Adds a class id to Raster and changes nothing else in it.
 */
#include "engine/ui/Cel2D.h"

namespace engine {

bool Cel2D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Raster::IsKindOf(id);
}

ClassId Cel2D::GetClassId() const
{
    return kClassId;
}

} // namespace engine

/*
 * Holds the placement of a 3D object and builds its matrix from the stored angles and position on
 * each request, so there is no cached matrix to refresh.
 */
#include "engine/render/Element3D.h"

#include "engine/render/ByteAngle.h"

namespace engine {

bool Element3D::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Element::IsKindOf(id);
}

ClassId Element3D::GetClassId() const
{
    return kClassId;
}

void Element3D::SetPosition(float x, float y, float z)
{
    if (!HasError())
        position = { x, y, z };
}

void Element3D::SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2)
{
    angles = { a0, a1, a2 };
}

Matrix& Element3D::GetMatrix(Matrix& out) const
{
    RotateTranslateByteAngles(out, angles, position);
    return out;
}

void Element3D::Init()
{
    position = {};
    angles = {};
    link = nullptr;
}

void Element3D::Reset()
{
    if (HasError())
        return;
    const auto [a0, a1, a2] = angles;
    SetAngles(a0, a1, a2);
    // Read only after SetAngles has returned, so a position changed by an overriding SetAngles is
    // the one passed on.
    const auto [x, y, z] = position;
    SetPosition(x, y, z);
}

} // namespace engine

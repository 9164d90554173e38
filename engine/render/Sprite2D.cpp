/*
 * Draws one raster at a stored position or stretched over the whole screen. Parsing, loading and
 * saving run the Element part first and then the position; the raster itself is not stored.
 * Activation and deactivation do the resource step first and the raster's second.
 */
#include "engine/render/Sprite2D.h"

#include "engine/render/Screen.h"

namespace engine {

Sprite2D::~Sprite2D()
{
    // Members are destroyed after this body, so the raster can still be deactivated here.
    Sprite2D::Deactivate();
}

bool Sprite2D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Element::IsKindOf(id);
}

ClassId Sprite2D::GetClassId() const
{
    return kClassId;
}

void Sprite2D::ParseText(File& file)
{
    Element::ParseText(file);
    if (!HasError())
        position.ParseText(file);
}

void Sprite2D::Load(BinaryFile& file)
{
    Element::Load(file);
    if (!HasError())
        position.Load(file);
}

void Sprite2D::Save(BinaryFile& file)
{
    // Load reads the base part and then the position, so this order must stay the same.
    Element::Save(file);
    position.Save(file);
}

void Sprite2D::Activate()
{
    Resource::Activate();
    raster.Activate();
}

void Sprite2D::Deactivate()
{
    Resource::Deactivate();
    raster.Deactivate();
}

void Sprite2D::Render()
{
    raster.DrawAt(position.x, position.y, true);
}

void Sprite2D::CenterOnScreen()
{
    // Halved as unsigned numbers: a raster larger than the screen wraps to a large offset, which
    // the blit then refuses rather than drawing a part of the picture.
    const Screen& screen = TheScreen();
    // A raster 200 wide on a screen 640 wide gets x = (640 - 200) / 2 = 220. The result is stored,
    // so a later change of raster or screen size needs another call.
    position.x = static_cast<std::int32_t>((screen.width - raster.Width()) / 2);
    position.y = static_cast<std::int32_t>((screen.height - raster.Height()) / 2);
}

void Sprite2D::DrawFullScreen()
{
    const Screen& screen = TheScreen();
    const platform::SurfaceRect whole { 0, 0, static_cast<std::int32_t>(raster.Width()),
        static_cast<std::int32_t>(raster.Height()) };
    const platform::SurfaceRect full { 0, 0, static_cast<std::int32_t>(screen.width),
        static_cast<std::int32_t>(screen.height) };
    raster.DrawStretched(whole, full, false);
}

} // namespace engine

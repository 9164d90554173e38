#pragma once

#include "engine/core/Element.h"
#include "engine/render/Point.h"
#include "engine/render/Raster.h"

namespace engine {

// A single picture drawn at a position, centred on the screen, or stretched over all of it.
// The user names the raster's bitmap and sets its flags; only the position is read and stored.
class Sprite2D : public Element {
public:
    static constexpr ClassId kClassId = 0x2062;

    Sprite2D() = default;
    ~Sprite2D() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // One line with the position.
    void ParseText(File& file) override;
    // The position, x then y.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // Enters ResourceList (not DeviceList: a sprite needs no tick), then loads the raster.
    void Activate() override;
    void Deactivate() override;

    // The raster at the position, onto the screen's back buffer.
    virtual void Render();
    // Places the raster in the middle of the screen.
    void CenterOnScreen();
    // The whole raster stretched over the whole screen.
    void DrawFullScreen();

    Point position;
    Raster raster;
};

} // namespace engine

#pragma once

#include "engine/core/Element.h"
#include "engine/render/Matrix.h"

#include <array>
#include <cstdint>

namespace engine {

// The base of every placed 3D thing: a position and an orientation of three byte angles (angle 0
// about z, angle 1 about y, angle 2 about x), turned into a matrix through the sine table.
class Element3D : public Element {
public:
    static constexpr ClassId kClassId = 0x2107;

    Element3D() { Init(); }

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    void Activate() override { }
    void Deactivate() override { }
    void Restart() override { Reset(); }
    void Suspend() override { }
    void ReleaseData() override { }
    void RestoreData() override { }
    void Update() override { }
    void Draw(Raster*) override { }

    // Stored only while the error word is clear.
    virtual void SetPosition(float x, float y, float z);
    virtual void SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2);
    // The rotation of the angles with the position as the fourth row; answers the output.
    virtual Matrix& GetMatrix(Matrix& out) const;

    // Position (0, 0, 0), angles (0, 0, 0), no link.
    void Init();
    // Re-applies the current angles and position through the object's own setters, so that a
    // derived class that replaces them applies both again; nothing while the error word is set.
    void Reset();
    void SetX(float x) { position[0] = x; }
    void SetY(float y) { position[1] = y; }
    void SetZ(float z) { position[2] = z; }

    std::array<float, 3> position {};
    std::array<std::uint8_t, 3> angles {};
    // A reference for derived classes; null after Init.
    Object* link = nullptr;
};

} // namespace engine

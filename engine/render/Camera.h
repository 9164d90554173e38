#pragma once

#include "engine/render/Element3D.h"
#include "engine/render/Matrix.h"
#include "engine/render/Vector3.h"

namespace engine {

// The viewpoint: a view matrix, the perspective projection with its frustum extents on the near
// plane, and a heading in radians around the vertical.
class Camera : public Element3D {
public:
    static constexpr ClassId kClassId = 0x2109;
    static constexpr float kDefaultFov = 35.0f;
    static constexpr float kDefaultAspect = 1.0f;
    static constexpr float kDefaultNear = 1.0f;
    static constexpr float kDefaultFar = 500.0f;
    static constexpr float kDegreesToRadians = 0.0174532f;

    Camera();

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Nothing while the error word is set or there is no current camera; otherwise the position
    // is read from the current camera's view matrix.
    void Update() override;
    void SetPosition(float x, float y, float z) override;
    void SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2) override;
    virtual void SetTarget(Element3D* element) { target = element; }

    // Stores the four values and derives the frustum extents on the near plane.
    void SetProjection(float newFov, float newAspect, float newNear, float newFar);
    void AddHeading(float radians) { heading += radians; }
    // The heading as a byte angle: 0 radians is 192, pi/2 is 128.
    std::uint8_t GetHeadingByte() const;
    // view = the rotation of `degrees` about x, then the old view.
    void ComputeViewMatrix(float degrees);

    // The rotation of `degrees` about an axis (normalised first unless it is a unit axis).
    static Matrix RotationMatrix(float degrees, float x, float y, float z);

    Matrix view = Matrix::Identity();
    Element3D* target = nullptr;
    float fov = kDefaultFov;
    float aspect = kDefaultAspect;
    float nearPlane = kDefaultNear;
    float farPlane = kDefaultFar;
    float top = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float left = 0.0f;
    float heading = 0.0f;
};

// The view matrix that looks from the eye at the target: right, up and forward (eye - target) as
// its columns; vectors of length 0 stay unnormalised.
Matrix BuildLookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up);

// The engine's one current camera, set by the application; null when none.
extern Camera* CurrentCamera;

} // namespace engine

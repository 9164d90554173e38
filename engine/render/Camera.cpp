/*
 * Keeps a camera's projection, heading and view matrix, and builds the rotation and look-at
 * matrices that such a view is made of. Matrices act on row vectors, with the translation in the
 * fourth row. Update takes its position from the shared CurrentCamera, which may be another camera
 * than the one being updated.
 */
#include "engine/render/Camera.h"

#include "engine/core/GlobalState.h"

#include <cmath>

namespace engine {

Camera* CurrentCamera = nullptr;

namespace {
[[maybe_unused]] const bool kCameraRegistered = globals::RegisterValue("CurrentCamera", CurrentCamera);
} // namespace

Camera::Camera()
{
    SetProjection(kDefaultFov, kDefaultAspect, kDefaultNear, kDefaultFar);
}

bool Camera::IsKindOf(std::uint32_t id) const
{
    return (id & 0xFFFF) == kClassId || Element3D::IsKindOf(id);
}

ClassId Camera::GetClassId() const
{
    return kClassId;
}

void Camera::Update()
{
    if (HasError() || !CurrentCamera)
        return;
    // Adds columns 0 and 2 of the upper three rows; the translation row plays no part. An identity
    // view gives (1, 0, 1).
    const Matrix m = CurrentCamera->view;
    position = { m[0][0] + m[0][2], m[1][0] + m[1][2], m[2][0] + m[2][2] };
}

void Camera::SetPosition(float x, float y, float z)
{
    if (!HasError())
        position = { x, y, z };
}

void Camera::SetAngles(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2)
{
    if (!HasError())
        angles = { a0, a1, a2 };
}

void Camera::SetProjection(float newFov, float newAspect, float newNear, float newFar)
{
    fov = newFov;
    aspect = newAspect;
    nearPlane = newNear;
    farPlane = newFar;
    // The field of view is the full vertical angle in degrees, so half of it spans the centre line
    // to the top edge. The defaults give tan(17.5 degrees) * 1, about 0.315, for top and right
    // alike.
    const float t = std::tan(newFov * kDegreesToRadians * 0.5f) * newNear;
    top = t;
    bottom = -t;
    right = newAspect * t;
    left = -newAspect * t;
}

std::uint8_t Camera::GetHeadingByte() const
{
    // The factors turn radians into degrees and then into 256ths of a turn; 0.0027777778 is 1/360.
    const float x = heading * 57.296085f * 256.0f * 0.0027777778f;
    // The detour through a signed integer matters: a negative float has no defined conversion to
    // an unsigned byte, while the mask wraps whole turns. A heading of pi gives -(128 + 64) =
    // -192, which masks to 64.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(-(x + 64.0f)) & 0xFF);
}

void Camera::ComputeViewMatrix(float degrees)
{
    // Builds on the stored view, so repeated calls accumulate.
    view = RotationMatrix(degrees, 1.0f, 0.0f, 0.0f) * view;
}

Matrix Camera::RotationMatrix(float degrees, float x, float y, float z)
{
    const float c = std::cos(degrees * kDegreesToRadians);
    const float s = std::sin(degrees * kDegreesToRadians);
    Matrix m = Matrix::Identity();
    // The exact comparisons catch only the positive unit axes; (-1, 0, 0) takes the general
    // branch. About z, 90 degrees makes row 0 equal (0, 1, 0), turning x into y.
    if (x == 1.0f && y == 0.0f && z == 0.0f) {
        m[1][1] = c;
        m[1][2] = s;
        m[2][1] = -s;
        m[2][2] = c;
    } else if (x == 0.0f && y == 1.0f && z == 0.0f) {
        m[0][0] = c;
        m[0][2] = -s;
        m[2][0] = s;
        m[2][2] = c;
    } else if (x == 0.0f && y == 0.0f && z == 1.0f) {
        m[0][0] = c;
        m[0][1] = s;
        m[1][0] = -s;
        m[1][1] = c;
    } else {
        const Vector3 axis = Vector3 { x, y, z }.Normalised();
        x = axis.x;
        y = axis.y;
        z = axis.z;
        m[0][0] = x * x + (1 - x * x) * c;
        m[0][1] = x * y * (1 - c) + z * s;
        m[0][2] = x * z * (1 - c) - y * s;
        m[1][0] = x * y * (1 - c) - z * s;
        m[1][1] = y * y + (1 - y * y) * c;
        m[1][2] = y * z * (1 - c) + x * s;
        m[2][0] = x * z * (1 - c) + y * s;
        m[2][1] = y * z * (1 - c) - x * s;
        m[2][2] = z * z + (1 - z * z) * c;
    }
    return m;
}

Matrix BuildLookAtMatrix(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    // Forward points from the target back to the eye, so the target lies on the negative forward
    // axis. An up vector parallel to it would make right and upward zero.
    const Vector3 forward = (eye - target).Normalised();
    const Vector3 right = up.Cross(forward).Normalised();
    const Vector3 upward = forward.Cross(right).Normalised();
    Matrix m = Matrix::Identity();
    m[0] = { right.x, upward.x, forward.x, 0.0f };
    m[1] = { right.y, upward.y, forward.y, 0.0f };
    m[2] = { right.z, upward.z, forward.z, 0.0f };
    // These dot products move the eye to the origin: an eye at (0, 0, 5) looking at the origin
    // with up (0, 1, 0) gives the row (0, 0, -5, 1).
    m[3] = { -eye.Dot(right), -eye.Dot(upward), -eye.Dot(forward), 1.0f };
    return m;
}

} // namespace engine

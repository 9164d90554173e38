#pragma once

namespace engine {

// Three f32 components, with the few operations the camera code uses.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void Set(float newX, float newY, float newZ)
    {
        x = newX;
        y = newY;
        z = newZ;
    }
    float GetX() const { return x; }
    float GetY() const { return y; }
    void Copy(const Vector3& other) { *this = other; }
    float Dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }
    float Length() const;
    // Divided by its length when the length is above 0; a zero vector stays zero.
    Vector3 Normalised() const;
    Vector3 Cross(const Vector3& other) const;
    Vector3 operator-(const Vector3& other) const { return { x - other.x, y - other.y, z - other.z }; }
};

} // namespace engine

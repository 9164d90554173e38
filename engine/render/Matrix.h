#pragma once

#include <array>

namespace engine {

// A 4 x 4 transform of f32, stored row by row for row vectors: a point p becomes p x M, the
// translation lies in the fourth row, and in a product A x B the transform A applies first.
struct Matrix {
    std::array<std::array<float, 4>, 4> m {};

    static Matrix Identity();

    void SetIdentity();
    void Copy(const Matrix& other) { m = other.m; }
    // Sixteen values given column by column, stored row by row.
    void SetColumns(const float (&values)[16]);
    // out = other x this.
    void Multiply(Matrix& out, const Matrix& other) const;
    // The perspective projection of a frustum on the near plane; every other entry is 0.
    void SetFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    // Whether the upper 3 x 3 block is exactly the identity.
    bool RotatesNothing() const;

    std::array<float, 4>& operator[](int row) { return m[row]; }
    const std::array<float, 4>& operator[](int row) const { return m[row]; }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

// a x b: a applies first.
Matrix operator*(const Matrix& a, const Matrix& b);

} // namespace engine

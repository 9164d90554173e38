/*
 * Builds, fills and multiplies 4 x 4 matrices for row vectors, so a chain of products reads left
 * to right in the order the transforms apply.
 */
#include "engine/render/Matrix.h"

namespace engine {

Matrix Matrix::Identity()
{
    Matrix identity;
    identity.SetIdentity();
    return identity;
}

void Matrix::SetIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix::SetColumns(const float (&values)[16])
{
    // The source index runs down a column first: values[1] lands in m[1][0] and values[4] in
    // m[0][1].
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[r][c] = values[c * 4 + r];
}

void Matrix::Multiply(Matrix& out, const Matrix& other) const
{
    // The product is built in a separate matrix, so out may be this matrix or the other one.
    out = other * *this;
}

void Matrix::SetFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    // Visible points have negative z, and w becomes -z. With near 1 and far 3, z = -1 gives -1 / 1
    // and z = -3 gives 3 / 3, so depth runs from -1 to 1. The two values of each pair must differ,
    // as their differences are divisors.
    m = {};
    m[0][0] = 2.0f * nearPlane / (right - left);
    m[1][1] = 2.0f * nearPlane / (top - bottom);
    m[2][0] = (right + left) / (right - left);
    m[2][1] = (top + bottom) / (top - bottom);
    m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = -1.0f;
    m[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
}

bool Matrix::RotatesNothing() const
{
    // The comparison is exact, so the slightest rounding or scaling answers false; translation is
    // not looked at.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    return out;
}

} // namespace engine

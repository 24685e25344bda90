/*
 * Fills and multiplies the flat 16-float matrices: identity, the orthographic projection in its
 * transposed layout, and a column-major product.
 */
#include "Zolkit/drawing/Matrix4.h"

void Matrix4::setIdentity()
{
    // i % 5 == 0 picks indices 0, 5, 10 and 15, the diagonal.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void Matrix4::setOrtho(float left, float right, float bottom, float top)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = 2.0f / (right - left);
    m[3] = -(right + left) / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[7] = -(top + bottom) / (top - bottom);
    m[10] = 1.0f;
    m[11] = -0.0f;
    m[15] = 1.0f;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * k + row] * o.m[4 * c + k];
            r.m[4 * c + row] = sum;
        }
    return r;
}

#pragma once
// 16 floats. The model-view is column-major (element row r, column c at 4c + r,
// translation at 12, 13, 14); setOrtho writes the projection the other way
// round (translation at 3 and 7), which the default shader's
// "modelview * position * projection" undoes.

struct Matrix4
{
    float m[16];

    Matrix4() { setIdentity(); }

    void setIdentity();
    void setOrtho(float left, float right, float bottom, float top);
    // this x other, both column-major.
    Matrix4 operator*(const Matrix4& other) const;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

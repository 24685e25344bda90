#include <gtest/gtest.h>

#include <cmath>

#include "Zolkit/drawing/MatrixStack.h"

namespace
{
// What the default vertex shader computes: clip = (MV * pos) * P, with both
// matrices uploaded column-major (element row r, column c at 4c + r). A row
// vector times P is P's transpose times the column vector.
void shaderPosition(const Matrix4& mv, const Matrix4& p, float x, float y, float& outX, float& outY)
{
    float pos[4] = {x, y, 0.0f, 1.0f};
    float eye[4];
    for (int r = 0; r < 4; ++r)
    {
        eye[r] = 0.0f;
        for (int c = 0; c < 4; ++c)
            eye[r] += mv[4 * c + r] * pos[c];
    }
    float clip[4];
    for (int c = 0; c < 4; ++c)
    {
        clip[c] = 0.0f;
        for (int r = 0; r < 4; ++r)
            clip[c] += eye[r] * p[4 * c + r];
    }
    outX = clip[0] / clip[3];
    outY = clip[1] / clip[3];
}

// Area coordinates back from normalised device coordinates of an ortho area.
void toArea(float ndcX, float ndcY, float w, float h, float& x, float& y)
{
    x = (ndcX + 1.0f) * 0.5f * w;
    y = (1.0f - ndcY) * 0.5f * h;
}
}

TEST(Matrix4, OrthoLayoutAndCorners)
{
    Matrix4 p;
    p.setOrtho(0.0f, 1280.0f, 720.0f, 0.0f);
    EXPECT_FLOAT_EQ(p[0], 2.0f / 1280.0f);
    EXPECT_FLOAT_EQ(p[3], -1.0f);
    EXPECT_FLOAT_EQ(p[5], -2.0f / 720.0f);
    EXPECT_FLOAT_EQ(p[7], 1.0f);
    EXPECT_EQ(p[10], 1.0f);
    EXPECT_EQ(p[15], 1.0f);
    EXPECT_EQ(p[12], 0.0f);
    EXPECT_TRUE(std::signbit(p[11]));

    Matrix4 identity;
    const float cases[][4] = {{0, 0, -1, 1}, {1280, 720, 1, -1}, {640, 360, 0, 0}, {1280, 0, 1, 1}};
    for (const auto& c : cases)
    {
        float x, y;
        shaderPosition(identity, p, c[0], c[1], x, y);
        EXPECT_NEAR(x, c[2], 1e-6f) << c[0] << "," << c[1];
        EXPECT_NEAR(y, c[3], 1e-6f) << c[0] << "," << c[1];
    }
}

TEST(MatrixStack, TranslateScaleAndThePlacementOfAnImage)
{
    Matrix4 p;
    p.setOrtho(0.0f, 1280.0f, 720.0f, 0.0f);
    // A 64 x 32 image at (100, 50), scale (2, 1): corners at (100, 50) and (228, 82).
    MatrixStack mv;
    mv.translate(100.0f, 50.0f, 0.0f);
    mv.scale(2.0f, 1.0f, 1.0f);
    EXPECT_EQ(mv.current[12], 100.0f);
    EXPECT_EQ(mv.current[13], 50.0f);
    float nx, ny, x, y;
    shaderPosition(mv.current, p, 64.0f, 32.0f, nx, ny);
    toArea(nx, ny, 1280.0f, 720.0f, x, y);
    EXPECT_NEAR(x, 228.0f, 1e-3f);
    EXPECT_NEAR(y, 82.0f, 1e-3f);
    shaderPosition(mv.current, p, 0.0f, 0.0f, nx, ny);
    toArea(nx, ny, 1280.0f, 720.0f, x, y);
    EXPECT_NEAR(x, 100.0f, 1e-3f);
    EXPECT_NEAR(y, 50.0f, 1e-3f);

    // Two translations add up.
    MatrixStack two;
    two.translate(10.0f, 0.0f, 0.0f);
    two.translate(5.0f, 7.0f, 0.0f);
    EXPECT_EQ(two.current[12], 15.0f);
    EXPECT_EQ(two.current[13], 7.0f);
}

TEST(MatrixStack, RotationSigns)
{
    // The raw operation about z maps (x, y) to (x cos a + y sin a, -x sin a + y cos a).
    MatrixStack raw;
    raw.rotate(0.5f, 0.0f, 0.0f, 1.0f);
    float x = 3.0f, y = 2.0f;
    float rx = raw.current[0] * x + raw.current[4] * y;
    float ry = raw.current[1] * x + raw.current[5] * y;
    EXPECT_NEAR(rx, x * std::cos(0.5f) + y * std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(ry, -x * std::sin(0.5f) + y * std::cos(0.5f), 1e-5f);

    // The drawer turns by +a clockwise on the y-down screen by passing -a:
    // (1, 0) turned by pi/2 about (0, 0) lands on (0, 1), below the origin.
    const float halfPi = 1.57079637f;
    MatrixStack drawer;
    drawer.translate(0.0f, 0.0f, 0.0f);
    drawer.rotate(-halfPi, 0.0f, 0.0f, 1.0f);
    drawer.translate(0.0f, 0.0f, 0.0f);
    Matrix4 p;
    p.setOrtho(0.0f, 1280.0f, 720.0f, 0.0f);
    float nx, ny, ax, ay;
    shaderPosition(drawer.current, p, 1.0f, 0.0f, nx, ny);
    toArea(nx, ny, 1280.0f, 720.0f, ax, ay);
    EXPECT_NEAR(ax, 0.0f, 1e-3f);
    EXPECT_NEAR(ay, 1.0f, 1e-3f);

    // About a pivot: a quarter turn about (16, 16) keeps the 32 x 32 square.
    MatrixStack pivoted;
    pivoted.translate(16.0f, 16.0f, 0.0f);
    pivoted.rotate(-halfPi, 0.0f, 0.0f, 1.0f);
    pivoted.translate(-16.0f, -16.0f, 0.0f);
    shaderPosition(pivoted.current, p, 0.0f, 0.0f, nx, ny);  // top-left goes to top-right
    toArea(nx, ny, 1280.0f, 720.0f, ax, ay);
    EXPECT_NEAR(ax, 32.0f, 1e-3f);
    EXPECT_NEAR(ay, 0.0f, 1e-3f);

    // A zero axis means z; a non-unit axis is normalised.
    MatrixStack zero, scaled, unit;
    zero.rotate(0.3f, 0.0f, 0.0f, 0.0f);
    scaled.rotate(0.3f, 0.0f, 0.0f, 5.0f);
    unit.rotate(0.3f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_FLOAT_EQ(zero.current[i], unit.current[i]) << i;
        EXPECT_FLOAT_EQ(scaled.current[i], unit.current[i]) << i;
    }
}

TEST(MatrixStack, PushPopAndReset)
{
    MatrixStack s;
    s.translate(1.0f, 2.0f, 0.0f);
    s.push();
    s.scale(3.0f, 3.0f, 1.0f);
    s.pop();
    EXPECT_EQ(s.current[0], 1.0f);
    EXPECT_EQ(s.current[12], 1.0f);
    EXPECT_TRUE(s.stack.empty());
    s.pop();  // nothing pushed: identity
    EXPECT_EQ(s.current[12], 0.0f);
    s.translate(4.0f, 0.0f, 0.0f);
    s.push();
    s.push();
    s.reset();
    EXPECT_TRUE(s.stack.empty());
    EXPECT_EQ(s.current[12], 4.0f);
}

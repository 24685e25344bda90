#pragma once
// A current matrix that operations post-multiply, and a stack to save it on.

#include <deque>

#include "Zolkit/drawing/Matrix4.h"

class MatrixStack
{
public:
    Matrix4 current;
    Matrix4 operand;   // the matrix of the operation being applied
    Matrix4 previous;  // current before the last operation
    std::deque<Matrix4> stack;

    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // Counter-clockwise in GL terms about the axis; about z it maps (x, y) to
    // (x cos a + y sin a, -x sin a + y cos a) on the y-down area.
    void rotate(float angle, float x, float y, float z);
    void push();
    // Back to the last pushed matrix, or identity when nothing was pushed.
    void pop();
    // Empties the stack; current stays.
    void reset();

private:
    void apply();
};

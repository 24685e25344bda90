/*
 * Builds each transform into operand and post-multiplies current by it, so later calls act in the
 * frame set by earlier ones. push saves a copy of current and pop restores it.
 */
#include "Zolkit/drawing/MatrixStack.h"

#include <cmath>

void MatrixStack::apply()
{
    // Post-multiplying means the newest operation is applied to vertices first.
    previous = current;
    current = previous * operand;
}

void MatrixStack::translate(float x, float y, float z)
{
    operand.setIdentity();
    operand[12] = x;
    operand[13] = y;
    operand[14] = z;
    apply();
}

void MatrixStack::scale(float x, float y, float z)
{
    operand.setIdentity();
    operand[0] = x;
    operand[5] = y;
    operand[10] = z;
    apply();
}

void MatrixStack::rotate(float angle, float x, float y, float z)
{
    float lengthSquared = x * x + y * y + z * z;
    // A zero axis falls back to z, so the rotation stays in the drawing plane instead of dividing
    // by zero.
    if (lengthSquared == 0.0f)
    {
        x = 0.0f;
        y = 0.0f;
        z = 1.0f;
    }
    else if (lengthSquared != 1.0f)
    {
        float length = std::sqrt(lengthSquared);
        x /= length;
        y /= length;
        z /= length;
    }
    float c = std::cos(angle);
    float s = std::sin(angle);
    float t = 1.0f - c;
    operand.setIdentity();
    // With axis (0, 0, 1) and angle pi/2, c = 0 and s = 1, so (1, 0) becomes (0, -1).
    operand[0] = c + t * x * x;
    operand[1] = t * x * y - s * z;
    operand[2] = t * x * z + s * y;
    operand[3] = 0.0f;
    operand[4] = t * x * y + s * z;
    operand[5] = c + t * y * y;
    operand[6] = t * y * z - s * x;
    operand[7] = 0.0f;
    operand[8] = t * x * z - s * y;
    operand[9] = t * y * z + s * x;
    operand[10] = c + t * z * z;
    operand[11] = 0.0f;
    operand[12] = 0.0f;
    operand[13] = 0.0f;
    operand[14] = 0.0f;
    operand[15] = 1.0f;
    apply();
}

void MatrixStack::push()
{
    // Saves a copy; later operations change current only.
    stack.push_back(current);
}

void MatrixStack::pop()
{
    if (stack.empty())
    {
        current.setIdentity();
        return;
    }
    current = stack.back();
    stack.pop_back();
}

void MatrixStack::reset()
{
    stack.clear();
}

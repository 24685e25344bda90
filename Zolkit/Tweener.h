#pragma once
// Moves *target from `from` to `to` as progress grows by speed per step.
// Owners set the five fields directly, call update(1) once per game update,
// and treat progress >= 1 as finished.

#include "Zolkit/TwoFloats.h"

namespace TweenerDetail
{
inline float mix(float from, float to, float e)
{
    float a = (1.0f - e) * from;
    float b = e * to;
    return a + b;
}
inline TwoFloats mix(const TwoFloats& from, const TwoFloats& to, float e)
{
    return TwoFloats(mix(from.x, to.x, e), mix(from.y, to.y, e));
}
// Other value types (fixed float arrays) mix element-wise through their own
// scalar multiplication and addition: to x e + from x (1 - e).
template <typename T>
inline T mix(const T& from, const T& to, float e)
{
    return to * e + from * (1.0f - e);
}
}

template <typename T>
class Tweener
{
public:
    virtual ~Tweener() = default;

    virtual void update(float step)
    {
        progress = progress + speed * step;
        if (progress > 1.0f)
            progress = 1.0f;
        if (progress >= 0.0f && target)
            *target = TweenerDetail::mix(from, to, ease(progress));
    }

    bool finished() const { return progress >= 1.0f; }

    T* target = nullptr;
    T from{};
    T to{};
    float progress = 0.0f;
    float speed = 0.0f;

protected:
    virtual float ease(float t) const { return t; }
};

// Slow start, fast finish: e(0.5) = 0.1.
class ExpTweener : public Tweener<float>
{
protected:
    float ease(float t) const override { return t / (9.0f - 8.0f * t); }
};

// Fast start, slow finish.
class LogTweener : public Tweener<float>
{
protected:
    float ease(float t) const override { return t / (t + (1.0f - t) * 0.33333337f); }
};

// Smooth start and finish: t x t x (3 - 2t). Used for parameter morphs.
template <typename T>
class SmoothstepTweener : public Tweener<T>
{
protected:
    float ease(float t) const override { return t * t * (3.0f - 2.0f * t); }
};

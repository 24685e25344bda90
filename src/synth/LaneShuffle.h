#pragma once
// Lane shuffles of four-float vectors for GCC and clang alike: the fuzz
// build compiles the music engine with clang, which has no __builtin_shuffle.
// Lanes are numbered as __builtin_shuffle numbers them: 0-3 are the first
// vector's, 4-7 the second's. GCC keeps its own builtin, as benchmarked.

typedef float LaneF4 __attribute__((vector_size(16)));
typedef int LaneI4 __attribute__((vector_size(16)));

// Lanes A, B, C, D of a and b.
template <int A, int B, int C, int D>
inline LaneF4 shuffleLanes(LaneF4 a, LaneF4 b)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, b, A, B, C, D);
#else
    return __builtin_shuffle(a, b, LaneI4{A, B, C, D});
#endif
}

// Lanes A, B, C, D of a.
template <int A, int B, int C, int D>
inline LaneF4 shuffleLanes(LaneF4 a)
{
#if defined(__clang__)
    return __builtin_shufflevector(a, a, A, B, C, D);
#else
    return __builtin_shuffle(a, LaneI4{A, B, C, D});
#endif
}

// The lanes of a that pick names, chosen at run time (each taken modulo 4).
inline LaneF4 pickLanes(LaneF4 a, LaneI4 pick)
{
#if defined(__clang__)
    return LaneF4{a[pick[0] & 3], a[pick[1] & 3], a[pick[2] & 3], a[pick[3] & 3]};
#else
    return __builtin_shuffle(a, pick);
#endif
}

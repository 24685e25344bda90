#pragma once
// SynthTanh::tanh of many floats at once, for the voices' distortion. Where
// the processor has AVX2 and FMA (where the C library picks its FMA exp),
// that exp is worked out by its own steps four lanes at a time: the same
// fused and plain operations in the same order, the same constants and the
// same table, so every result is bit for bit SynthTanh::tanh's. A check at
// start-up compares the two on many inputs and keeps the scalar path should
// they ever differ (another C library, say).

class TanhLanes
{
public:
    // Whether the four-lane path may be used. Runs the check on its first
    // call: make that call on the main thread, before any audio.
    static bool available();

    // out[i] = SynthTanh::tanh(in[i]); four lanes at a time when lanes is
    // true (only ever pass available()).
    static void apply(const float* in, float* out, int count, bool lanes);

    // out[i] = std::exp(in[i]), the same way; for tests.
    static void exp(const double* in, double* out, int count, bool lanes);
};

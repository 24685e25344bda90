#pragma once
// Renders a row of melodic voices four at a time, one voice per SIMD lane.
// Every lane does exactly the scalar voice's operations in the same order
// (no contraction, no reassociation), so the result is sample for sample
// that of rendering each voice in turn; only the work is laid out so the
// processor can do four voices at once and overlap their filters. Voices in
// the middle of a morph, a glide, a pitch wander or a start offset keep to
// the plain render. All work space lives here, sized once: nothing is
// allocated while rendering.

class SimpleSynth;

class VoiceLanes
{
public:
    static constexpr int lanes = 4;
    static constexpr int chunkFrames = 128;

    // Main thread (it may run TanhLanes' start-up check).
    VoiceLanes();

    // Adds the playing voices of a row to an interleaved stereo block, in
    // voice order.
    void render(SimpleSynth* voices, int count, float* buffer, int frames);

private:
    void renderGroup(SimpleSynth* const* group, int count, float* buffer, int frames);
    void renderGroupAvx2(SimpleSynth* const* group, int count, float* buffer, int frames);
    void renderLanes(SimpleSynth* const* group, int count, float* buffer, int frames);

    // Per chunk, frame-major: [frame][lane].
    alignas(32) float envTimes[chunkFrames][lanes];
    alignas(32) float amplitudes[chunkFrames][lanes];
    alignas(32) float cutoffs[chunkFrames][lanes];
    alignas(32) float signals[chunkFrames][lanes];
    alignas(32) float filtered[chunkFrames][lanes];
    bool tanhLanes; // TanhLanes::available()
    bool avx2 = false;
};

#pragma once
// The melodic voice: a saw/square wavetable oscillator with a detuned second
// saw, a resonant low-pass with its own envelope, tanh distortion and an
// amplitude envelope, all shaped by named parameters.

#include <cmath>

#include "Zolkit/Tweener.h"
#include "src/synth/MonophonicSynth.h"
#include "src/synth/SynthFilter.h"
#include "src/synth/TobranArray.h"

class SimpleSynth final : public MonophonicSynth
{
    friend class VoiceLanes; // renders several voices side by side, the same steps

public:
    typedef TobranArray<float, 17> ParamArray;

    SimpleSynth();

    void render(float* buffer, int frames) override;
    void noteOn(float frequency, int sampleOffset, float velocity) override;
    void setParameter(const std::wstring& name, float value, bool raw) override;
    void setParameters(const std::map<std::wstring, float>& values, float rate) override;
    int numParameters() override { return 18; }
    float getParameter(int index) override;
    std::wstring parameterName(int index) override;

    // For tests and the engine: what the voice is tuned to.
    float getFrequency() const { return frequency1; }
    float getEnvTime() const { return envTime; }

private:
    struct BlockTimes
    {
        float total, attack, release, releaseStart, filterAttack, filterRelease, filterReleaseStart;
    };
    BlockTimes blockTimes() const;
    bool startFrame(const BlockTimes& t);
    void frameSignal(const BlockTimes& t, float& s, float& a, float& cutoff);
    float filterFrame(float s, float a, float cutoff);
    // Counts the start offset down: true while this frame is still before the note starts.
    bool inStartOffset();
    // Whether VoiceLanes may render it this block: nothing that changes
    // within the block but the envelopes, phases and filter.
    bool canRenderGrouped() const;

    void store(int index, float value, bool raw);
    ParamArray storedValues() const;
    void applyMorphValues();

    // Parameters (indices of the parameter table).
    float waveAmount = 0.0f;        // 0
    float filterCutoff = 0.5f;      // 1
    float filterRes = 0.0f;         // 2
    bool filterAttackCurve = false; // 3
    bool filterReleaseCurve = false;// 4
    float filterAttackTime = 0.25f; // 5
    float filterReleaseTime = 0.5f; // 6
    float filterEnvAmount = 0.01f;  // 7
    bool attackCurve = false;       // 8
    bool releaseCurve = false;      // 9
    float attackTime = 0.25f;       // 10
    float releaseTime = 0.5f;       // 11
    float noteLength = 0.5f;        // 12
    float distGain = 1.0f;          // 13
    float octave = 1.0f;            // 14
    float detunedSawAmount = 0.0f;  // 15
    float level = 1.0f;             // 16
    bool waver = false;             // 18

    ParamArray paramArray;
    SmoothstepTweener<ParamArray> paramTweener;
    float velocity = 1.0f;
    int tableLength = 1024;
    const float* sawTable;
    const float* squareTable;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    float frequency1 = 440.0f;
    float frequency2 = 439.0f;
    float glissFactor = 1.0f;
    Tweener<float> glissTweener;
    float waverFactor = 1.0f;
    Tweener<float> waverTweener;
    SynthFilter filter;
    float envTime = 0.0f;
    // Cached phase increments and the values they were made from (NaN: none yet).
    float incFrequency1 = NAN, incFrequency2 = NAN, incGliss = NAN, incWaver = NAN;
    float increment1 = 0.0f, increment2 = 0.0f;
    bool waitingForOffset = false;
    int offsetCountdown = 0;
};

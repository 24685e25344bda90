#pragma once
// Resonant four-pole low-pass (a ladder model), computed in double precision
// one sample at a time. A result that is not finite clears the state and
// yields 0, so a NaN never lingers in the stages.

class SynthFilter
{
    friend class VoiceLanes; // runs four filters side by side, the same steps

public:
    SynthFilter();

    // cutoff is floored at 50 Hz; the state is kept.
    void set(float cutoff, float resonance);
    // Coefficients from the stored values; clears the state.
    void reset();
    float process(float input);

private:
    void computeCoefficients();
    void clearState();

    double cutoff = 440.0;
    double resonance = 0.9;
    double filterRate = 44100.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
    double x0 = 0.0, o1 = 0.0, o2 = 0.0, o3 = 0.0;
    double x = 0.0;
    double r = 0.0, p = 0.0, k = 0.0;
};

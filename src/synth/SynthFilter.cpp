#include "src/synth/SynthFilter.h"

SynthFilter::SynthFilter() {}
void SynthFilter::set(float, float) {}
void SynthFilter::reset() {}
float SynthFilter::process(float) { return 0.0f; }
void SynthFilter::computeCoefficients() {}
void SynthFilter::clearState() {}

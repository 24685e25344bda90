#include "src/synth/ResonatorBank.h"

ResonatorBank::ResonatorBank() {}
void ResonatorBank::setFrequency(int, float) {}
void ResonatorBank::setMix(float m) { bankMix = m; }
void ResonatorBank::setLevel(float l) { bankLevel = l; }
void ResonatorBank::process(float*, int) {}
float ResonatorBank::getPeriod(int) const { return 0.0f; }
void ResonatorBank::processChunk(float*, int) {}

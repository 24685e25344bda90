#include "src/synth/BitCrusher.h"

BitCrusher::BitCrusher() {}
void BitCrusher::setBits(float) {}
void BitCrusher::setRate(float r) { holdRate = r; }
void BitCrusher::setMix(float, bool) {}
void BitCrusher::process(float*, int) {}

#include "src/synth/GrainDelay.h"

GrainDelay::GrainDelay() {}
void GrainDelay::setDensity(float d) { density = d; }
void GrainDelay::setGrainLength(float s) { grainLength = s; }
void GrainDelay::setSpeed(float s) { grainSpeed = s; }
void GrainDelay::allocateGainBuffer(int) {}
void GrainDelay::process(float*, int) {}
int GrainDelay::activeGrains() const { return 0; }
void GrainDelay::pickInterval(bool) {}
void GrainDelay::processChunk(float*, int) {}

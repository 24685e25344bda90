#include "Zolkit/sound/DelayEffect.h"

DelayEffect::DelayEffect() : delayL(maxFrames, 0.0f), delayR(maxFrames, 0.0f) {}
void DelayEffect::setDelayTime(float seconds) { delaySeconds = seconds; }
void DelayEffect::setDrive(float d) { drive = d; }
void DelayEffect::setMix(float mix) { delayMix = mix; }
void DelayEffect::process(float*, int) {}

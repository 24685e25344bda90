/*
 * Renders a pad voice: a wavetable saw and square read at one phase, plus a coupled-oscillator
 * sine, weighted by two slow coupled oscillators and scaled by the level. Frequency, the sine's
 * coefficient and the level each move through a Tweener that render steps once per frame, so the
 * setters only start glides.
 */
#include "src/synth/PadVoice.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "src/synth/Wavetables.h"

namespace
{
// 2·sin(πf/44100) is the coefficient for the coupled-form oscillators below; each turns about
// 2πf/44100 radians per frame and stays bounded.
float rotationCoef(float hz)
{
    return static_cast<float>(2.0 * std::sin(3.141592653589793 * hz / 44100.0));
}

// Glides from the target's present value, so a new glide that starts mid-glide carries on from
// where the value is.
void startGlide(Tweener<float>& tweener, float* target, float to, float speed)
{
    tweener.target = target;
    tweener.from = *target;
    tweener.to = to;
    tweener.progress = 0.0f;
    tweener.speed = speed;
}

// Parks a tweener at its end, with from and to both set to the current value.
void finishedTweener(Tweener<float>& tweener, float* target, float speed)
{
    tweener.target = target;
    tweener.from = *target;
    tweener.to = *target;
    tweener.progress = 1.0f;
    tweener.speed = speed;
}
}

PadVoice::PadVoice()
{
    sineCoef = rotationCoef(440.0f);
    finishedTweener(frequencyTweener, &padFrequency, 0.0001f);
    finishedTweener(levelTweener, &padLevel, 0.0005f);
    finishedTweener(sineCoefTweener, &sineCoef, 0.0001f);
    int band = Wavetables::band(padFrequency);
    sawTable = Wavetables::sawTable(band);
    squareTable = Wavetables::squareTable(band);

    // Random phases for the slow oscillators so the pads drift apart.
    float t1 = 6.2831855f * Random::instance().nextFloat();
    float t2 = t1 + Random::instance().nextFloat();
    lfo1X = std::sin(t1);
    lfo1Y = std::cos(t1);
    lfo1Coef = rotationCoef(0.1f);
    lfo2X = std::sin(t2);
    lfo2Y = std::cos(t2);
    lfo2Coef = rotationCoef(0.11f);
}

void PadVoice::setFrequency(float hz, bool immediate)
{
    if (immediate)
    {
        padFrequency = hz;
        sineCoef = rotationCoef(hz);
        // Marking both tweeners done stops any glide in progress, which would otherwise pull the
        // values back.
        frequencyTweener.progress = 1.0f;
        sineCoefTweener.progress = 1.0f;
        int band = Wavetables::band(padFrequency);
        sawTable = Wavetables::sawTable(band);
        squareTable = Wavetables::squareTable(band);
        return;
    }
    startGlide(frequencyTweener, &padFrequency, hz, 0.0001f);
    startGlide(sineCoefTweener, &sineCoef, rotationCoef(hz), 0.0001f);
}

void PadVoice::setLevel(float level)
{
    startGlide(levelTweener, &padLevel, level, 0.0005f);
}

void PadVoice::render(float* buffer, int frames)
{
    for (int f = 0; f < frames; ++f)
    {
        if (!frequencyTweener.finished())
        {
            // The band tables are chosen again on every frame of a glide, because the frequency
            // may cross a band edge.
            frequencyTweener.Tweener<float>::update(1.0f);
            int band = Wavetables::band(padFrequency);
            sawTable = Wavetables::sawTable(band);
            squareTable = Wavetables::squareTable(band);
        }
        if (!levelTweener.finished())
            levelTweener.Tweener<float>::update(1.0f);
        if (!sineCoefTweener.finished())
            sineCoefTweener.Tweener<float>::update(1.0f);

        // The phase counts table entries. At 440 Hz it steps 1024·440/44100, about 10.2 per frame.
        padPhase += padFrequency * 1024.0f / 44100.0f;
        if (padPhase > 1024.0f)
            padPhase -= 1024.0f;

        lfo1X = lfo1X - lfo1Coef * lfo1Y;
        lfo1Y = lfo1Y + lfo1Coef * lfo1X;
        lfo2X = lfo2X - lfo2Coef * lfo2Y;
        lfo2Y = lfo2Y + lfo2Coef * lfo2X;
        sineX = sineX - sineCoef * sineY;
        sineY = sineY + sineCoef * sineX;

        float saw = Wavetables::read(sawTable, padPhase);
        float square = Wavetables::read(squareTable, padPhase);
        // The saw and square weights each range from 0 to 0.165 and follow the second slow
        // oscillator's two outputs. The sine's weight ranges from about 0.11 to 0.33.
        float v = 0.33f * 0.25f * (0.5f + 0.5f * lfo2X) * saw
                  + 0.33f * sineX * (0.33f * lfo1X + 0.66f)
                  + 0.33f * 0.25f * (0.5f + 0.5f * lfo2Y) * square;
        float out = padLevel * v;
        buffer[2 * f] += out;
        buffer[2 * f + 1] += out;
    }
}

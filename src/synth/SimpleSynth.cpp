/*
 * Implements a monophonic voice whose named parameters live in fields, either stored as given or
 * passed through a per-parameter mapping, and can be morphed toward new values by a smoothstep
 * tweener over a 17-slot array. noteOn sets the pitch, the wavetables and a start offset. render
 * then takes each frame through inStartOffset, startFrame, any morph step, frameSignal (envelopes,
 * oscillators, glides, cutoff) and filterFrame (filter, tanh, gain), adding the result to both
 * channels. Pitch glide and the random waver are separate tweeners whose factors multiply the
 * oscillator frequency.
 */
#include "src/synth/SimpleSynth.h"

#include <cmath>

#include "Zolkit/Random.h"
#include "src/synth/EnvelopeCurve.h"
#include "src/synth/SynthTanh.h"
#include "src/synth/Wavetables.h"

namespace
{
const wchar_t* const parameterNames[19] = {
    L"waveAmount", L"filterCutoff", L"filterRes", L"filterAttackCurve", L"filterReleaseCurve",
    L"filterAttackTime", L"filterReleaseTime", L"filterEnvAmount", L"attackCurve", L"releaseCurve",
    L"attackTime", L"releaseTime", L"noteLength", L"distGain", L"octave", L"detunedSawAmount",
    L"level", L"glissDown", L"waver"};

// Parameter index stored at each position of the morph array.
const int storageToParameter[17] = {0, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};

const float frameTime = 0.000022675737f; // 1 / 44100
const float glissSpeed = 0.00002f;

// Maps a stepped control onto a pitch multiplier: 0 gives 4, 2 gives 1, 3 gives 0.5, and anything
// from 3.9 up gives 0.25.
float octaveFor(float v)
{
    if (v < 0.9f) return 4.0f;
    if (v < 1.9f) return 2.0f;
    if (v < 2.9f) return 1.0f;
    if (v < 3.9f) return 0.5f;
    return 0.25f;
}

// Starts the glide from the target's current value, so a glide retargeted midway carries on from
// where it is instead of jumping back.
void glide(Tweener<float>& t, float to)
{
    t.from = *t.target;
    t.to = to;
    t.progress = 0.0f;
}
}

SimpleSynth::SimpleSynth()
{
    // The morph array starts equal to the fields with progress 1, so paramTweener reports finished
    // and render skips the morph until setParameters starts one.
    paramArray = storedValues();
    paramTweener.target = &paramArray;
    paramTweener.from = paramArray;
    paramTweener.to = paramArray;
    paramTweener.progress = 1.0f;
    paramTweener.speed = 0.0001f;

    int band = Wavetables::band(frequency1);
    sawTable = Wavetables::sawTable(band);
    squareTable = Wavetables::squareTable(band);

    glissTweener.target = &glissFactor;
    glissTweener.from = 1.0f;
    glissTweener.to = 1.0f;
    glissTweener.progress = 1.0f;
    glissTweener.speed = glissSpeed;

    // Each voice wanders at its own pace.
    float u = Random::instance().nextFloat();
    waverTweener.target = &waverFactor;
    waverTweener.from = 1.0f;
    waverTweener.to = 1.0f;
    waverTweener.progress = 1.0f;
    waverTweener.speed = u * 0.0001f + 0.000005f;
}

void SimpleSynth::store(int index, float v, bool raw)
{
    switch (index)
    {
    case 0: waveAmount = v; break;
    // Maps 0..1 onto 0..1 with a slow start: v 0.5 gives 0.25 / 5 + 0.25 = 0.3, and v 1 gives 0.5
    // + 0.5 = 1.
    case 1: filterCutoff = raw ? v : 0.5f * v / (9.0f - 8.0f * v) + 0.5f * v; break;
    case 2: filterRes = v; break;
    case 3: filterAttackCurve = v > 0.5f; break;
    case 4: filterReleaseCurve = v > 0.5f; break;
    case 5: filterAttackTime = v; break;
    case 6: filterReleaseTime = v; break;
    case 7: filterEnvAmount = v; break;
    case 8: attackCurve = v > 0.5f; break;
    case 9: releaseCurve = v > 0.5f; break;
    case 10: attackTime = v; break;
    case 11: releaseTime = v; break;
    // Gives 0.05 to 1, so blockTimes' total of twice this runs from 0.1 to 2 seconds.
    case 12: noteLength = raw ? v : 0.95f * v + 0.05f; break;
    case 13: distGain = raw ? v : 3.0f * v + 1.0f; break;
    case 14: octave = raw ? v : octaveFor(v); break;
    case 15: detunedSawAmount = v; break;
    case 16: level = v; break;
    // Glides the pitch factor toward 0.5, an octave down, or back to 1, starting from its current
    // value.
    case 17: glide(glissTweener, v > 0.5f ? 0.5f : 1.0f); break;
    case 18:
        waver = v >= 0.5f;
        if (waver)
        {
            glide(waverTweener, 1.0f + (Random::instance().nextFloat() * 0.066f - 0.033f));
        }
        else
        {
            glide(waverTweener, 1.0f);
            if (!playing)
            {
                waverFactor = 1.0f;
                waverTweener.progress = 1.0f;
            }
        }
        break;
    default: break;
    }
}

void SimpleSynth::setParameter(const std::wstring& name, float value, bool raw)
{
    for (int i = 0; i < 19; ++i)
    {
        if (name == parameterNames[i])
        {
            store(i, value, raw);
            return;
        }
    }
}

float SimpleSynth::getParameter(int index)
{
    // Index 17 reports the current glide factor (1, 0.5 or in between), not the stored switch;
    // index 18 falls through to 0 below.
    if (index == 17)
        return glissFactor;
    if (index < 0 || index > 16)
        return 0.0f;
    // Indices 0 to 16 are read through the storage order: index 15 is found at slot 1, and index 1
    // at slot 2.
    ParamArray values = storedValues();
    for (int s = 0; s < 17; ++s)
        if (storageToParameter[s] == index)
            return values[s];
    return 0.0f;
}

std::wstring SimpleSynth::parameterName(int index)
{
    if (index < 0 || index > 18)
        return std::wstring();
    return parameterNames[index];
}

// Slots follow storageToParameter, with detunedSawAmount moved to slot 1; booleans become 0 or 1,
// and the other slots hold the mapped field values.
SimpleSynth::ParamArray SimpleSynth::storedValues() const
{
    ParamArray a;
    a[0] = waveAmount;
    a[1] = detunedSawAmount;
    a[2] = filterCutoff;
    a[3] = filterRes;
    a[4] = filterAttackCurve ? 1.0f : 0.0f;
    a[5] = filterReleaseCurve ? 1.0f : 0.0f;
    a[6] = filterAttackTime;
    a[7] = filterReleaseTime;
    a[8] = filterEnvAmount;
    a[9] = attackCurve ? 1.0f : 0.0f;
    a[10] = releaseCurve ? 1.0f : 0.0f;
    a[11] = attackTime;
    a[12] = releaseTime;
    a[13] = noteLength;
    a[14] = distGain;
    a[15] = octave;
    a[16] = level;
    return a;
}

void SimpleSynth::setParameters(const std::map<std::wstring, float>& values, float rate)
{
    if (rate <= 0.0f || !playing)
    {
        for (const auto& entry : values)
            setParameter(entry.first, entry.second, false);
        return;
    }
    paramArray = storedValues();
    ParamArray end;
    // glissDown and waver have no slot, so a morph leaves them as they are.
    for (int s = 0; s < 17; ++s)
    {
        auto it = values.find(parameterNames[storageToParameter[s]]);
        end[s] = it == values.end() ? 0.0f : it->second;
    }
    paramTweener.from = paramArray;
    paramTweener.to = end;
    paramTweener.speed = rate / 44100.0f;
    paramTweener.progress = 0.0f;
}

void SimpleSynth::applyMorphValues()
{
    // The morph moves through the same mapping a caller's values take.
    for (int s = 0; s < 17; ++s)
        store(storageToParameter[s], paramArray[s], false);
}

void SimpleSynth::noteOn(float frequency, int sampleOffset, float noteVelocity)
{
    // Octave scales the incoming pitch, so octave 2 turns 220 Hz into 440 Hz; the second
    // oscillator sits 0.1% lower, at 439.56 Hz for 440.
    frequency1 = octave * frequency;
    frequency2 = frequency1 * 0.999f;
    glissFactor = glissTweener.to;
    glissTweener.progress = 1.0f;
    int band = Wavetables::band(frequency1);
    sawTable = Wavetables::sawTable(band);
    squareTable = Wavetables::squareTable(band);
    velocity = noteVelocity;
    // envTime restarts at 0, and inStartOffset makes render skip sampleOffset frames before the
    // note sounds.
    waitingForOffset = true;
    offsetCountdown = sampleOffset;
    envTime = 0.0f;
    playing = true;
}

// Times are in seconds within a note of 2 * noteLength. With noteLength 0.5, attackTime 0.25 and
// releaseTime 0.5, total is 1, attack is 0.24975, release is 0.5 * 0.75025 = 0.375125, and the
// release starts at 0.624875. The filter times follow the same pattern.
SimpleSynth::BlockTimes SimpleSynth::blockTimes() const
{
    BlockTimes t;
    t.total = 2.0f * noteLength;
    t.attack = attackTime * t.total * 0.999f;
    t.release = releaseTime * (t.total - t.attack);
    t.releaseStart = t.total - t.release;
    t.filterAttack = filterAttackTime * t.total * 0.999f;
    t.filterRelease = filterReleaseTime * (t.total - t.filterAttack);
    t.filterReleaseStart = t.total - t.filterRelease;
    return t;
}

inline void SimpleSynth::frameSignal(const BlockTimes& t, float& s, float& a, float& cutoff)
{
    using EnvelopeCurve::curve;
    // Three phases: a curved rise over the attack, a hold at 1, then a curved fall that reaches 0
    // at total. The curve flags pick the shape of each phase.
    if (envTime < t.attack)
        a = curve(envTime / t.attack, attackCurve ? EnvelopeCurve::slowStart : EnvelopeCurve::fastStart);
    else if (envTime <= t.releaseStart)
        a = 1.0f;
    else
        a = 1.0f - curve((envTime - t.releaseStart) / t.release,
                         releaseCurve ? EnvelopeCurve::fastStart : EnvelopeCurve::slowStart);

    float e;
    if (envTime < t.filterAttack)
        e = filterEnvAmount * curve(envTime / t.filterAttack,
                                    filterAttackCurve ? EnvelopeCurve::slowStart : EnvelopeCurve::fastStart);
    else if (envTime <= t.filterReleaseStart)
        e = filterEnvAmount;
    else
        e = filterEnvAmount * (1.0f - curve((envTime - t.filterReleaseStart) / t.filterRelease,
                                            filterReleaseCurve ? EnvelopeCurve::fastStart
                                                               : EnvelopeCurve::slowStart));

    s = (1.0f - waveAmount) * Wavetables::read(sawTable, phase1) + waveAmount * Wavetables::read(squareTable, phase1);
    if (detunedSawAmount > 0.0f)
        s += detunedSawAmount * Wavetables::read(sawTable, phase2);

    if (!glissTweener.finished())
        glissTweener.Tweener<float>::update(1.0f);
    if (!waverTweener.finished())
    {
        waverTweener.Tweener<float>::update(1.0f);
        // When a waver glide ends while waver is still on, a new target within 5% of 1 is drawn,
        // so the drift keeps moving.
        if (waverTweener.finished() && waver)
            glide(waverTweener, 1.0f + (Random::instance().nextFloat() * 0.1f - 0.05f));
    }

    // The increments change only with a glide or a new note: recompute
    // them (the same expression) only then.
    if (frequency1 != incFrequency1 || frequency2 != incFrequency2 || glissFactor != incGliss
        || waverFactor != incWaver)
    {
        incFrequency1 = frequency1;
        incFrequency2 = frequency2;
        incGliss = glissFactor;
        incWaver = waverFactor;
        // Increments are table positions per frame for the 1024-entry table: 440 Hz with both
        // factors at 1 gives 1024 * 440 / 44100, about 10.22. The waver moves only the first
        // oscillator.
        increment1 = 1024.0f * frequency1 * glissFactor * waverFactor / 44100.0f;
        increment2 = 1024.0f * frequency2 * glissFactor / 44100.0f;
    }
    phase1 += increment1;
    phase2 += increment2;
    if (phase1 > 1024.0f)
        phase1 -= 1024.0f;
    if (phase2 > 1024.0f)
        phase2 -= 1024.0f;

    // base spans 0 to 10975 Hz. A positive envelope moves the cutoff toward 11025 and a negative
    // one toward 0, and 50 is added: cutoff 0.5 with e 0.01 gives 5487.5 + 55.375 + 50 = 5592.875
    // Hz.
    float base = filterCutoff * 10975.0f;
    cutoff = e >= 0.0f ? base + e * (11025.0f - base) + 50.0f : base + e * base + 50.0f;
}

inline float SimpleSynth::filterFrame(float s, float a, float cutoff)
{
    filter.set(cutoff, filterRes);
    float y = filter.process(s);
    return SynthTanh::tanh(distGain * y) * a * level * 0.25f * velocity;
}

inline bool SimpleSynth::startFrame(const BlockTimes& t)
{
    // Time advances before the frame is used, so the first frame sounds one frame in. Once past
    // total the voice stops, and the rest of the block is left untouched.
    envTime += frameTime;
    if (envTime > t.total)
    {
        playing = false;
        return false;
    }
    return true;
}

bool SimpleSynth::inStartOffset()
{
    if (!waitingForOffset)
        return false;
    // With a countdown of 3, frames 0 to 2 return true and frame 3 plays. If the block ends first,
    // the remaining countdown carries into the next render.
    if (offsetCountdown > 0)
    {
        --offsetCountdown;
        return true;
    }
    waitingForOffset = false;
    return false;
}

void SimpleSynth::render(float* buffer, int frames)
{
    if (!playing)
        return;
    // Times are taken once per block, so a morph of noteLength or the envelope times takes effect
    // from the next block.
    const BlockTimes t = blockTimes();
    for (int f = 0; f < frames; ++f)
    {
        if (inStartOffset())
            continue;
        if (!startFrame(t))
            break;
        if (!paramTweener.finished())
        {
            paramTweener.SmoothstepTweener<ParamArray>::update(1.0f);
            applyMorphValues();
        }
        float s, a, cutoff;
        frameSignal(t, s, a, cutoff);
        float v = filterFrame(s, a, cutoff);
        // The buffer is interleaved stereo and needs room for 2 * frames floats; the mono voice is
        // added to both channels.
        buffer[2 * f] += v;
        buffer[2 * f + 1] += v;
    }
}

bool SimpleSynth::canRenderGrouped() const
{
    // A morph changes the output stage's parameters mid-block, a wavering
    // voice draws random numbers, a glide moves the pitch every frame and a
    // start offset delays the note: all keep to the plain render.
    return paramTweener.finished() && waverTweener.finished() && !waver && glissTweener.finished() &&
           (!waitingForOffset || offsetCountdown == 0);
}

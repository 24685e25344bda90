/*
 * Turns main-thread game calls into music rendered on the audio thread. The calls draw notes and
 * scales under a lock and post them as commands on a lock-free queue, while pad levels and claps
 * travel as counted atomics. At the start of each render the audio thread drains the queue,
 * compares the counters with what it last applied, and updates the voices. Each block is then
 * summed from the voices, passed through two grain-delay sends, the delay, the bit crusher and the
 * resonators, and finally doubled and clamped.
 */
#include "src/synth/OssmereSounder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Zolkit/Random.h"
#include "Zolkit/sound/DenormalGuard.h"
#include "Zolkit/sound/StereoChunks.h"

namespace
{
// Instrument presets: raw values in SimpleSynth parameter order.
struct Preset
{
    int count;
    float values[17];
};

// Entry i is instrument i. Its count says how many leading values are loaded, so the seventeenth
// value of a 16-count preset is not used.
const Preset presets[OssmereSounder::numInstruments] = {
    {16, {0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.03070175f, 0.8421053f, 0.4636364f, 0.0f, 1.0f, 0.0f, 0.7719298f,
          0.1628713f, 1.044554f, 2.0f, 0.0f, 1.0f}},
    {17, {1.0f, 0.06203772f, 1.0f, 1.0f, 1.0f, 0.245614f, 0.8430232f, -0.3727273f, 0.0f, 0.0f, 0.02192982f,
          0.86f, 0.2381188f, 2.306931f, 1.0f, 1.0f, 1.0f}},
    {16, {0.0f, 0.1189369f, 0.6337209f, 0.0f, 1.0f, 0.0f, 0.877193f, 0.3090909f, 0.0f, 1.0f, 0.0f, 0.7763158f,
          0.2428218f, 1.0f, 1.0f, 0.0f, 1.0f}},
    {16, {1.0f, 0.0f, 0.7732558f, 0.0f, 1.0f, 0.0f, 1.0f, 0.2909091f, 0.0f, 1.0f, 0.0f, 0.9517544f,
          0.7977722f, 1.0f, 0.5f, 0.0f, 1.0f}},
    {16, {1.0f, 0.0f, 0.8197674f, 1.0f, 0.0f, 0.1842105f, 0.6535088f, 0.5636364f, 0.0f, 0.0f, 0.0f, 0.9780702f,
          0.2334158f, 1.0f, 2.0f, 0.0f, 1.0f}},
    {17, {0.0f, 0.0f, 0.4709302f, 0.0f, 1.0f, 0.0f, 1.0f, 0.1818182f, 0.0f, 0.0f, 0.0f, 0.5f,
          0.1534653f, 2.039604f, 1.0f, 0.0f, 1.5f}},
    {16, {0.0f, 0.0f, 0.7848837f, 0.0f, 1.0f, 0.0f, 1.0f, 0.2181818f, 0.0f, 0.0f, 0.0f, 1.0f,
          0.1487624f, 1.995049f, 2.0f, 1.0f, 1.0f}},
    {17, {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.2181818f, 0.0f, 1.0f, 0.0f, 1.0f,
          0.05f, 4.0f, 2.0f, 0.0f, 1.5f}},
};

// Puts the call count in the high 32 bits and the level's float bits in the low 32. One atomic
// load then gives the audio thread a level and count that belong together.
uint64_t packLevel(uint32_t calls, float level)
{
    uint32_t bits;
    std::memcpy(&bits, &level, sizeof bits);
    return (static_cast<uint64_t>(calls) << 32) | bits;
}

// Recovers the level from the low 32 bits; the count is read separately, by shifting.
float unpackLevel(uint64_t packed)
{
    uint32_t bits = static_cast<uint32_t>(packed & 0xffffffffu);
    float level;
    std::memcpy(&level, &bits, sizeof level);
    return level;
}

// The four pads sound every second note upwards from a random low note.
void padNotes(const std::vector<float>& notes, float out[4])
{
    int n = static_cast<int>(notes.size());
    int j = Random::instance().nextInt(n / 4);
    for (int k = 0; k < 4; ++k)
    {
        // Wrapping keeps short lists in range. With five notes and a start of 0, the pads take
        // notes 0, 2 and 4, then 6 mod 5 = 1. An empty list gives every pad 440 Hz.
        j = n > 0 ? j % n : 0;
        out[k] = n > 0 ? notes[j] : 440.0f;
        j += 2;
    }
}
}

static_assert(std::atomic<uint64_t>::is_always_lock_free, "pad levels must cross without a lock");
static_assert(std::atomic<uint32_t>::is_always_lock_free, "claps must cross without a lock");

// The sends here and the grain delays' gain buffers are sized for maxBlockFrames, the largest
// chunk that render passes on, so rendering never allocates.
OssmereSounder::OssmereSounder()
    : sendA(2 * maxBlockFrames, 0.0f), sendB(2 * maxBlockFrames, 0.0f)
{
    numInputChannels = 0;
    numOutputChannels = 2;
    sampleRate = 44100.0;
    // Pad requests start at count 0, which matches appliedPadCalls, so no level is applied until
    // the first setPadLevel.
    for (int k = 0; k < 4; ++k)
        padRequests[k].store(0);

    scaleTable.setNames({L"Locrian", L"Major", L"Chinese", L"Lydian", L"MelodicMinorAsc", L"Mixolydian",
                         L"MelodicMinorDesc", L"Phrygian", L"PentatonicMinor", L"PentatonicMajor",
                         L"NaturalMinor"});
    int octaves = 2 + Random::instance().nextInt(2);
    int root = 36 + Random::instance().nextInt(24);
    // The starting scale is drawn the same way as in newScale, and its name goes into scaleName so
    // that the first newScale picks a different one.
    scaleTable.fillNotes(notes, root, octaves, scaleName);

    for (int i = 0; i < numInstruments; ++i)
        instruments[i].loadParameters(presets[i].count, presets[i].values);

    float padFrequencies[4];
    padNotes(notes, padFrequencies);
    // Pads jump to their first notes; later scale changes make them glide instead.
    for (int k = 0; k < 4; ++k)
        pads[k].setFrequency(padFrequencies[k], true);

    for (DroneVoice& drone : drones)
        drone.setGain(2.0f);
    // Only the first drone is switched on, and renderBlock skips inactive drones.
    drones[0].setActive(true);

    delay.setDelayTime(0.66f);
    delay.setDrive(0.66f);
    delay.setMix(0.33f);

    grainDelayA.setDensity(0.66f);
    grainDelayA.setGrainLength(2.0f);
    grainDelayA.setSpeed(0.5f);
    grainDelayA.allocateGainBuffer(maxBlockFrames);
    grainDelayB.setDensity(1.0f);
    grainDelayB.setGrainLength(2.0f);
    grainDelayB.setSpeed(2.0f);
    grainDelayB.allocateGainBuffer(maxBlockFrames);

    bitCrusher.setBits(4.0f);
    bitCrusher.setRate(0.1f);
    bitCrusher.setMix(0.0f, false);

    resonators.setMix(0.33f);
    resonators.setLevel(0.025f);
}

void OssmereSounder::addSound(std::shared_ptr<SoundFileLoader>)
{
    // Nothing to play from files; the loader goes when the argument does.
}

// ---- main thread ---------------------------------------------------------

int OssmereSounder::playWinNote(float position)
{
    return playNote(winInstrument, position);
}

int OssmereSounder::playEventNote(float position)
{
    return playNote(eventInstrument, position);
}

int OssmereSounder::playNote(int instrument, float position)
{
    // The lock keeps main-thread calls from overlapping while they use the note list, the scale
    // table and the random draws; render never takes it.
    lock.lock();
    int n = static_cast<int>(notes.size());
    // Positions from 0 to 1 map onto the list. With 14 notes, 1.0 gives 13.99, which is note 13,
    // and 0.5 gives 6.995, which is note 6. Truncation goes toward zero, so positions just below
    // zero, down to about -1/n, still give note 0.
    float scaled = (static_cast<float>(n) - 0.01f) * position;
    int i;
    if (std::isnan(scaled))
        i = n; // no note for a position that is not a number
    else if (scaled >= 2147483520.0f)
        i = 2147483520; // beyond any list; keeps the truncation defined
    else if (scaled <= -2147483520.0f)
        i = -1;
    else
        i = static_cast<int>(scaled);
    // A negative index picks a random note. An index at or past the end posts nothing, but it is
    // still returned.
    if (i < 0)
        i = Random::instance().nextInt(n);
    if (i < n)
    {
        Command c;
        c.type = Command::Note;
        c.instrument = instrument;
        c.noteFrequency = notes[i];
        commands.push(c); // full (no render draining it): the note is dropped
    }
    lock.unlock();
    return i;
}

void OssmereSounder::newScale()
{
    lock.lock();
    std::wstring drawn;
    // Redraws until the scale name differs from the current one, unless the table cannot offer
    // another, in which case the loop ends.
    do
    {
        notes.clear();
        int octaves = 2 + Random::instance().nextInt(2);
        int root = 36 + Random::instance().nextInt(24);
        drawn.clear();
        scaleTable.fillNotes(notes, root, octaves, drawn);
    } while (drawn == scaleName && scaleTable.canPickOtherThan(scaleName));
    scaleName = drawn;

    Command c;
    c.type = Command::Scale;
    int n = static_cast<int>(notes.size());
    // Each drone draws its note on its own, so two drones may share a note.
    for (int d = 0; d < 4; ++d)
        c.droneFrequencies[d] = notes[Random::instance().nextInt(n)];
    for (int i = 0; i < std::min(n, 8); ++i)
        c.resonatorFrequencies[i] = notes[i];
    // Short lists fill the remaining resonators with octaves of the first notes. With six notes,
    // resonators 6 and 7 get twice notes 0 and 1.
    for (int i = n; i < 8; ++i)
        c.resonatorFrequencies[i] = 2.0f * notes[i % n];
    padNotes(notes, c.padFrequencies);
    // If the queue is full, the whole retune is dropped and the audio thread keeps the previous
    // notes, while the main thread's list has already changed.
    commands.push(c);
    lock.unlock();
}

void OssmereSounder::playClap()
{
    // Only the count matters. The audio thread triggers once whenever the count has changed, so
    // several claps between two blocks give one clap.
    clapRequests.fetch_add(1, std::memory_order_release);
}

void OssmereSounder::setPadLevel(int pad, float level)
{
    if (pad < 0 || pad > 3)
        return;
    // The count is bumped with a plain load and a plain store, which holds only while one thread
    // calls this. Every call changes the count, so even an unchanged level is applied again.
    uint64_t previous = padRequests[pad].load(std::memory_order_relaxed);
    uint32_t calls = static_cast<uint32_t>(previous >> 32) + 1;
    padRequests[pad].store(packLevel(calls, level), std::memory_order_release);
}

// ---- audio thread --------------------------------------------------------

void OssmereSounder::retune(const Command& scale, bool immediate)
{
    // Scale commands arrive with immediate false, so the pads glide to their new notes.
    for (int d = 0; d < 4; ++d)
        drones[d].setFrequency(scale.droneFrequencies[d]);
    for (int i = 0; i < 8; ++i)
        resonators.setFrequency(i, scale.resonatorFrequencies[i]);
    for (int k = 0; k < 4; ++k)
        pads[k].setFrequency(scale.padFrequencies[k], immediate);
}

void OssmereSounder::applyGameCalls()
{
    Command c;
    // Commands are applied in the order they were posted, all before any sound of this block.
    while (commands.pop(c))
    {
        if (c.type == Command::Scale)
        {
            retune(c, false);
        }
        else if (SimpleSynth* voice = instruments[c.instrument].firstIdleVoice())
        {
            voice->noteOn(c.noteFrequency, 0, 1.0f);
        }
        // All sixteen voices busy: the note is dropped.
    }
    for (int k = 0; k < 4; ++k)
    {
        uint64_t request = padRequests[k].load(std::memory_order_acquire);
        uint32_t calls = static_cast<uint32_t>(request >> 32);
        // A changed count means at least one new call; only the latest level is applied.
        if (calls != appliedPadCalls[k])
        {
            appliedPadCalls[k] = calls;
            pads[k].setLevel(unpackLevel(request));
        }
    }
    uint32_t claps = clapRequests.load(std::memory_order_acquire);
    if (claps != appliedClaps)
    {
        appliedClaps = claps;
        clap.trigger(true, 0, false);
    }
}

void OssmereSounder::render(const float*, float* output, int frames)
{
    DenormalGuard guard;
    // Game calls are applied once per render, before the split into chunks, so every chunk of one
    // call hears them.
    applyGameCalls();
    forEachStereoChunk(output, frames, maxBlockFrames, [this](float* block, int n) { renderBlock(block, n); });
}

void OssmereSounder::renderBlock(float* out, int frames)
{
    const int samples = 2 * frames;
    // Every voice adds into the block, so the block starts at zero.
    std::fill(out, out + samples, 0.0f);

    for (DroneVoice& drone : drones)
        if (drone.isActive())
            drone.render(out, frames);
    for (auto& instrument : instruments)
        voiceLanes.render(instrument.voices, PolyphonicSynth<SimpleSynth>::numVoices, out, frames);
    for (PadVoice& pad : pads)
        pad.render(out, frames);
    kicks.render(out, frames);
    // Clap and hat are rendered only while playing, because HatSynth's render does not check that
    // flag itself.
    if (clap.playing)
        clap.render(out, frames);
    if (hat.playing)
        hat.render(out, frames);

    float* a = sendA.data();
    float* b = sendB.data();
    // Each send is the mix so far scaled by sendLevel. The mix is copied twice because each grain
    // delay works in place.
    const float level = sendLevel;
    for (int j = 0; j < samples; ++j)
    {
        float s = out[j] * level;
        a[j] = s;
        b[j] = s;
    }
    grainDelayA.process(a, frames);
    grainDelayB.process(b, frames);
    for (int j = 0; j < samples; ++j)
        out[j] = (out[j] + 2.0f * a[j]) + b[j];

    // The delay, the crusher and the resonators then run in series on the full mix.
    delay.process(out, frames);
    bitCrusher.process(out, frames);
    resonators.process(out, frames);

    // The last step doubles the mix, which at full load goes well beyond the
    // device's -1..1: the result is clamped there, and nothing below full
    // scale changes.
    for (int j = 0; j < samples; ++j)
    {
        const float v = out[j] * 2.0f;
        // For example, 0.3 becomes 0.6 and 0.6 becomes 1.0.
        out[j] = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
    }
}

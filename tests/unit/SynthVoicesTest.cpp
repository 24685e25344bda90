// The synth voices rendered offline: parameters, envelopes and lengths as the
// float arithmetic gives them, wavetable reads, pads, percussion, drones.

#include <gtest/gtest.h>

#include "support/NoteFrames.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Zolkit/Tweener.h"
#include "src/synth/ClapSynth.h"
#include "src/synth/DroneVoice.h"
#include "src/synth/HatSynth.h"
#include "src/synth/KickSynth2.h"
#include "src/synth/PadVoice.h"
#include "src/synth/PolyphonicSynth.h"
#include "src/synth/SimpleSynth.h"
#include "src/synth/TobranArray.h"
#include "src/synth/VoiceLanes.h"
#include "src/synth/Wavetables.h"
#include "support/LogCapture.h"
#include "support/ScopedRandomCounter.h"

namespace
{

// Renders one frame at a time and counts the frames rendered while playing.
template <typename Voice>
int soundingFrames(Voice& voice, int limit)
{
    // render mixes into the frame (the grouped test relies on that), so the frame is cleared
    // before each call to keep it from building up.
    float frame[2];
    int n = 0;
    while (voice.playing && n < limit)
    {
        frame[0] = frame[1] = 0.0f;
        voice.render(frame, 1);
        // The frame in which the voice stops is not counted. The limit stops a voice that never
        // ends.
        if (voice.playing)
            ++n;
    }
    return n;
}

std::vector<float> renderVoice(SimpleSynth& voice, int frames)
{
    // Interleaved stereo, zeroed first because render adds into the buffer.
    std::vector<float> out(2 * frames, 0.0f);
    voice.render(out.data(), frames);
    return out;
}
}

TEST(Wavetables, BandsFollowTheFrequency)
{
    // Each pair sits on either side of a band edge: 440 Hz is still band 0, and by 1541 Hz the top
    // band, 6, is reached.
    EXPECT_EQ(Wavetables::band(440.0f), 0);
    EXPECT_EQ(Wavetables::band(441.0f), 1);
    EXPECT_EQ(Wavetables::band(1540.0f), 5);
    EXPECT_EQ(Wavetables::band(1541.0f), 6);
}

TEST(Wavetables, TopBandsHoldOnlyTheirFewHarmonics)
{
    const float* saw6 = Wavetables::sawTable(6);    // the fundamental alone
    const float* square6 = Wavetables::squareTable(6); // harmonics 1 and 3
    // Every table is one cycle of 1024 entries at amplitude 0.5; every 37th entry is checked.
    for (int j = 0; j < 1024; j += 37)
    {
        double x = 2.0 * 3.141592653589793 * j / 1024.0;
        EXPECT_NEAR(saw6[j], 0.5 * std::sin(x), 1e-6);
        EXPECT_NEAR(square6[j], 0.5 * std::sin(x) + 0.5 * std::sin(3 * x) / 3, 1e-6);
    }
    // Band 0 of the saw is close to a ramp from 0.5 pi / 2 down: at a quarter
    // cycle the sum of sin(i pi / 2) / i tends to pi / 4.
    EXPECT_NEAR(Wavetables::sawTable(0)[256], 0.5 * 3.14159265 / 4, 0.01);
}

TEST(Wavetables, APhaseOfExactly1024ReadsTheFirstEntry)
{
    // The last square table ends the whole set: reading index 1024 of it
    // would run past the allocation.
    const float* last = Wavetables::squareTable(6);
    // A phase of exactly 1024.0 wraps to entry 0. A phase of 1023.5 interpolates halfway between
    // the last entry and the first.
    EXPECT_EQ(Wavetables::read(last, 1024.0f), last[0]);
    EXPECT_FLOAT_EQ(Wavetables::read(last, 1023.5f), 0.5f * last[1023] + 0.5f * last[0]);
}

TEST(SimpleSynth, ParameterMappingsRawAndNot)
{
    SimpleSynth voice;
    // Non-raw values go through a mapping: noteLength 0.5 becomes 0.525, distGain 0.5 becomes 2.5,
    // filterCutoff 0.5 becomes 0.3, octave 0 to 4 becomes 4, 2, 1, 0.5 and 0.25, and attackCurve
    // 0.5 becomes 0. Raw noteLength and octave are stored as given, yet a raw attackCurve of 0.7
    // reads back as 1.0.
    struct Case { const wchar_t* name; int index; float value; bool raw; float stored; };
    const Case cases[] = {
        {L"noteLength", 12, 0.5f, false, 0.525f},
        {L"noteLength", 12, 0.5f, true, 0.5f},
        {L"distGain", 13, 0.5f, false, 2.5f},
        {L"filterCutoff", 1, 0.5f, false, 0.5f * 0.5f / 5.0f + 0.25f},
        {L"octave", 14, 0.0f, false, 4.0f},
        {L"octave", 14, 1.0f, false, 2.0f},
        {L"octave", 14, 2.0f, false, 1.0f},
        {L"octave", 14, 3.0f, false, 0.5f},
        {L"octave", 14, 4.0f, false, 0.25f},
        {L"octave", 14, 0.5f, true, 0.5f},
        {L"attackCurve", 8, 0.7f, true, 1.0f},
        {L"attackCurve", 8, 0.5f, false, 0.0f},
        {L"level", 16, 1.5f, false, 1.5f},
    };
    for (const Case& c : cases)
    {
        voice.setParameter(c.name, c.value, c.raw);
        EXPECT_FLOAT_EQ(voice.getParameter(c.index), c.stored) << c.index << " raw " << c.raw;
    }
    // A name in the wrong case changes nothing, so level keeps the 1.5 from the last case.
    voice.setParameter(L"Level", 0.0f, true); // names are case-sensitive
    EXPECT_FLOAT_EQ(voice.getParameter(16), 1.5f);
    // Waver reads back 0 at index 18 even after being set to 1. Index 17, named glissDown, holds
    // the glide factor, which starts at 1.
    voice.setParameter(L"waver", 1.0f, false);
    EXPECT_EQ(voice.getParameter(18), 0.0f);
    EXPECT_EQ(voice.getParameter(17), 1.0f); // glissFactor
    EXPECT_EQ(voice.numParameters(), 18);
    EXPECT_EQ(voice.parameterName(18), L"waver");
    EXPECT_EQ(voice.parameterName(17), L"glissDown");
    EXPECT_EQ(voice.parameterName(19), L"");
}

TEST(SimpleSynth, NoteLengthsFollowTheFloatAccumulation)
{
    struct Case { float value; bool raw; float stored; };
    // Each case's stored note length, with the non-raw 0.5 stored as 0.525, must match
    // framesFromAccumulation exactly, frame for frame.
    for (const Case& c : {Case{0.5f, false, 0.525f}, Case{0.5f, true, 0.5f}, Case{0.2381188f, true, 0.2381188f}})
    {
        SimpleSynth voice;
        voice.setParameter(L"noteLength", c.value, c.raw);
        voice.noteOn(220.0f, 0, 1.0f);
        EXPECT_EQ(soundingFrames(voice, 200000), framesFromAccumulation(c.stored)) << c.stored;
        EXPECT_FALSE(voice.playing);
    }
    // About 1.05 s and 1.0 s; the single-precision sum lags the true time,
    // so the notes run a few frames longer than 1.05 x 44100 and 44100.
    EXPECT_NEAR(framesFromAccumulation(0.525f), 46305, 50);
    EXPECT_NEAR(framesFromAccumulation(0.5f), 44100, 50);
}

TEST(SimpleSynth, NoteStartsAtItsOffsetAndEnvelopesShapeIt)
{
    SimpleSynth voice;
    voice.setParameter(L"attackTime", 0.1f, true);
    // With an offset of 100, the first 100 frames of the block stay silent.
    voice.noteOn(220.0f, 100, 1.0f);
    std::vector<float> out = renderVoice(voice, 4096);
    for (int f = 0; f < 100; ++f)
        ASSERT_EQ(out[2 * f], 0.0f) << f;
    float early = 0.0f, later = 0.0f;
    for (int f = 100; f < 400; ++f)
        early = std::max(early, std::fabs(out[2 * f]));
    for (int f = 3000; f < 4096; ++f)
        later = std::max(later, std::fabs(out[2 * f]));
    EXPECT_GT(later, early); // still rising through the attack
    // Both channels carry the same sample in every frame.
    for (int f = 0; f < 4096; ++f)
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
}

TEST(SimpleSynth, OctaveScalesThePitch)
{
    struct Case { float octave; bool raw; float frequency; };
    // The frequency is the note times the octave factor. Raw 1 gives 300 Hz; non-raw 1 maps to 2,
    // giving 600; non-raw 0 maps to 4, giving 1200; raw 0.5 gives 150.
    for (const Case& c : {Case{1.0f, true, 300.0f}, Case{1.0f, false, 600.0f}, Case{0.0f, false, 1200.0f},
                          Case{0.5f, true, 150.0f}})
    {
        SimpleSynth voice;
        voice.setParameter(L"octave", c.octave, c.raw);
        voice.noteOn(300.0f, 0, 1.0f);
        EXPECT_FLOAT_EQ(voice.getFrequency(), c.frequency);
    }
}

TEST(SimpleSynth, GlissDownHalvesThePitchOver50000Frames)
{
    SimpleSynth voice;
    voice.setParameter(L"noteLength", 2.0f, true);
    voice.noteOn(220.0f, 0, 1.0f);
    // glissDown is set after noteOn. The factor at index 17 moves from 1 to 0.5, reading about
    // 0.75 after 25000 frames and exactly 0.5 after 50100.
    voice.setParameter(L"glissDown", 1.0f, true);
    renderVoice(voice, 25000);
    EXPECT_NEAR(voice.getParameter(17), 0.75f, 0.001f);
    renderVoice(voice, 25100);
    EXPECT_EQ(voice.getParameter(17), 0.5f);
    // noteOn does not reset the factor.
    voice.noteOn(220.0f, 0, 1.0f); // the next note starts at the lowered pitch
    EXPECT_EQ(voice.getParameter(17), 0.5f);
}

TEST(SimpleSynth, MorphMovesParametersOverOneOverRateSeconds)
{
    SimpleSynth voice;
    voice.setParameter(L"level", 0.0f, true);
    voice.setParameter(L"noteLength", 2.0f, true);
    voice.noteOn(220.0f, 0, 1.0f);
    std::map<std::wstring, float> target{{L"level", 1.0f}, {L"noteLength", 2.0f}};
    voice.setParameters(target, 10.0f); // 0.1 s = 4410 frames
    // 2205 frames is half of the 4410, where smoothstep gives exactly half the distance. After
    // 4505 frames in all, the target is held exactly.
    renderVoice(voice, 2205);
    EXPECT_NEAR(voice.getParameter(16), 0.5f, 0.01f); // smoothstep midpoint
    renderVoice(voice, 2300);
    EXPECT_EQ(voice.getParameter(16), 1.0f);
    // Not playing: applied at once, through the mapping.
    SimpleSynth idle;
    // A non-raw distGain of 1.0 maps to 4.0, just as 0.5 maps to 2.5 above.
    idle.setParameters({{L"distGain", 1.0f}}, 10.0f);
    EXPECT_EQ(idle.getParameter(13), 4.0f);
}

TEST(PolyphonicSynth, LoadsUpTo18ValuesIntoEveryVoice)
{
    auto synth = std::make_unique<PolyphonicSynth<SimpleSynth>>();
    float values[19];
    for (int i = 0; i < 19; ++i)
        values[i] = 0.25f;
    {
        LogCapture log;
        // Nineteen values are more than the synth's 18 parameters: the call logs and loads
        // nothing, so voice 15 keeps its noteLength of 0.5.
        synth->loadParameters(19, values);
        EXPECT_TRUE(log.contains(
            L"PolyphonicSynth: Number of parameters in file is greater than synth's number of parameters."));
        EXPECT_EQ(synth->voices[15].getParameter(12), 0.5f); // untouched default
    }
    // Eighteen values are stored raw into all 16 voices, so octave at index 14 reads back 0.25
    // with no mapping applied.
    synth->loadParameters(18, values);
    for (int v = 0; v < 16; ++v)
    {
        EXPECT_EQ(synth->voices[v].getParameter(12), 0.25f); // raw
        EXPECT_EQ(synth->voices[v].getParameter(14), 0.25f);
    }
}

TEST(PadVoice, SilentAtLevelZeroAndGlidesToItsLevelIn2000Frames)
{
    ScopedRandomCounter counter(12345);
    PadVoice pad;
    pad.setFrequency(220.0f, true);
    std::vector<float> out(2 * 4096, 0.0f);
    pad.render(out.data(), 4096);
    for (float s : out)
        ASSERT_EQ(s, 0.0f);

    pad.setLevel(1.0f);
    // Reproduces the float sum of 0.0005 per frame to count the frames the level glide takes to
    // reach 1. The level must still be below 1 one frame before that and exactly 1 on it.
    int frames = 0;
    float progress = 0.0f;
    while (progress < 1.0f)
    {
        progress += 0.0005f;
        ++frames;
    }
    std::vector<float> few(2 * frames, 0.0f);
    pad.render(few.data(), frames - 1);
    EXPECT_LT(pad.getLevel(), 1.0f);
    pad.render(few.data(), 1);
    EXPECT_EQ(pad.getLevel(), 1.0f);
    EXPECT_NEAR(frames, 2000, 1);
}

TEST(PadVoice, GlidesToANewFrequencyIn10000Frames)
{
    PadVoice pad;
    pad.setFrequency(220.0f, true);
    pad.setFrequency(440.0f, false);
    std::vector<float> out(2 * 10100, 0.0f);
    pad.render(out.data(), 5000);
    // Halfway through the 10000-frame glide, the frequency is about midway between 220 and 440 Hz.
    EXPECT_NEAR(pad.getFrequency(), 330.0f, 0.5f);
    pad.render(out.data(), 5100);
    EXPECT_EQ(pad.getFrequency(), 440.0f);
}

TEST(ClapSynth, AClapLastsAboutEightTenthsOfASecondAndRetriggers)
{
    ScopedRandomCounter counter(777);
    ClapSynth clap;
    clap.trigger(true, 0, false);
    int n = soundingFrames(clap, 100000);
    // A first hit of 413 frames, up to two more of at most as long, then the
    // 33075-frame tail.
    EXPECT_GE(n, 33075 + 413);
    EXPECT_LE(n, 33075 + 3 * 414);
    EXPECT_FALSE(clap.isPlaying());

    // A second clap in the tail starts again at full level.
    clap.trigger(true, 0, false);
    std::vector<float> out(2 * 20000, 0.0f);
    clap.render(out.data(), 20000);
    float tailPeak = 0.0f;
    for (int f = 15000; f < 20000; ++f)
        tailPeak = std::max(tailPeak, std::fabs(out[2 * f]));
    clap.trigger(true, 0, false);
    std::vector<float> again(2 * 2000, 0.0f);
    clap.render(again.data(), 2000);
    float hitPeak = 0.0f;
    for (float s : again)
        hitPeak = std::max(hitPeak, std::fabs(s));
    // A new clap's peak over its first 2000 frames must be more than twice the tail's peak over
    // frames 15000 to 19999.
    EXPECT_GT(hitPeak, 2.0f * tailPeak);
}

TEST(HatAndKick, LengthsFromTheirDecaySteps)
{
    // Mirrors the decay step, leaving uncounted the frame that reaches zero, as soundingFrames
    // does. From 1.0 this gives about 5512 frames, and from 2.0 about 11025.
    auto framesUntilZero = [](float envelope) {
        int n = 0;
        for (;;)
        {
            envelope -= 0.00018140589f;
            if (envelope <= 0.0f)
                return n;
            ++n;
        }
    };
    HatSynth hat;
    hat.trigger(true, 0, true);
    EXPECT_EQ(soundingFrames(hat, 100000), framesUntilZero(1.0f));
    EXPECT_NEAR(framesUntilZero(1.0f), 5512, 1);

    KickSynth2 kick;
    kick.noteOn(100.0f, 0, 1.0f);
    EXPECT_EQ(soundingFrames(kick, 100000), framesUntilZero(2.0f));
    EXPECT_NEAR(framesUntilZero(2.0f), 11025, 1);
    // An unrecognised name still stores its value, at index 5.
    kick.setParameter(L"anything", 0.3f, false);
    EXPECT_EQ(kick.getParameter(5), 0.3f);
    EXPECT_EQ(kick.parameterName(2), L"Amplitude");
}

TEST(DroneVoice, RetunesAtMostOncePerSecondAndStaysSilentAsBuilt)
{
    DroneVoice drone;
    drone.setActive(true);
    std::vector<float> out(2 * 44200, 0.0f);
    drone.render(out.data(), 100);
    // Construction counts as a retune at 440 Hz, so 220 Hz within the first second is ignored.
    // After 44200 frames in all, over a second, the same call takes effect. 330 Hz, asked for
    // during the glide that follows, is ignored. The output stays all zero throughout.
    drone.setFrequency(220.0f); // within a second of the retune at construction
    EXPECT_EQ(drone.getFrequency(), 440.0f);
    drone.render(out.data() + 200, 44100);
    for (float s : out)
        ASSERT_EQ(s, 0.0f);
    drone.setFrequency(220.0f);
    EXPECT_EQ(drone.getFrequency(), 220.0f);
    drone.setFrequency(330.0f); // during the glide
    EXPECT_EQ(drone.getFrequency(), 220.0f);
}

TEST(ArrayTweeners, PlainAndSmoothstepMixElementWise)
{
    typedef TobranArray<float, 17> Array;
    Array value, from, to;
    for (int i = 0; i < 17; ++i)
    {
        from[i] = static_cast<float>(i);
        to[i] = static_cast<float>(i) + 1.0f;
    }
    Tweener<Array> plain;
    plain.target = &value;
    plain.from = from;
    plain.to = to;
    plain.speed = 0.25f;
    // Speed 0.25 times a step of 1.0 gives progress 0.25: 3 + 0.25 * (4 - 3) = 3.25.
    plain.update(1.0f);
    EXPECT_FLOAT_EQ(value[3], 3.25f);

    SmoothstepTweener<Array> smooth;
    smooth.target = &value;
    smooth.from = from;
    smooth.to = to;
    smooth.speed = 0.25f;
    smooth.update(1.0f);
    EXPECT_FLOAT_EQ(value[3], 3.15625f); // 0.25^2 (3 - 0.5)
    // Three more units take the progress past 1, and the value lands exactly on to, element for
    // element.
    smooth.update(3.0f);
    EXPECT_TRUE(value == to);
}

TEST(SimpleSynth, GroupedRenderEqualsRenderingEachVoiceInTurn)
{
    // The engine renders a row of voices several at a time; sample for
    // sample it must be what rendering each voice in voice order gives,
    // whatever the offsets, lengths, morphs, glides and pitch wander, down
    // to the last bit.
    auto makeRow = [] {
        // Both rows are built under the same counter, so any random draws during setup match.
        ScopedRandomCounter counter(600);
        auto row = std::make_unique<PolyphonicSynth<SimpleSynth>>();
        struct Setup { float frequency; int offset; float noteLength; bool waver; bool morph; };
        // Offsets include 4095, 255 and 256; one voice has frequency 0 and stays idle; two waver,
        // one morphs, and voice 6 glisses down.
        const Setup setups[16] = {
            {110.0f, 0, 0.05f, false, false},  {220.0f, 100, 0.2f, false, false},
            {330.0f, 3000, 0.1f, false, false}, {440.0f, 5000, 0.3f, false, false},
            {550.0f, 0, 0.15f, true, false},    {660.0f, 17, 0.2f, false, true},
            {770.0f, 0, 0.07f, false, false},   {880.0f, 255, 0.12f, false, false},
            {990.0f, 256, 0.25f, false, false}, {1100.0f, 0, 0.05f, false, false},
            {1300.0f, 4095, 0.2f, false, false}, {1500.0f, 0, 0.2f, true, false},
            {1700.0f, 900, 0.09f, false, false}, {90.0f, 0, 0.3f, false, false},
            {0.0f, 0, 0.2f, false, false},      {60.0f, 1, 0.2f, false, false},
        };
        for (int v = 0; v < 16; ++v)
        {
            SimpleSynth& voice = row->voices[v];
            const Setup& s = setups[v];
            voice.setParameter(L"noteLength", s.noteLength, true);
            voice.setParameter(L"detunedSawAmount", v % 3 == 0 ? 0.5f : 0.0f, true);
            voice.setParameter(L"filterEnvAmount", v % 2 == 0 ? 0.4f : -0.3f, true);
            if (s.frequency > 0.0f) // one voice stays idle
                voice.noteOn(s.frequency, s.offset, 1.0f);
            if (s.waver)
                voice.setParameter(L"waver", 1.0f, true);
            if (s.morph)
                voice.setParameters({{L"level", 0.5f}, {L"noteLength", 0.3f}}, 20.0f);
            if (v == 6)
                voice.setParameter(L"glissDown", 1.0f, true);
        }
        return row;
    };
    auto grouped = makeRow();
    auto plain = makeRow();
    auto lanes = std::make_unique<VoiceLanes>();
    // Blocks of 1000 and 300 make the block edges fall at different points, so note starts, ends
    // and offsets land in the middle of blocks.
    for (int block : {4096, 1000, 4096, 300, 4096, 4096})
    {
        std::vector<float> a(2 * block, 0.0f), b(2 * block, 0.0f);
        {
            // The same counter value is used on both sides for each block, so both sides make the
            // same random draws.
            ScopedRandomCounter counter(block);
            lanes->render(grouped->voices, 16, a.data(), block);
        }
        {
            ScopedRandomCounter counter(block);
            for (SimpleSynth& voice : plain->voices)
                if (voice.playing)
                    voice.render(b.data(), block);
        }
        // memcmp compares bits, so even a rounding difference in the last place fails.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "block of " << block;
        ASSERT_EQ(grouped->numPlaying(), plain->numPlaying());
        for (int v = 0; v < 16; ++v)
            ASSERT_EQ(grouped->voices[v].getEnvTime(), plain->voices[v].getEnvTime()) << v;
    }
    EXPECT_LT(grouped->numPlaying(), 15); // several notes ended on the way
}

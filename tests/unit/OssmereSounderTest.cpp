// The music engine rendered offline in 4096-frame blocks with a set random
// counter: silence until a game call, finite output under any calls, pads,
// note choice and length, dropped notes, scale changes.

#include <gtest/gtest.h>

#include "support/NoteFrames.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src/synth/OssmereSounder.h"
#include "support/ScopedRandomCounter.h"

namespace
{
// Frames per render call; each block holds 2 * blockFrames interleaved stereo floats, left channel
// at even indices.
const int blockFrames = 4096;

struct Engine
{
    // random is declared before sounder, so the counter is set before the OssmereSounder
    // constructor runs and draws its first scale; swapping the members would change every seeded
    // result.
    explicit Engine(int counter) : random(counter), sounder(std::make_unique<OssmereSounder>()) {}

    // Renders blocks and returns them one after the other.
    std::vector<float> render(int blocks)
    {
        // One buffer for all blocks; block b is written starting at float 2 * blockFrames * b.
        std::vector<float> out(2 * blockFrames * blocks);
        for (int b = 0; b < blocks; ++b)
            sounder->render(nullptr, out.data() + 2 * blockFrames * b, blockFrames);
        return out;
    }

    ScopedRandomCounter random;
    std::unique_ptr<OssmereSounder> sounder;
};

bool allZero(const std::vector<float>& v)
{
    // Exact comparison: any nonzero sample, however small, counts as sound.
    return std::all_of(v.begin(), v.end(), [](float s) { return s == 0.0f; });
}

// Power of the left channel at one frequency (Goertzel).
double powerAt(const std::vector<float>& stereo, float hz)
{
    // Angle per sample at 44100 Hz; for 441 Hz this is 2 pi / 100. The loop runs the Goertzel
    // recurrence s = x + 2cos(w) s1 - s2 over the left channel only.
    const double w = 2.0 * 3.141592653589793 * hz / 44100.0;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < stereo.size(); i += 2)
    {
        double s = stereo[i] + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

}

TEST(OssmereSounder, ExactlySilentBeforeAnyGameCall)
{
    // The seeds include a negative value and one near the int maximum, so silence must not depend
    // on the counter.
    for (int counter : {0, 1000, -5, 2147483000})
    {
        Engine e(counter);
        EXPECT_EQ(e.sounder->numOutputChannels, 2);
        EXPECT_EQ(e.sounder->sampleRate, 44100.0);
        e.sounder->addSound(nullptr); // no sound files: changes nothing
        EXPECT_TRUE(allZero(e.render(12))) << counter;
    }
}

TEST(OssmereSounder, PadsOutsideZeroToThreeAreIgnored)
{
    Engine e(42);
    // Indexes 4, -1 and 1000000 must change nothing; pad 3, the top of the range, then shows that
    // level 1 would have been audible.
    e.sounder->setPadLevel(4, 1.0f);
    e.sounder->setPadLevel(-1, 1.0f);
    e.sounder->setPadLevel(1000000, 1.0f);
    EXPECT_TRUE(allZero(e.render(4)));
    e.sounder->setPadLevel(3, 1.0f);
    EXPECT_FALSE(allZero(e.render(1)));
}

TEST(OssmereSounder, FirstScaleIsOneOfTheElevenAndPadsSitOnEverySecondNote)
{
    const std::vector<std::wstring> eleven{L"Locrian", L"Major", L"Chinese", L"Lydian", L"MelodicMinorAsc",
                                           L"Mixolydian", L"MelodicMinorDesc", L"Phrygian", L"PentatonicMinor",
                                           L"PentatonicMajor", L"NaturalMinor"};
    for (int counter : {3, 99, 5000})
    {
        Engine e(counter);
        const std::vector<float>& notes = e.sounder->getNotes();
        EXPECT_NE(std::find(eleven.begin(), eleven.end(), e.sounder->getScaleName()), eleven.end());
        ASSERT_GE(notes.size(), 11u);
        // A frequency not among the notes gives notes.size().
        auto index = [&](float f) { return std::find(notes.begin(), notes.end(), f) - notes.begin(); };
        long first = index(e.sounder->getPad(0).getFrequency());
        // Pad 0 starts in the first quarter of the scale, and pad k sits 2k notes above it,
        // wrapping at the end. With 11 notes, first is 0 or 1, and pad 3 is at first + 6.
        EXPECT_LT(first, static_cast<long>(notes.size() / 4));
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(index(e.sounder->getPad(k).getFrequency()), (first + 2 * k) % static_cast<long>(notes.size()));
    }
}

TEST(OssmereSounder, APadAtFullLevelDominatesAtItsFrequency)
{
    for (int pad = 0; pad < 4; ++pad)
    {
        // A different seed for each pad, so the test covers several scales.
        Engine e(2024 + pad);
        e.sounder->setPadLevel(pad, 1.0f);
        // These two blocks are discarded while the level is still gliding up.
        e.render(2); // past the level glide
        std::vector<float> out = e.render(8);
        double own = powerAt(out, e.sounder->getPad(pad).getFrequency());
        for (int other = 0; other < 4; ++other)
        {
            if (other == pad)
                continue;
            double theirs = powerAt(out, e.sounder->getPad(other).getFrequency());
            EXPECT_GT(own, 20.0 * theirs) << "pad " << pad << " against " << other;
        }
        // Half a semitone off its pitch the pad is far weaker.
        EXPECT_GT(own, 20.0 * powerAt(out, e.sounder->getPad(pad).getFrequency() * 1.03f));
    }
}

TEST(OssmereSounder, NotePositionsChooseTheNote)
{
    Engine e(77);
    const int n = static_cast<int>(e.sounder->getNotes().size());
    struct Case { float position; int index; bool plays; };
    // The index is int((n - 0.01) * position). With n = 11, 1.0 gives 10.99, so 10; -0.001
    // truncates to 0; 1.5 gives 16, past the last note, so the index is returned but no voice
    // plays.
    const Case cases[] = {
        {0.0f, 0, true},
        {1.0f, n - 1, true},
        {-0.001f, 0, true},
        {0.5f, static_cast<int>((n - 0.01f) * 0.5f), true},
        {1.5f, static_cast<int>((n - 0.01f) * 1.5f), false},
    };
    for (const Case& c : cases)
    {
        // Each case uses a fresh engine with the same seed, so it has e's scale and n still
        // applies.
        Engine fresh(77);
        EXPECT_EQ(fresh.sounder->playWinNote(c.position), c.index) << c.position;
        fresh.render(1);
        EXPECT_EQ(fresh.sounder->playingVoices(OssmereSounder::winInstrument), c.plays ? 1 : 0);
        if (c.plays)
        {
            EXPECT_EQ(fresh.sounder->voiceFrequency(OssmereSounder::winInstrument, 0),
                      fresh.sounder->getNotes()[c.index]); // octave 1 loaded raw
        }
    }
    // A negative position draws a random note.
    for (int i = 0; i < 50; ++i)
    {
        // These use the engine above, whose notes are untouched by the fresh ones.
        int index = e.sounder->playEventNote(-1.0f);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, n);
    }
    // The event instrument plays an octave lower.
    Engine low(78);
    // Position 0 picks the lowest note, and the event voice plays it at half that frequency.
    int index = low.sounder->playEventNote(0.0f);
    low.render(1);
    EXPECT_EQ(low.sounder->voiceFrequency(OssmereSounder::eventInstrument, 0),
              0.5f * low.sounder->getNotes()[index]);
}

TEST(OssmereSounder, NotesLastWhatTheirPresetsGiveInFloat)
{
    struct Case { int instrument; float noteLength; };
    for (const Case& c : {Case{OssmereSounder::winInstrument, 0.2381188f},
                          Case{OssmereSounder::eventInstrument, 0.7977722f}})
    {
        Engine e(9);
        if (c.instrument == OssmereSounder::winInstrument)
            e.sounder->playWinNote(0.3f);
        else
            e.sounder->playEventNote(0.3f);
        // Blocks are counted in whole frames, so the check depends on exactly how the float length
        // becomes a frame count.
        const int frames = framesFromAccumulation(c.noteLength);
        const int lastBlock = frames / blockFrames; // the block in which it stops
        for (int b = 0; b <= lastBlock + 1; ++b)
        {
            e.render(1);
            // After block b the voice counts as playing only if all (b + 1) * blockFrames rendered
            // frames fit inside the note. With 10500 frames, blocks 0 and 1 play and block 2 does
            // not. The loop runs one block past lastBlock to see the voice stop.
            bool shouldPlay = (b + 1) * blockFrames <= frames;
            ASSERT_EQ(e.sounder->playingVoices(c.instrument) == 1, shouldPlay) << "block " << b;
        }
    }
}

TEST(OssmereSounder, TheSeventeenthSimultaneousNoteIsDropped)
{
    // Sixteen low notes then one high one: the high note finds no idle voice,
    // so the output is exactly that of the sixteen alone.
    auto renderWith = [](int lowNotes, bool highNote) {
        // The same seed on every call gives the same scale, so the four outputs can be compared
        // sample for sample.
        Engine e(31337);
        for (int i = 0; i < lowNotes; ++i)
            e.sounder->playWinNote(0.0f);
        if (highNote)
            e.sounder->playWinNote(1.0f);
        std::vector<float> out = e.render(3);
        EXPECT_EQ(e.sounder->playingVoices(OssmereSounder::winInstrument), std::min(16, lowNotes + (highNote ? 1 : 0)));
        for (int v = 0; v < 16; ++v)
        {
            // The low notes take voices 0 to lowNotes - 1, and a high note that fits takes the
            // next one; position 1.0 gives the last note.
            if (e.sounder->voicePlaying(OssmereSounder::winInstrument, v))
            {
                EXPECT_EQ(e.sounder->voiceFrequency(OssmereSounder::winInstrument, v),
                          v < lowNotes ? e.sounder->getNotes().front() : e.sounder->getNotes().back());
            }
        }
        return out;
    };
    // With all sixteen voices busy the high note leaves no trace. With one voice free it does,
    // which shows that the equality above is not trivial.
    EXPECT_EQ(renderWith(16, true), renderWith(16, false));
    EXPECT_NE(renderWith(15, true), renderWith(15, false));
}

TEST(OssmereSounder, NewScaleAlwaysChangesTheNameAndRetunesThePads)
{
    Engine e(555);
    // Each change must differ from the scale just before it, not from every earlier one.
    for (int i = 0; i < 25; ++i)
    {
        std::wstring before = e.sounder->getScaleName();
        e.sounder->newScale();
        EXPECT_NE(e.sounder->getScaleName(), before);
    }
    // Three blocks are 12288 frames, past the 10000-frame glide, so the pads have reached notes of
    // the final scale.
    e.render(3); // the pads glide for 10000 frames
    const std::vector<float>& notes = e.sounder->getNotes();
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(std::find(notes.begin(), notes.end(), e.sounder->getPad(k).getFrequency()), notes.end()) << k;
}

TEST(OssmereSounder, ClapSoundsOnceAndCallsNeverWaitForAStoppedDevice)
{
    Engine e(8);
    e.sounder->playClap();
    e.sounder->playClap(); // before one block: one clap
    std::vector<float> out = e.render(1);
    EXPECT_FALSE(allZero(out));
    EXPECT_TRUE(e.sounder->clapPlaying());
    // Twelve more blocks, about 1.1 seconds, and the clap has ended.
    e.render(12);
    EXPECT_FALSE(e.sounder->clapPlaying());

    // Nothing renders: the queue fills, later calls are dropped, none blocks.
    Engine idle(8);
    // 4000 calls with no render in between; the test only finishes if none of them blocks.
    for (int i = 0; i < 2000; ++i)
    {
        idle.sounder->playWinNote(0.5f);
        idle.sounder->newScale();
    }
    idle.render(1);
    // Enough win notes got through to fill all sixteen voices.
    EXPECT_EQ(idle.sounder->playingVoices(OssmereSounder::winInstrument), 16);
}

TEST(OssmereSounder, StaysFiniteUnderRandomGameCalls)
{
    Engine e(4242);
    double energy = 0.0;
    float peak = 0.0f;
    for (int block = 0; block < 320; ++block) // about 30 seconds
    {
        // The random calls run under the engine's counter, so the sequence of game calls repeats
        // from run to run.
        int calls = static_cast<int>(Random::instance().nextInt(6));
        for (int c = 0; c < calls; ++c)
        {
            float r = Random::instance().nextFloat();
            switch (Random::instance().nextInt(6))
            {
            // Positions run from -1 to 2, covering random, in-range and past-the-top notes.
            case 0: e.sounder->playWinNote(r * 3.0f - 1.0f); break;
            case 1: e.sounder->playEventNote(r * 3.0f - 1.0f); break;
            case 2: e.sounder->playClap(); break;
            // Indexes -1 to 4 include two that are out of range.
            case 3: e.sounder->setPadLevel(Random::instance().nextInt(6) - 1, r); break;
            // newScale is called only in blocks 0, 40, 80 and so on, though possibly several times
            // in one block.
            case 4: if (block % 40 == 0) e.sounder->newScale(); break;
            default: e.sounder->setPadLevel(Random::instance().nextInt(4), r > 0.5f ? 1.0f : 0.0f); break;
            }
        }
        std::vector<float> out = e.render(1);
        for (float s : out)
        {
            // The test stops at the first non-finite sample, naming its block.
            ASSERT_TRUE(std::isfinite(s)) << "block " << block;
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::fabs(s));
        }
    }
    // Energy above zero shows that the calls produced sound; the peak bound only catches runaway
    // output.
    EXPECT_GT(energy, 0.0);
    EXPECT_LT(peak, 100.0f);
}

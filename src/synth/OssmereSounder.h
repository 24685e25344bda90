#pragma once
// The game's music engine: four pads whose levels the players drive, a "win"
// and an "event" instrument of sixteen voices each playing notes of a random
// scale, a clap, all mixed through two grain delays, a feedback delay, a bit
// crusher and tuned resonators. Kicks, a hat, drones and six more
// instruments are built and rendered but nothing starts them.
//
// Threads: render runs on the audio thread, the game calls on the main
// thread, and neither waits for the other. The calls do their own work (the
// scale table, the note list, the random draws) under `lock`, then hand the
// result to the audio thread: notes and scale changes through a fixed-size
// lock-free queue applied at the start of each block in call order (dropped
// when the queue is full), pad levels and the clap as latest-value atomics.
// Render never allocates, frees, locks or logs.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/helper/CriticalSection.h"
#include "Zolkit/sound/DelayEffect.h"
#include "Zolkit/sound/ScaleTable.h"
#include "Zolkit/sound/Sounder.h"
#include "src/synth/BitCrusher.h"
#include "src/synth/ClapSynth.h"
#include "src/synth/DroneVoice.h"
#include "src/synth/GameMusic.h"
#include "src/synth/GrainDelay.h"
#include "src/synth/HatSynth.h"
#include "src/synth/KickSynth2.h"
#include "src/synth/LockFreeQueue.h"
#include "src/synth/PadVoice.h"
#include "src/synth/PolyphonicSynth.h"
#include "src/synth/ResonatorBank.h"
#include "src/synth/SimpleSynth.h"
#include "src/synth/VoiceLanes.h"

class OssmereSounder : public Sounder, public GameMusic
{
public:
    static constexpr int maxBlockFrames = 88200;
    static constexpr int numInstruments = 8;
    static constexpr int winInstrument = 1;
    static constexpr int eventInstrument = 3;

    OssmereSounder();
    OssmereSounder(const OssmereSounder&) = delete;
    OssmereSounder& operator=(const OssmereSounder&) = delete;

    // Audio thread. Always two channels at 44100 frames per second; input is
    // ignored. Longer blocks than maxBlockFrames are rendered in pieces.
    void render(const float* input, float* output, int frames) override;
    // The engine plays no sound files: the loader is released at once.
    void addSound(std::shared_ptr<SoundFileLoader> loader) override;

    // Main thread.
    void newScale() override;
    int playWinNote(float position) override;
    int playEventNote(float position) override;
    void playClap() override;
    void setPadLevel(int pad, float level) override;

    // Main-thread state.
    const std::wstring& getScaleName() const { return scaleName; }
    const std::vector<float>& getNotes() const { return notes; }

    // Audio-thread state, for tests and tools: only while no render runs.
    const PadVoice& getPad(int index) const { return pads[index]; }
    const DroneVoice& getDrone(int index) const { return drones[index]; }
    int playingVoices(int instrument) const { return instruments[instrument].numPlaying(); }
    float voiceFrequency(int instrument, int voice) const
    {
        return instruments[instrument].voices[voice].getFrequency();
    }
    bool voicePlaying(int instrument, int voice) const { return instruments[instrument].voices[voice].playing; }
    bool clapPlaying() const { return clap.playing; }

private:
    struct Command
    {
        enum Type : int { Note, Scale } type = Note;
        int instrument = 0;
        float noteFrequency = 0.0f;
        float droneFrequencies[4] = {};
        float resonatorFrequencies[8] = {};
        float padFrequencies[4] = {};
    };

    int playNote(int instrument, float position);
    void retune(const Command& scale, bool immediate);
    void applyGameCalls();
    void renderBlock(float* out, int frames);

    DroneVoice drones[4];
    PolyphonicSynth<SimpleSynth> instruments[numInstruments];
    PadVoice pads[4];
    PolyphonicSynth<KickSynth2> kicks;
    ClapSynth clap;
    HatSynth hat;
    DelayEffect delay;
    GrainDelay grainDelayA;
    GrainDelay grainDelayB;
    BitCrusher bitCrusher;
    ResonatorBank resonators;
    float sendLevel = 0.15f;
    std::vector<float> sendA;
    std::vector<float> sendB;
    ScaleTable scaleTable;
    std::vector<float> notes;
    std::wstring scaleName;
    CriticalSection lock;
    VoiceLanes voiceLanes; // renders the instruments' voices four at a time

    // Main thread -> audio thread.
    LockFreeQueue<Command, 256> commands;
    std::atomic<uint64_t> padRequests[4]; // call count << 32 | level bits
    std::atomic<uint32_t> clapRequests{0};
    // Audio thread's record of what it has applied.
    uint32_t appliedPadCalls[4] = {0, 0, 0, 0};
    uint32_t appliedClaps = 0;
};

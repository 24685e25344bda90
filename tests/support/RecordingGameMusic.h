#pragma once
// A stand-in for the music engine: records every game call with its
// arguments in call order, renders silence. States cast it down to GameMusic
// exactly as they do the real engine.

#include <string>
#include <vector>

#include "Zolkit/sound/Sounder.h"
#include "src/synth/GameMusic.h"

class RecordingGameMusic : public Sounder, public GameMusic
{
public:
    struct Call
    {
        std::string name; // "newScale", "playWinNote", "playEventNote", "playClap", "setPadLevel", "addSound"
        int pad = -1;       // setPadLevel
        float value = 0.0f; // position (notes) or level (setPadLevel)
    };

    void render(const float* input, float* output, int frames) override;
    void addSound(std::shared_ptr<SoundFileLoader> loader) override;

    void newScale() override;
    int playWinNote(float position) override;
    int playEventNote(float position) override;
    void playClap() override;
    void setPadLevel(int pad, float level) override;

    // Every call, in order.
    std::vector<Call> calls;
    // What the note calls return (the real engine returns the note index).
    int noteResult = 0;

    // Helpers for assertions.
    int count(const std::string& name) const;
    // The last level set for a pad, or -1 when that pad was never set.
    float lastPadLevel(int pad) const;
    void clear() { calls.clear(); }
};

#pragma once
// Sixteen voices of one kind side by side, loaded with one preset. The owner
// picks the first idle voice for a new note.

#include "Zolkit/helper/DebugLog.h"

template <typename Voice>
class PolyphonicSynth
{
public:
    static constexpr int numVoices = 16;

    // Loads count raw values, in the voice's parameter order, into every voice.
    void loadParameters(int count, const float* values)
    {
        if (voices[0].numParameters() < count)
        {
            ZLOG(L"PolyphonicSynth: Number of parameters in file is greater than synth's number of parameters.");
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            std::wstring name = voices[0].parameterName(i);
            for (int v = 0; v < numVoices; ++v)
                voices[v].setParameter(name, values[i], true);
        }
    }

    // Adds every playing voice, in voice order.
    void render(float* buffer, int frames)
    {
        for (int v = 0; v < numVoices; ++v)
            if (voices[v].playing)
                voices[v].render(buffer, frames);
    }

    // The first voice whose playing flag is clear, or null when all play.
    Voice* firstIdleVoice()
    {
        for (int v = 0; v < numVoices; ++v)
            if (!voices[v].playing)
                return &voices[v];
        return nullptr;
    }

    int numPlaying() const
    {
        int n = 0;
        for (int v = 0; v < numVoices; ++v)
            n += voices[v].playing ? 1 : 0;
        return n;
    }

    Voice voices[numVoices];
};

/*
 * Records each GameMusic call as a Call in the order made and renders silence; count and
 * lastPadLevel read that record back for test assertions.
 */
#include "support/RecordingGameMusic.h"

#include <algorithm>

void RecordingGameMusic::render(const float*, float* output, int frames)
{
    // Zeroes two floats per frame, so output must hold at least 2 * frames values.
    std::fill(output, output + 2 * frames, 0.0f);
}

void RecordingGameMusic::addSound(std::shared_ptr<SoundFileLoader>)
{
    // Pad -1 and value 0 mark that the call carries neither.
    calls.push_back({"addSound", -1, 0.0f});
}

void RecordingGameMusic::newScale()
{
    calls.push_back({"newScale", -1, 0.0f});
}

int RecordingGameMusic::playWinNote(float position)
{
    calls.push_back({"playWinNote", -1, position});
    return noteResult;
}

int RecordingGameMusic::playEventNote(float position)
{
    calls.push_back({"playEventNote", -1, position});
    return noteResult;
}

void RecordingGameMusic::playClap()
{
    calls.push_back({"playClap", -1, 0.0f});
}

void RecordingGameMusic::setPadLevel(int pad, float level)
{
    calls.push_back({"setPadLevel", pad, level});
}

int RecordingGameMusic::count(const std::string& name) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const Call& c) { return c.name == name; }));
}

float RecordingGameMusic::lastPadLevel(int pad) const
{
    // Searches newest first, so the latest level wins: levels 0.2 then 0.7 for pad 3 give 0.7.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == "setPadLevel" && it->pad == pad)
            return it->value;
    return -1.0f;
}

#pragma once
// Hands an interleaved stereo block to process(block, frames) in pieces of at
// most maxFrames frames, for units whose buffers hold no more than that.
// A template, so nothing is allocated on the audio thread.

template <typename Process>
inline void forEachStereoChunk(float* block, int frames, int maxFrames, Process process)
{
    while (frames > 0)
    {
        const int n = frames < maxFrames ? frames : maxFrames;
        process(block, n);
        block += 2 * n;
        frames -= n;
    }
}

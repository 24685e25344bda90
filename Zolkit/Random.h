#pragma once
// The one process-wide pseudo-random source: an integer-noise hash of a
// counter. Drawn from on the main thread and the audio thread, so the counter
// is advanced atomically and each draw hashes the value its own step produced.

#include <atomic>
#include <cstdint>

class Random
{
public:
    static Random& instance();

    float nextFloat();
    int nextInt(int n);

    // The hash of one counter value, as nextFloat maps it to [0, 1].
    static float hashToFloat(int32_t counterValue);

    // For tests: the next draw hashes value + 1.
    void setCounter(int32_t value) { counter.store(static_cast<uint32_t>(value)); }
    int32_t getCounter() const { return static_cast<int32_t>(counter.load()); }

private:
    Random();
    std::atomic<uint32_t> counter;
};

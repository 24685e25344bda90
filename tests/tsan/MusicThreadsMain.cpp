// Built with ThreadSanitizer (CMake, KELVARA_TSAN) and run by tools/tsan.sh:
// an audio thread renders the music engine block after block, without a
// pause, from before the first game call to after the last, while the main
// thread makes every game call over and over. Any data race is reported by
// the sanitizer and fails the run; so does a run in which the two threads
// hardly overlapped.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "Zolkit/Random.h"
#include "Zolkit/SDL2.0Backend/SDL2_0CriticalSection.h"
#include "Zolkit/helper/CriticalSection.h"
#include "src/synth/OssmereSounder.h"

int main()
{
    CriticalSection::addCreator(&SDL2_0CriticalSection::creator); // the game's own lock
    auto sounder = std::make_shared<OssmereSounder>();

    const int frames = 256;
    std::atomic<bool> stop{false};
    std::atomic<bool> rendering{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> block(2 * frames);
        while (!stop.load())
        {
            rendering.store(true);
            sounder->render(nullptr, block.data(), frames);
            rendering.store(false);
            for (float s : block)
                if (!std::isfinite(s))
                    finite.store(false);
            blocks.fetch_add(1);
        }
    });
    while (blocks.load() == 0)
        std::this_thread::yield();

    // The calls go on until the audio thread has rendered this many blocks
    // (and at least this many rounds have been made), so that they meet
    // renders under way all through the run.
    const int wantedBlocks = 400;
    const int minimumRounds = 4000;
    int rounds = 0;
    int duringRender = 0;
    while (rounds < minimumRounds || blocks.load() < wantedBlocks)
    {
        const int i = rounds++;
        float r = Random::instance().nextFloat();
        sounder->setPadLevel(i % 4, r);
        sounder->playWinNote(r);
        sounder->playEventNote(-1.0f);
        if (i % 7 == 0)
            sounder->playClap();
        if (i % 50 == 0)
            sounder->newScale();
        if (i % 100 == 0)
            sounder->addSound(nullptr);
        if (rendering.load())
            ++duringRender;
        // Paced a little, as a game makes its calls between frames: without
        // a pause the calls would queue up and keep the lock from render.
        if (i % 8 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Let the audio thread take in the last calls.
    int seen = blocks.load();
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    stop.store(true);
    audio.join();

    const bool overlapped = duringRender >= rounds / 4;
    const bool ok = finite.load() && blocks.load() >= wantedBlocks && overlapped;
    std::printf("music threads: %d blocks of %d frames rendered during %d rounds of game calls, "
                "%d of them made while a block was rendering\n",
                blocks.load(), frames, rounds, duringRender);
    std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}

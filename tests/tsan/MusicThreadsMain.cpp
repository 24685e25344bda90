// Built with ThreadSanitizer by tools/tsan.sh: an audio thread renders the
// music engine block after block while the main thread makes every game call
// many times. Any data race is reported by the sanitizer and fails the run.

#include <atomic>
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

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> block(2 * 1024);
        while (!stop.load())
        {
            sounder->render(nullptr, block.data(), 1024);
            for (float s : block)
                if (!std::isfinite(s))
                    finite.store(false);
            blocks.fetch_add(1);
        }
    });

    const int rounds = 4000;
    for (int i = 0; i < rounds; ++i)
    {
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
        if (i % 16 == 0)
            std::this_thread::yield();
    }
    // Let the audio thread take in the last calls.
    int seen = blocks.load();
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    stop.store(true);
    audio.join();

    bool ok = finite.load() && blocks.load() > 4;
    std::printf("music threads: %d blocks rendered during %d rounds of game calls\n", blocks.load(), rounds);
    std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}

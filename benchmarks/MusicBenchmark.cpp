// Render speed of the music engine in 4096-frame blocks, idle and at its
// busiest (four pads at full level, both instruments' sixteen voices
// sounding, a clap every block, every effect). realtime_factor is seconds of
// audio rendered per second of CPU.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Zolkit/Random.h"
#include "src/synth/OssmereSounder.h"

namespace
{
const int blockFrames = 4096;

void addRealtimeFactor(benchmark::State& state)
{
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(blockFrames) / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}

void fillEngine(OssmereSounder& sounder)
{
    for (int pad = 0; pad < 4; ++pad)
        sounder.setPadLevel(pad, 1.0f);
    for (int i = 0; i < 16; ++i)
    {
        sounder.playWinNote(-1.0f);
        sounder.playEventNote(-1.0f);
    }
    sounder.playClap();
}

void BM_RenderIdle(benchmark::State& state)
{
    Random::instance().setCounter(1);
    auto sounder = std::make_unique<OssmereSounder>();
    std::vector<float> block(2 * blockFrames);
    for (int i = 0; i < 4; ++i)
        sounder->render(nullptr, block.data(), blockFrames);
    for (auto _ : state)
    {
        sounder->render(nullptr, block.data(), blockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    addRealtimeFactor(state);
}

void BM_RenderBusiest(benchmark::State& state)
{
    Random::instance().setCounter(1);
    auto sounder = std::make_unique<OssmereSounder>();
    std::vector<float> block(2 * blockFrames);
    for (int i = 0; i < 8; ++i) // fill the grain and delay lines
    {
        fillEngine(*sounder);
        sounder->render(nullptr, block.data(), blockFrames);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fillEngine(*sounder); // main-thread calls: not part of the render
        state.ResumeTiming();
        sounder->render(nullptr, block.data(), blockFrames);
        benchmark::DoNotOptimize(block.data());
    }
    addRealtimeFactor(state);
}
}

BENCHMARK(BM_RenderIdle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBusiest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

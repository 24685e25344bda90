// The audio render touches the heap not at all, idle or at its busiest.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/synth/OssmereSounder.h"
#include "support/AllocationCounter.h"
#include "support/ScopedRandomCounter.h"

TEST(RenderAllocation, CounterSeesAnAllocation)
{
    // The counter itself works: a string too long for its inline buffer.
    AllocationCounter::Scope scope;
    {
        std::wstring text(100, L'x');
        (void)text;
    }
    EXPECT_EQ(scope.allocations(), 1);
    EXPECT_EQ(scope.frees(), 1);
}

TEST(RenderAllocation, RenderNeverAllocatesOrFrees)
{
    ScopedRandomCounter counter(2718);
    auto sounder = std::make_unique<OssmereSounder>();
    std::vector<float> block(2 * 4096);
    for (int round = 0; round < 30; ++round)
    {
        // Busiest load: every pad up, both instruments full, claps, retunes.
        for (int pad = 0; pad < 4; ++pad)
            sounder->setPadLevel(pad, 1.0f);
        for (int i = 0; i < 17; ++i)
        {
            sounder->playWinNote(-1.0f);
            sounder->playEventNote(-1.0f);
        }
        sounder->playClap();
        if (round % 10 == 0)
            sounder->newScale();

        AllocationCounter::Scope scope;
        sounder->render(nullptr, block.data(), 4096);
        ASSERT_EQ(scope.allocations(), 0) << "round " << round;
        ASSERT_EQ(scope.frees(), 0) << "round " << round;
        if (round == 0)
        {
            ASSERT_EQ(sounder->playingVoices(OssmereSounder::winInstrument), 16);
            ASSERT_EQ(sounder->playingVoices(OssmereSounder::eventInstrument), 16);
            ASSERT_TRUE(sounder->clapPlaying());
        }
    }
}

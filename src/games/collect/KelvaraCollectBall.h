#pragma once
// The Collect game's small ball: pulled by every piece, held 12 units from
// the bars, and taken by the mouth of a bin it runs into, which carries it
// into the bin over 50 updates.

#include <memory>
#include <vector>

#include "src/games/collect/KelvaraCollectPlayer.h"
#include "src/games/common/SmallBall.h"

namespace KelvaraCollect
{

class Ball : public SmallBall
{
public:
    static constexpr float mouthWidth = 52.0f;
    static constexpr float mouthHeight = 56.0f;

    explicit Ball(const TwoFloats& start) : SmallBall(start) {}

    // The corner of bin j's mouth (j 0 to 3, for players 1 to 4).
    static TwoFloats mouthCorner(int j, const TwoFloats& size);
    // Where a ball taken by mouth j is carried: just inside the bin.
    static TwoFloats mouthTarget(int j, const TwoFloats& size);

    // One step; only the taking-part players' mouths are open.
    void update(const std::vector<std::shared_ptr<Player>>& players, const std::vector<std::shared_ptr<Ball>>& balls,
                const TwoFloats& size);

protected:
    void afterMove(const TwoFloats& size) override;
    void clampToBounds(const TwoFloats& size) override;

private:
    int openMouths = 0;
};

} // namespace KelvaraCollect

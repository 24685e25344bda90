#pragma once
// A piece of the Collect game: stepped by the stick and held on the field
// between the bars; it blinks at each round start and shows its round wins.

#include "src/games/common/RoundPlayer.h"

namespace KelvaraCollect
{

class Player : public RoundPlayer
{
public:
    Player(const TwoFloats& start, const std::wstring& spriteName) : RoundPlayer(start, spriteName) {}

    void update(const TwoFloats& size);
};

} // namespace KelvaraCollect

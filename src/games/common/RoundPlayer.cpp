/*
 * The round-game piece's own steps: a position reset that can also clear its sticks and triggers,
 * controls put at rest, the tail of each update, and drawing with the blink's sprite swap.
 */
#include "src/games/common/RoundPlayer.h"

#include <cmath>

RoundPlayer::RoundPlayer(const TwoFloats& start, const std::wstring& name)
    : PlayerBase(start, name), blinkSpriteName(name + L"Blink")
{
    blink.start();
}

void RoundPlayer::setPosition(const TwoFloats& point, bool reset)
{
    position = point;
    if (reset)
    {
        stickX = 0.0f;
        stickY = 0.0f;
        attract = 0.0f;
        repel = 0.0f;
    }
}

void RoundPlayer::restControls()
{
    analogueInput(L"Up", 0.0f);
    analogueInput(L"Left", 0.0f);
    analogueInput(L"Attract", 0.0f);
    analogueInput(L"Repel", 0.0f);
}

void RoundPlayer::updateRingsAndBlink()
{
    // The force's magnitude is compared, so a strongly negative force sends rings just as a
    // strongly positive one does.
    if (std::fabs(force) > ringForce)
        countDownRing();
    ageRings();
    blink.update();
}

void RoundPlayer::draw(Drawer& drawer) const
{
    drawSprite(drawer, blink.on ? blinkSpriteName : spriteName);
    drawLifeIcons(drawer, roundWins);
}

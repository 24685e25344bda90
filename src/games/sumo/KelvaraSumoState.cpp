/*
 * Runs the Sumo match. The constructor places the pieces on a circle round the screen centre and
 * builds the ring outline. Each update steps every piece, sets its pad level, tests the ring edge
 * and counts down the pause between rounds. A round ends when all but one piece are out, and the
 * first piece still in takes it. A third round win sets winnerIndex, and that ends the match.
 * outFlags mirrors each piece's out flag and is cleared together with it.
 */
#include "src/games/sumo/KelvaraSumoState.h"

#include <cmath>

#include "Zolkit/Random.h"

GameStateCreator<KelvaraSumoState> kelvaraSumoStateCreator;

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
const float pi = 3.14159265f;
}

KelvaraSumoState::KelvaraSumoState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn)
{
    const TwoFloats size = areaSize();
    const TwoFloats centre(size.x * 0.5f, size.y * 0.5f);

    // Evenly round the centre, the first player on the right: with 2 players
    // right and left, with 4 right, top, left and bottom.
    for (int i = 0; i < playerCount; ++i)
    {
        // With 2 players, i = 0 gives a = pi/2, so the start is (centre.x + 256, centre.y). i = 1
        // gives a = 3pi/2, so the start is (centre.x - 256, centre.y).
        float a = static_cast<float>(i) / static_cast<float>(playerCount) * (2.0f * pi) + pi * 0.5f;
        TwoFloats start(centre.x + startRadius * std::sin(a), centre.y + startRadius * std::cos(a));
        players.push_back(std::make_shared<KelvaraSumo::Player>(start, PlayerBase::spriteNameOf(i)));
        outFlags.push_back(false);
    }

    // 128 steps round the circle and 4 more over the first points again, so
    // the thick line closes without a notch.
    for (int k = 0; k < outlinePointCount; ++k)
    {
        // The divisor is 128, not outlinePointCount. So k = 128 gives b = 2pi, and points 128 to
        // 131 repeat points 0 to 3.
        float b = static_cast<float>(k) / 128.0f * (2.0f * pi);
        outlinePoints.push_back(
            TwoFloats(centre.x + outlineRadius * std::sin(b), centre.y + outlineRadius * std::cos(b)));
        outlineWidths.push_back(8.0f);
        outlineColours.push_back(ColourRGB{{1.0f, 1.0f, 1.0f}});
        outlineAlphas.push_back(1.0f);
    }
}

bool KelvaraSumoState::ignoresAnalogueInput(int player) const
{
    if (isMatchOver())
        return true;
    // Player numbers start at 1. A number of 0 wraps to the largest size_t and fails the bound
    // check, so its input is not ignored.
    size_t index = static_cast<size_t>(player - 1);
    return index < players.size() && players[index]->out;
}

void KelvaraSumoState::update()
{
    if (paused)
        return;

    const TwoFloats size = areaSize();
    const TwoFloats centre(size.x * 0.5f, size.y * 0.5f);

    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraSumo::Player& p = *players[i];
        p.update(size, players);
        // The pad swells with the player's own pull near the other pieces,
        // out ones included.
        float level = 0.0f;
        // Once the match is over, every pad gets level 0.
        if (!isMatchOver())
        {
            std::vector<TwoFloats> others;
            for (size_t j = 0; j < players.size(); ++j)
                if (j != i)
                    others.push_back(players[j]->position);
            level = padLevel(p.position, p.force, others);
        }
        setPadLevel(static_cast<int>(i), level);
    }

    // If endRound sets roundPause to 120 here, the block below takes its first step in this same
    // update. resetRound then runs 119 updates later, and no edge is tested until then.
    if (roundPause == 0)
        sendOutPieces(centre);

    if (roundPause > 0)
    {
        --roundPause;
        if (roundPause == 0)
            resetRound();
    }

    particles.update();
}

void KelvaraSumoState::sendOutPieces(const TwoFloats& centre)
{
    const size_t n = players.size();
    for (size_t i = 0; i < n; ++i)
    {
        KelvaraSumo::Player& p = *players[i];
        if (p.out)
            continue;
        float dx = p.position.x - centre.x;
        float dy = p.position.y - centre.y;
        if (!(std::sqrt(dx * dx + dy * dy) > outRadius))
            continue;

        // outFlags and the piece's own flag are set together. The count below reads outFlags.
        outFlags[i] = true;
        p.setOut(true);
        // Zeroing the sticks and triggers stops the piece steering from here on.
        // ignoresAnalogueInput now reports true for it, so later input is ignored.
        p.analogueInput(L"Left", 0.0f);
        p.analogueInput(L"Up", 0.0f);
        p.analogueInput(L"Repel", 0.0f);
        p.analogueInput(L"Attract", 0.0f);

        // The round is decided only by a piece going out: once the match is
        // won the others stay out and nothing is decided again.
        size_t outCount = 0;
        for (bool flag : outFlags)
            outCount += flag ? 1 : 0;
        // With 4 players the round ends when the third piece goes out, since 3 + 1 >= 4. With 2
        // players it ends when the first piece goes out.
        if (outCount + 1 >= n)
        {
            endRound(areaSize());
            return;
        }
    }
}

void KelvaraSumoState::endRound(const TwoFloats& size)
{
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraSumo::Player& p = *players[i];
        if (p.out)
            continue;
        // The first piece still in wins, even one beyond the edge that has
        // not been tested yet.
        p.addRoundWin();
        // Below the match total, only the pause between rounds is started.
        if (p.roundWins != KelvaraSumo::Player::winsForMatch)
        {
            roundPause = roundPauseUpdates;
        }
        else
        {
            // Setting winnerIndex makes isMatchOver true. From then on every pad stays at 0 and
            // all analogue input is ignored.
            winnerIndex = static_cast<int>(i);
            ++globalData->playerScores[i];
            p.setPosition(TwoFloats(size.x * 0.5f, size.y * 0.5f - 64.0f), true);
            p.analogueInput(L"Up", 0.0f);
            p.analogueInput(L"Left", 0.0f);
            p.analogueInput(L"Repel", 1.0f);
            p.analogueInput(L"Attract", 0.0f);
            playWinNote(Random::instance().nextFloat());
            silencePads();
        }
        // Only the first piece still in is scored.
        break;
    }
    // A round won without winning the match plays the event note. The match win has already played
    // the win note.
    if (!isMatchOver())
        playEventNote(Random::instance().nextFloat());
}

void KelvaraSumoState::resetRound()
{
    for (size_t i = 0; i < players.size(); ++i)
    {
        KelvaraSumo::Player& p = *players[i];
        // Reset stops the piece and clears its sticks and triggers. The blink that follows keeps
        // it from pushing or being pushed until the blink ends.
        p.setPosition(p.startPosition, true);
        p.startBlink();
        p.setOut(false);
        outFlags[i] = false;
    }
}

void KelvaraSumoState::draw(const std::shared_ptr<Drawer>& drawerPtr, float)
{
    if (!drawerPtr)
        return;
    Drawer& drawer = *drawerPtr;
    const TwoFloats size = areaSize();

    drawer.fillRect(TwoFloats(0.0f, 0.0f), size, white, 1.0f);
    drawer.drawConnectedLines(L"TrailLine", outlinePoints, outlineWidths, outlineColours, outlineAlphas);

    // Every piece's rings are drawn before any piece, so no ring covers a piece.
    for (const auto& p : players)
        p->drawRings(drawer);
    for (const auto& p : players)
        p->draw(drawer);
    particles.draw(drawer, TwoFloats(0.0f, 0.0f));

    if (isMatchOver())
        drawBanner(drawer, size, L"winner!");

    if (paused)
        drawPauseOverlay(drawer, size);
}

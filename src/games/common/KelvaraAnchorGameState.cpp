/*
 * Sets up the camera over the drawing area, closes a match and draws each anchor sprite shifted up
 * and left by 48 from its point.
 */
#include "src/games/common/KelvaraAnchorGameState.h"

#include "Zolkit/drawing/Drawer.h"

namespace
{
const float white[3] = {1.0f, 1.0f, 1.0f};
}

KelvaraAnchorGameState::KelvaraAnchorGameState(Application* application, const std::shared_ptr<Sounder>& sounderIn)
    : KelvaraGameState(application, sounderIn), camera(areaSize())
{
}

void KelvaraAnchorGameState::finishMatch(int winner)
{
    bannerText = L"winner!";
    bannerLayout.clear();
    // Only indices 0 to 3 score; any other winner still gets the banner, the note and the silenced
    // pads.
    if (winner >= 0 && winner < 4)
        ++globalData->playerScores[winner];
    playWinNote(Random::instance().nextFloat());
    silencePads();
    particles.update();
}

void KelvaraAnchorGameState::drawAnchors(Drawer& drawer) const
{
    for (const TwoFloats& anchor : anchors)
        drawer.drawImage(L"Anchor", TwoFloats(anchor.x - 48.0f, anchor.y - 48.0f), TwoFloats(1.0f, 1.0f), white,
                         1.0f);
}

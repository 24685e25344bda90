/*
 * Calls the music engine on the first update and quits when the update count reaches quitAfter.
 * Its creator notes whether the sounder it was handed is a GameMusic.
 */
#include "support/MusicCallingState.h"

#include "Zolkit/sound/Sounder.h"
#include "src/synth/GameMusic.h"

MusicCallingState::MusicCallingState(Application* app, const std::shared_ptr<Sounder>& sounderIn,
                                     int quitAfterUpdates)
    : GameState(app, sounderIn), sounder(sounderIn), quitAfter(quitAfterUpdates)
{
}

void MusicCallingState::update()
{
    ++updates;
    // The cast gives null for any other kind of sounder, and then no music call is made.
    GameMusic* music = dynamic_cast<GameMusic*>(sounder.get());
    if (updates == 1 && music)
    {
        music->setPadLevel(0, 1.0f);
        music->playWinNote(0.5f);
        music->playClap();
    }
    // This checks for equality, not at-or-above, so a quitAfter of 0 or below never quits.
    if (updates == quitAfter)
        quit();
}

std::shared_ptr<GameState> MusicCallingCreator::create(Application* app, const std::shared_ptr<Sounder>& sounder)
{
    hadMusic = dynamic_cast<GameMusic*>(sounder.get()) != nullptr;
    return std::make_shared<MusicCallingState>(app, sounder, quitAfter);
}

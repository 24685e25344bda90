#pragma once
// A first state for end-to-end sound tests: on its first update it raises
// pad 0 and plays a win note and a clap on the music engine, then quits
// after the given number of updates. Its creator records whether the state
// was handed the game's music engine.

#include <memory>
#include <string>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreatorBase.h"

class MusicCallingState : public GameState
{
public:
    MusicCallingState(Application* app, const std::shared_ptr<Sounder>& sounder, int quitAfterUpdates);

    void update() override;
    void draw(const std::shared_ptr<Drawer>&, float) override {}
    std::wstring getName() override { return L"MusicCalling"; }

private:
    std::shared_ptr<Sounder> sounder;
    int quitAfter;
    int updates = 0;
};

class MusicCallingCreator : public GameStateCreatorBase
{
public:
    explicit MusicCallingCreator(int quitAfterUpdates = 90) : quitAfter(quitAfterUpdates) {}
    std::shared_ptr<GameState> create(Application* app, const std::shared_ptr<Sounder>& sounder) override;
    bool hadMusic = false;

private:
    int quitAfter;
};

#pragma once
// The first state: loads one item of the resource list per drawn frame while
// cells light up along a spiral, then fades to a colour and asks for the
// start state.

#include <memory>
#include <string>

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreator.h"

class Drawer;
class ResourceList;
class Sounder;

class LoadingScreen : public GameState
{
public:
    LoadingScreen(Application* app, const std::shared_ptr<Sounder>& sounder);
    ~LoadingScreen() override = default;

    void draw(const std::shared_ptr<Drawer>& drawer, float alpha) override;
    std::wstring getName() override { return L"LoadingScreen"; }

    // Background, lit, unlit and fade colours, three floats each.
    void setColours(const float colours[12]);

    // The application makes the loading screen directly through this object
    // (it is not registered by name).
    static GameStateCreator<LoadingScreen> creator;

    static constexpr int gridColumns = 16;
    static constexpr int gridRows = 9;

    // Read by tests.
    int getTotal() const { return total; }
    int getLoaded() const { return loaded; }
    int getPhase() const { return phase; }
    float getFade() const { return fade; }
    float getShownProgress() const { return shownProgress; }
    float getCell(int row, int column) const { return cells[row][column]; }

private:
    void count(ResourceList& resources);
    // Loads the next item; skips folders without files. Returns false when
    // nothing was left to load.
    bool loadNext(Drawer& drawer, ResourceList& resources);
    // Moves to the next item of the current list, or to the first later list
    // with something in it (phase 7 when none has).
    void finishItem(ResourceList& resources);
    int listSize(ResourceList& resources, int list) const;
    void advanceSpiral(float target);

    int total = 0;
    int loaded = 0;
    int phase = 7;
    int index = 0;
    int fileIndex = 0;
    std::shared_ptr<Sounder> sounder;
    float backgroundColour[3] = {0.0f, 0.0f, 0.0f};
    float litColour[3] = {1.0f, 0.5f, 0.5f};
    float unlitColour[3] = {0.0f, 0.0f, 1.0f};
    float fadeColour[3] = {0.0f, 0.0f, 0.0f};
    float cells[gridRows][gridColumns] = {};
    float shownProgress = 0.0f;
    float fade = 0.0f;
};

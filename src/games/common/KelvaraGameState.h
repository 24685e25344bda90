#pragma once
// What the mini-game states share: routing of player actions to the pieces,
// pause, resume and quitting, the shared data and the music, the particle
// burst, the winner banner, the pause overlay and the clock text. Each game
// derives from it, keeps its own pieces and answers the few questions below.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameState.h"
#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/TextLayout.h"
#include "src/KelvaraGlobalData.h"
#include "src/PlayerControls.h"
#include "src/games/common/ParticleBurst.h"

class GameMusic;
class PlayerBase;

class KelvaraGameState : public GameState
{
public:
    static constexpr float padRadius = 384.0f;

    KelvaraGameState(Application* app, const std::shared_ptr<Sounder>& sounder);
    // The game's pads fall silent.
    ~KelvaraGameState() override;

    // Player actions go to the pieces whatever the phase; "Escape" pauses and
    // resumes a running game; any other action leaves a paused or finished one.
    void actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void actionReleased(const std::wstring& action, const std::wstring& inputName, int modifierIndex) override;
    void analogueInput(const std::wstring& action, float value, int joystickId, int axis) override;

    // A player action is "P", a digit naming a taking-part player (1 to
    // playerCount) and a control. Anything else gives false and leaves the
    // outputs alone.
    bool parsePlayerAction(const std::wstring& action, int& player, std::wstring& control) const;

    // The place inset by (insetX, insetY) from corner index of the area: 0 top
    // left, 1 top right, 2 bottom left, 3 bottom right (the start places of
    // the games that put one player in each corner).
    static TwoFloats cornerPlace(int index, const TwoFloats& size, float insetX, float insetY);

    // Remaining seconds as minutes, ":" and two-digit seconds; below 0, "0:00".
    static std::wstring clockText(float seconds);
    // 1 - the mean distance to the objects within 384, over 384; 0 when the
    // piece exerts no force or nothing is that close.
    static float padLevel(const TwoFloats& piece, float force, const std::vector<TwoFloats>& objects);

    bool isPaused() const { return paused; }
    int getPlayerCount() const { return playerCount; }
    const std::wstring& getBannerText() const { return bannerText; }
    const ParticleBurst& getParticles() const { return particles; }

protected:
    // The game's end test.
    virtual bool isMatchOver() const = 0;
    // Whether analogue input is refused for player n (1-based) right now.
    virtual bool ignoresAnalogueInput(int player) const = 0;
    // The piece of player index + 1, or null when there is none; analogue
    // input for the player goes to it.
    virtual PlayerBase* piece(size_t index) = 0;
    // Called when "Escape" resumes the game (the wall clocks restart here).
    virtual void onResume() {}

    // The drawing-area size in force (1280 x 720 without an application size).
    TwoFloats areaSize();

    // Null-safe calls on the music.
    void setPadLevel(int pad, float level);
    // Sets the level of every pad the game drives (padCount) to 0.
    void silencePads();
    void playWinNote(float position);
    void playEventNote(float position);
    void playClap();

    void drawBanner(Drawer& drawer, const TwoFloats& size);
    // The banner with a fixed text, for the games that keep no banner text.
    void drawBanner(Drawer& drawer, const TwoFloats& size, const std::wstring& text);
    void drawPauseOverlay(Drawer& drawer, const TwoFloats& size);
    void drawClock(Drawer& drawer, const TwoFloats& size, float seconds, float y);

    // Players taking part, kept within the four start places.
    int playerCount = 2;
    // The pads silenced at the match end and on destruction: 0 to 3, or the
    // players' own in a game that says so.
    int padCount = 4;
    bool paused = false;
    PlayerControls controls[4];
    std::shared_ptr<KelvaraGlobalData> globalData;
    std::shared_ptr<Sounder> sounder;
    std::shared_ptr<GameMusic> music; // the sounder's game calls, when it has them
    ParticleBurst particles;
    std::wstring bannerText;
    TextLayout bannerLayout;

private:
    void leaveForReturnState();
};

#pragma once
// What outlives the short-lived game states: the player count, the points,
// the hand-over between the shell and the games, and the memory of the series
// and of the campaign. Made once at start-up and owned by the application.

#include <string>
#include <vector>

#include "Zolkit/GlobalData.h"
#include "Zolkit/TwoFloats.h"
#include "src/SolarRecord.h"

class KelvaraGlobalData : public GlobalData
{
public:
    KelvaraGlobalData() = default;
    ~KelvaraGlobalData() override = default;

    // Starts a new series list; the next series game is its first.
    void setSeriesGames(const std::vector<std::wstring>& games);
    void clearSolarRecords();
    void addSolarRecord(const TwoFloats& position, float size, const std::wstring& imageName,
                        const std::wstring& gameState, float angularSpeed);

    int numPlayers = 4;
    int playerScores[4] = {0, 0, 0, 0};
    std::wstring nextGame;
    std::wstring returnState = L"TitleScreen";
    std::vector<SolarRecord> solarRecords;
    TwoFloats solarReturnPosition = TwoFloats(0.0f, 0.0f);
    int sunBarriers = 3;
    float ballGameDuration = 179.99f;
    std::vector<std::wstring> seriesGames;
    int seriesIndex = 0;
};

/*
 * Updates the shared series list and solar records; only setSeriesGames resets seriesIndex.
 */
#include "src/KelvaraGlobalData.h"

void KelvaraGlobalData::setSeriesGames(const std::vector<std::wstring>& games)
{
    seriesGames = games;
    seriesIndex = 0;
}

void KelvaraGlobalData::clearSolarRecords()
{
    solarRecords.clear();
}

void KelvaraGlobalData::addSolarRecord(const TwoFloats& position, float size, const std::wstring& imageName,
                                       const std::wstring& gameState, float angularSpeed)
{
    // The SolarRecord is built in place from the five arguments.
    solarRecords.emplace_back(position, size, imageName, gameState, angularSpeed);
}

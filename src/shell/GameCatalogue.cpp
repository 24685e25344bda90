/*
 * Keeps the selector's entries in one fixed table, looked up by position or by state name. Both
 * lookups return a shared empty entry rather than failing. gameStates copies the state names from
 * firstGameEntry to the end.
 */
#include "src/shell/GameCatalogue.h"

namespace
{
// Rule lines break with \n, and a wrapped line continues with a two-space indent; entry 0 has no
// rules.
const GameCatalogueEntry entries[GameCatalogue::entryCount] = {
    {L"MetaSeriesState", L"MetaSeriesTitleShot", 560.0f, L""},
    {L"MetaSolarState", L"MetaSolarTitleShot", 557.0f,
     L"- First to reach Sun is the winner.\n- Unlock Sun barriers with keys.\n- Win keys by playing games in\n"
     L"  planets."},
    {L"KelvaraFightState", L"KelvaraFightTitleShot", 579.0f,
     L"- Last player standing wins.\n- Each player has 3 lives.\n- Players lose a life when hit by ball."},
    {L"KelvaraBallState", L"KelvaraBallTitleShot", 582.0f,
     L"- Propel ball into opponents' goal.\n- Player/team with most goals wins."},
    {L"KelvaraRaceState", L"KelvaraRaceTitleShot", 601.0f,
     L"- First to cross finish line wins.\n- Boost speed by attracting/repelling\n  circular anchors."},
    {L"KelvaraSumoState", L"KelvaraSumoTitleShot", 574.0f,
     L"- Push players out of ring.\n- Last player in ring wins round.\n- First to score 3 rounds is the winner."},
    {L"KelvaraCollectState", L"KelvaraCollectTitleShot", 540.0f,
     L"- Collect balls in bins.\n- Player with most balls wins round.\n- First to score 3 rounds is the winner."},
    {L"KelvaraScrambleState", L"KelvaraScrambleTitleShot", 540.0f,
     L"- Collect stars, avoid hazards.\n- First to 3 stars is the winner."},
    {L"KelvaraSwarmState", L"KelvaraSwarmTitleShot", 560.0f,
     L"- Each player has a totem.\n- Totems are damaged by balls.\n- Last totem left standing is the\n  winner."},
};

// A single static entry, so the reference the lookups return stays valid.
const GameCatalogueEntry none = {L"", L"", 0.0f, L""};
}

const GameCatalogueEntry& GameCatalogue::entry(int index)
{
    // For example, entry(9) or entry(-1) gives the empty entry.
    return index >= 0 && index < entryCount ? entries[index] : none;
}

const GameCatalogueEntry& GameCatalogue::find(const std::wstring& state)
{
    // A linear scan in table order that returns the first entry whose state matches.
    for (const GameCatalogueEntry& e : entries)
        if (state == e.state)
            return e;
    return none;
}

std::vector<std::wstring> GameCatalogue::gameStates()
{
    std::vector<std::wstring> states;
    // Indices 2 to 8 give seven names, starting with KelvaraFightState.
    for (int i = firstGameEntry; i < entryCount; ++i)
        states.push_back(entries[i].state);
    return states;
}

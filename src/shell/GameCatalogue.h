#pragma once
// The nine entries of the game selector, in its order: the series, the
// campaign and the seven games, each with the state it leads to, its title
// shot (and that picture's height) and the rules the instructions screen
// shows. The selector, the instructions screen and the series read it.

#include <string>
#include <vector>

struct GameCatalogueEntry
{
    const wchar_t* state;
    const wchar_t* titleShot;
    float titleShotHeight;
    const wchar_t* rules;
};

class GameCatalogue
{
public:
    static constexpr int entryCount = 9;
    static constexpr int seriesEntry = 0;
    static constexpr int campaignEntry = 1;
    static constexpr int fightEntry = 2;
    static constexpr int ballEntry = 3;
    // The first entry that is a single game.
    static constexpr int firstGameEntry = 2;

    // Entry 0 to 8; anything else gives an entry of empty names.
    static const GameCatalogueEntry& entry(int index);
    // The entry leading to a state, or an entry of empty names.
    static const GameCatalogueEntry& find(const std::wstring& state);
    // The seven games' state names, in the selector's order.
    static std::vector<std::wstring> gameStates();
};

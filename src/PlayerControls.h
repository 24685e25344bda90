#pragma once
// The six key flags of one player. Presses and releases of player actions
// become the same analogue values that sticks and triggers send, so a state
// handles keys, buttons and axes alike.

#include <string>

class PlayerControls
{
public:
    // control is the part of a player action after "P" and the digit
    // ("Attract" in "P2Attract"). Returns the value to pass on as analogue
    // input: the net stick value for a direction, +1 / -1 for a trigger, and
    // 0 for any other control (which changes nothing).
    float press(const std::wstring& control);
    float release(const std::wstring& control);

    // "P" followed by at least two more characters ("P1Up"); the digit is
    // not checked here.
    static bool isPlayerAction(const std::wstring& action);
    // Splits a player action into its player number and control. Names come
    // from keyconfig.txt, so the number must be a digit from 1 to maxPlayer
    // before anyone indexes with it.
    static bool parsePlayerAction(const std::wstring& action, int maxPlayer, int& player, std::wstring& control);

    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool attract = false;
    bool repel = false;
};

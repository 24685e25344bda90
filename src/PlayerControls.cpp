/*
 * Tracks which of a player's keys are held and turns each press or release into an analogue value.
 * Also splits action names of the form P, digit, control into a player number and a control.
 */
#include "src/PlayerControls.h"

// Directions give the net value of the opposite pair after the change, in the
// stick's sense (up and left negative): two opposite keys held cancel out.

float PlayerControls::press(const std::wstring& control)
{
    if (control == L"Up") {
        up = true;
        // Example: Down is held and Up is pressed, which gives 0. Releasing Down then gives -1,
        // because up is still set.
        return down ? 0.0f : -1.0f;
    }
    if (control == L"Down") {
        down = true;
        return up ? 0.0f : 1.0f;
    }
    if (control == L"Left") {
        left = true;
        return right ? 0.0f : -1.0f;
    }
    if (control == L"Right") {
        right = true;
        return left ? 0.0f : 1.0f;
    }
    // Triggers have no opposite key, so they return the full value whatever the other flag is.
    if (control == L"Attract") {
        attract = true;
        return 1.0f;
    }
    if (control == L"Repel") {
        repel = true;
        return 1.0f;
    }
    return 0.0f;
}

float PlayerControls::release(const std::wstring& control)
{
    if (control == L"Up") {
        up = false;
        return down ? 1.0f : 0.0f;
    }
    if (control == L"Down") {
        down = false;
        return up ? -1.0f : 0.0f;
    }
    if (control == L"Left") {
        left = false;
        return right ? 1.0f : 0.0f;
    }
    if (control == L"Right") {
        right = false;
        return left ? -1.0f : 0.0f;
    }
    if (control == L"Attract") {
        attract = false;
        return -1.0f;
    }
    if (control == L"Repel") {
        repel = false;
        return -1.0f;
    }
    return 0.0f;
}

bool PlayerControls::isPlayerAction(const std::wstring& action)
{
    // The size check rejects a bare "P1", which has no control after the digit.
    return action.size() > 2 && action[0] == L'P';
}

bool PlayerControls::parsePlayerAction(const std::wstring& action, int maxPlayer, int& player,
                                       std::wstring& control)
{
    if (!isPlayerAction(action))
        return false;
    const wchar_t digit = action[1];
    // Only one digit is read, so players above 9 cannot be named. For example, "P12Up" parses as
    // player 1 with control "2Up".
    if (digit < L'1' || digit > L'9')
        return false;
    const int n = static_cast<int>(digit - L'0');
    if (n > maxPlayer)
        return false;
    // player and control are written only when parsing succeeds.
    player = n;
    control = action.substr(2);
    return true;
}

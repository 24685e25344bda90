/*
 * Four characters, then two extra code points, then the 91 characters from '$' to '~', making 97
 * in all.
 */
#include "Zolkit/drawing/FontAtlasCharacters.h"

namespace
{
std::wstring makeCharacters()
{
    std::wstring s = L" !\"#";
    s += wchar_t(0x00C2);
    s += wchar_t(0x00A3);
    for (wchar_t c = L'$'; c <= L'~'; ++c)
        s += c;
    return s;
}
}

const std::wstring fontAtlasCharacters = makeCharacters();

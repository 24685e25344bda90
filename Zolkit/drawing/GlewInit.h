#pragma once
// GLEW is initialised once per process, by whichever drawer operation needs it
// first; a failed attempt leaves the flag clear so the next caller tries again.

#include <string>

class GlewInit
{
public:
    // logPrefix: the drawer's ("GLESDrawer: "). Needs a current GL context.
    static bool ensure(const std::wstring& logPrefix);
    static bool isInitialised();
};

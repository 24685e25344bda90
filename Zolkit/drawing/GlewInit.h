#pragma once
// GLEW is initialised once per process, by whichever drawer operation needs it
// first; a failed attempt leaves the flag clear so the next caller tries again.
// The fixed-function drawer's init initialises it again on every init.

#include <string>

class GlewInit
{
public:
    // logPrefix: the drawer's ("GLESDrawer: "). Needs a current GL context.
    static bool ensure(const std::wstring& logPrefix);
    // Calls glewInit whatever happened before, logs the outcome with the
    // prefix and sets the flag on success.
    static bool initialise(const std::wstring& logPrefix);
    static bool isInitialised();
};

/*
 * Initialises GLEW once per process behind a file-level flag, logging success or failure with the
 * caller's prefix and turning GLEW's byte strings into wide strings for the log.
 */
#include "Zolkit/drawing/GlewInit.h"

#include <GL/glew.h>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"

namespace
{
bool glewReady = false;

std::wstring fromGlew(const GLubyte* text)
{
    std::wstring out;
    // A null string from GLEW gives an empty one.
    if (text)
        UTF8File::charToWstring(reinterpret_cast<const char*>(text), out);
    return out;
}
}

bool GlewInit::ensure(const std::wstring& logPrefix)
{
    if (glewReady)
        return true;
    return initialise(logPrefix);
}

bool GlewInit::initialise(const std::wstring& logPrefix)
{
    GLenum err = glewInit();
    if (err != GLEW_OK)
    {
        ZLOG(logPrefix << L"Could not initialise GLEW: " << fromGlew(glewGetErrorString(err)));
        return false;
    }
    ZLOG(logPrefix << L"GLEW initalised. Using version: " << fromGlew(glewGetString(GLEW_VERSION)));
    // Set only on success, so after a failure ensure tries again.
    glewReady = true;
    return true;
}

bool GlewInit::isInitialised()
{
    return glewReady;
}

#include "Zolkit/drawing/FreetypeSingleton.h"

#include "Zolkit/helper/DebugLog.h"

namespace
{
// Plain data, so that it can still be read after the singleton has gone.
bool libraryAlive = false;
}

FreetypeSingleton::FreetypeSingleton()
{
    // The log must outlive this object, whose destructor may write to it.
    DebugLog::instance();
    FT_Error err = FT_Init_FreeType(&library);
    if (err != 0)
    {
        library = nullptr;
        ZLOG(L"FreetypeSingleton: Could not initialise library; err code: " << err);
        return;
    }
    libraryAlive = true;
}

FreetypeSingleton::~FreetypeSingleton()
{
    if (library == nullptr)
        return;
    libraryAlive = false;
    FT_Error err = FT_Done_FreeType(library);
    if (err != 0)
        ZLOG(L"FreetypeSingleton: Could not destroy library; err code: " << err);
}

FreetypeSingleton& FreetypeSingleton::instance()
{
    static FreetypeSingleton singleton;
    return singleton;
}

FT_Library FreetypeSingleton::getLibrary()
{
    return instance().library;
}

bool FreetypeSingleton::isAlive()
{
    return libraryAlive;
}

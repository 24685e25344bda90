// The program's entry: SDL's start-up code calls SDL_main with the arguments.
#include <SDL.h>

#include <string>
#include <vector>

#include "Zolkit/SDL2.0Backend/SDL2_0CriticalSection.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Thread.h"
#include "Zolkit/helper/CriticalSection.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Thread.h"
#include "Zolkit/helper/UTF8File.h"

int main(int argc, char** argv)
{
    Thread::addCreator(&SDL2_0Thread::creator);
    CriticalSection::addCreator(&SDL2_0CriticalSection::creator);

    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
    {
        std::wstring arg;
        UTF8File::charToWstring(argv[i], arg);
        if (arg == L"-debug" || arg == L"--debug")
            DebugLog::instance().setEnabled(true);
        arguments.push_back(arg);
    }
    ZLOG(L"SDL2.0Main: App started.");
    ZLOG(L"SDL2.0Main: Quitting.");
    return 0;
}

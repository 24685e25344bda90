// The program's entry: SDL's start-up code calls it with the arguments as UTF-8.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Application.h"
#include "Zolkit/SDL2.0Backend/SDL2_0CriticalSection.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Thread.h"
#include "Zolkit/helper/CriticalSection.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Thread.h"
#include "Zolkit/helper/UTF8File.h"
#include "Zolkit/helper/Utf8Conversion.h"

int main(int argc, char** argv)
{
    Thread::addCreator(&SDL2_0Thread::creator);
    CriticalSection::addCreator(&SDL2_0CriticalSection::creator);

    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
    {
        std::wstring arg;
        UTF8File::charToWstring(argv[i], arg);
        // Switched on at once, so that everything from here on is logged.
        if (arg == L"-debug" || arg == L"--debug")
            DebugLog::instance().setEnabled(true);
        arguments.push_back(arg);
    }
    ZLOG(L"SDL2.0Main: App started.");

    bool failed = false;
    {
        std::unique_ptr<SDL2_0Application> application(new SDL2_0Application());
        std::unique_ptr<CmdLineParams> params(new CmdLineParams(arguments));
        ZLOG(L"SDL2.0Main: CmdLineParams initialised.");

        application->init(*params); // the result carries no information
        ZLOG(L"SDL2.0Main: Application initialised.");
        // A start that cannot go on is said where the player sees it (the log
        // is off by default) and reported to whoever started the program.
        if (!application->getStartFailure().empty())
        {
            failed = true;
            std::cerr << Utf8Conversion::toUtf8(applicationName + L": " + application->getStartFailure())
                      << std::endl;
        }

        application->run();
        ZLOG(L"SDL2.0Main: Quitting.");

        params.reset(); // before the application, which its options point to
    }
    return failed ? 1 : 0;
}

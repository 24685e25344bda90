/*
 * Registers the application's eight options with params, all reporting to the one callback given;
 * the fifth argument of each call is the default value recorded when config.txt is missing.
 */
#include "Zolkit/ApplicationOptions.h"

#include "Zolkit/CmdLineParams.h"

void ApplicationOptions::declare(CmdLineParams& params, CmdLineCallback* callback)
{
    params.addOption(L"width", L"--width", L"-w", true, L"-1", callback);
    params.addOption(L"height", L"--height", L"-h", true, L"-1", callback);
    params.addOption(L"window", L"--window", L"-win", false, L"0", callback);
    params.addOption(L"mute", L"--mute", L"-m", false, L"0", callback);
    params.addOption(L"drawer", L"--drawer", L"-d", true, L"0", callback);
    params.addOption(L"audioAPI", L"--audio-api", L"-a", true, L"SDL", callback);
    params.addOption(L"debug", L"--debug", L"-debug", false, L"0", callback);
    params.addOption(L"help", L"--help", L"-help", false, L"0", callback);
}

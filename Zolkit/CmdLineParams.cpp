/*
 * Holds the program's arguments and a list of declared options, and in handleParams resolves each
 * option, in declaration order, against the arguments and an OptionStore built on this object,
 * calling the option's callback with the value found. An argument always wins; a stored value is
 * reported only when the store already existed. The object is also a callback itself, printing the
 * usage for "help".
 */
#include "Zolkit/CmdLineParams.h"

#include <iostream>

#include "Zolkit/OptionStore.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Utf8Conversion.h"

const std::wstring applicationName = L"Kelvara Series";

CmdLineParams::CmdLineParams(const std::vector<std::wstring>& args) : arguments(args)
{
    // addOption only appends, so a later declaration of "help" adds a second entry, and both are
    // visited by handleParams and listed in the usage line.
    addOption(L"help", L"--help", L"-help", false, L"0", this);
}

void CmdLineParams::addOption(const std::wstring& name, const std::wstring& longForm,
                              const std::wstring& shortForm, bool takesValue,
                              const std::wstring& defaultValue, CmdLineCallback* callback)
{
    options.emplace_back(name, longForm, shortForm, takesValue, defaultValue, callback);
}

FilePath CmdLineParams::getSettingsFolder()
{
    FilePath appData = FilePath::getAppDataFolder();
    if (appData.isEmpty())
        return FilePath(); // nowhere to keep settings: files are neither read nor written
    return appData.getChild(applicationName);
}

FilePath CmdLineParams::getConfigFilePath()
{
    FilePath folder = getSettingsFolder();
    if (folder.isEmpty())
        return FilePath();
    return folder.getChild(L"config.txt");
}

void CmdLineParams::handleParams()
{
    // Cleared first so that a repeated call reports only this run's stored values.
    storedValuesUsed.clear();
    OptionStore store(*this);
    for (const Option& option : options)
    {
        // A help request is never remembered: a stored "1" would make every
        // later start print the usage and quit.
        const bool isHelp = option.name == L"help";
        // found starts at arguments.size() as the "not given" mark; only the first occurrence of
        // either form counts, so "-w 800 -w 900" gives 800.
        size_t found = arguments.size();
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            if (arguments[i] == option.longForm || arguments[i] == option.shortForm)
            {
                found = i;
                break;
            }
        }
        if (found < arguments.size())
        {
            std::wstring value;
            // A value-taking option given as the last argument gets an empty value: arguments
            // {"-w"} pass "" to the callback and store "".
            if (option.takesValue && found + 1 < arguments.size())
                value = arguments[found + 1];
            if (option.callback)
                option.callback->onOption(option, value);
            if (option.takesValue)
                store.set(option.shortForm, value);
            else
                store.set(option.shortForm, isHelp ? L"0" : L"1");
        }
        else if (store.existed)
        {
            if (!option.callback)
                continue;
            std::wstring stored = store.get(option.shortForm);
            if (option.takesValue)
            {
                // An empty stored value is not passed on; one equal to the default is passed but
                // not recorded, so a stored "-1" for -w is applied yet not listed.
                if (!stored.empty())
                {
                    option.callback->onOption(option, stored);
                    if (stored != option.defaultValue)
                        storedValuesUsed[option.shortForm] = stored;
                }
            }
            else if (!isHelp && arguments.empty() && !stored.empty() && stored != L"0")
            {
                option.callback->onOption(option, L"");
                storedValuesUsed[option.shortForm] = stored;
            }
        }
        else
        {
            // The store did not exist: the default is recorded for each option not on the command
            // line.
            store.set(option.shortForm, option.defaultValue);
        }
    }
}

std::wstring CmdLineParams::usageText() const
{
    std::wstring text;
    text += L"\n";
    text += applicationName + L"\n";
    text += L"\n";
    text += L"Usage:\n";
    text += applicationName + L".exe";
    for (const Option& option : options)
    {
        text += L" " + option.shortForm;
        if (option.takesValue)
            text += L" [val]";
    }
    text += L"\n";
    text += L"\n";
    text += L"Flags:\n";
    text += L"--width [val] | -w [val]:\tSet the width of the window.\n";
    text += L"--height [val] | -h [val]:\tSet the height of the window.\n";
    text += L"--window | -win:\t\tSets whether to start the game in a window rather than fullscreen.\n";
    text += L"--mute | -m:\t\tSwitches off the sound output.\n";
    text += L"--drawer [name] | -d [name]:\t\tSets the renderer to use. Can be GLESDrawer (newer, more efficient) "
            L"or GLImmediateDrawer (older, more compatible).\n";
    text += L"--audio-api [name] | -a [name]:\t\tSets the audio API to use.  Can be SDL, DirectSound, ASIO, MME, "
            L"ALSA, JACK, OSS, CoreAudio.\n";
    text += L"--debug | -debug:\t\t\t\tOutput debug info to <home dir>/TobranDebugFile<some long number>.txt.\n";
    text += L"--help | -help:\t\t\t\tDisplay this help.\n";
    return text;
}

void CmdLineParams::onOption(const Option& option, const std::wstring& /*value*/)
{
    if (option.name != L"help")
        return;
    const std::wstring text = usageText();
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::cout << Utf8Conversion::toUtf8(text.substr(start, end - start)) << std::endl;
        start = end + 1;
    }
}

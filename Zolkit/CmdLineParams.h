#pragma once
// The program's arguments and declared options. handleParams matches them,
// merges them with the per-user config.txt and hands every value to its
// option's callback. Answers the "help" option itself by printing the usage.

#include <map>
#include <string>
#include <vector>

#include "Zolkit/CmdLineCallback.h"
#include "Zolkit/Option.h"
#include "Zolkit/helper/FilePath.h"

// The program's name: heading of the usage text, window title, and the name
// of the per-user folder that holds config.txt and keyconfig.txt.
extern const std::wstring applicationName;

class CmdLineParams : public CmdLineCallback
{
public:
    // The arguments without the program path.
    explicit CmdLineParams(const std::vector<std::wstring>& arguments);
    ~CmdLineParams() override = default;

    void addOption(const std::wstring& name, const std::wstring& longForm, const std::wstring& shortForm,
                   bool takesValue, const std::wstring& defaultValue, CmdLineCallback* callback);

    // Matches, merges with config.txt (written once, when missing) and calls back.
    void handleParams();

    // Prints the usage for "help"; every other option is ignored.
    void onOption(const Option& option, const std::wstring& value) override;

    // The usage text as printed (each line ends with a line feed).
    std::wstring usageText() const;

    // The per-user folder and config.txt inside it.
    static FilePath getSettingsFolder();
    static FilePath getConfigFilePath();

    // The values handleParams took from config.txt that differ from their
    // option's default, by short form: what to name when a start fails
    // because of one of them, so that the player knows what to edit.
    const std::map<std::wstring, std::wstring>& getStoredValuesUsed() const { return storedValuesUsed; }

    std::vector<std::wstring> arguments;
    std::vector<Option> options;

private:
    std::map<std::wstring, std::wstring> storedValuesUsed;
};

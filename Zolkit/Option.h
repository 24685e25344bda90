#pragma once
// One declared command-line option: how it is written on the command line,
// its key in config.txt, and who receives its value.

#include <string>

class CmdLineCallback;

class Option
{
public:
    Option() = default;
    Option(const std::wstring& name, const std::wstring& longForm, const std::wstring& shortForm,
           bool takesValue, const std::wstring& defaultValue, CmdLineCallback* callback);

    std::wstring name;          // what the callback recognises ("width")
    std::wstring longForm;      // "--width"
    std::wstring shortForm;     // "-w"; also the key in config.txt
    bool takesValue = false;    // whether the next argument is its value
    std::wstring defaultValue;  // stored in a new config.txt; never empty
    CmdLineCallback* callback = nullptr; // not owned
};

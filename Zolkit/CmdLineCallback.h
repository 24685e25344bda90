#pragma once
// Receives the value of a command-line option (or of its stored default).

#include <string>

class Option;

class CmdLineCallback
{
public:
    virtual ~CmdLineCallback() = default;
    virtual void onOption(const Option& option, const std::wstring& value) = 0;
};

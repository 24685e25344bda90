#pragma once
// config.txt while the options are handled: read when it exists, written
// once from the first run's values when it was missing.

#include <map>
#include <string>

#include "Zolkit/helper/UTF8File.h"

class CmdLineParams;

// Orders wide strings by their UTF-16 code units, as the files are sorted.
struct Utf16Less
{
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class OptionStore
{
public:
    explicit OptionStore(CmdLineParams& params);
    ~OptionStore(); // writes config.txt when it did not exist
    OptionStore(const OptionStore&) = delete;
    OptionStore& operator=(const OptionStore&) = delete;

    void set(const std::wstring& shortForm, const std::wstring& value);
    // The stored value of a short form; "" when there is none.
    std::wstring get(const std::wstring& shortForm) const;
    bool fileExisted() const { return existed; }

    UTF8File file;
    std::map<std::wstring, std::wstring, Utf16Less> values;
    bool existed = false;
};

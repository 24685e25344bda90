#pragma once
// Bindings from input names ("Space", "Joy0LeftTrigger") to action names
// ("Action", "P1Attract"), loaded from keyconfig.txt at construction and
// written to it at destruction only when it was missing at start.

#include <map>
#include <string>
#include <vector>

#include "Zolkit/OptionStore.h"
#include "Zolkit/helper/FilePath.h"

class KeyManager
{
public:
    KeyManager();            // loads keyconfig.txt
    virtual ~KeyManager();   // saves it when it was missing at load
    KeyManager(const KeyManager&) = delete;
    KeyManager& operator=(const KeyManager&) = delete;

    // Adds inputName -> action. A default is only added when the file was
    // missing or leaves the action unbound.
    // Virtual so that tests can record the bindings a game adds.
    virtual void addBinding(const std::wstring& action, const std::wstring& inputName, bool isDefault);

    // Empties actions, then appends every action bound to inputName, in order.
    void getActions(const std::wstring& inputName, std::vector<std::wstring>& actions) const;

    void load();
    void save();

    static FilePath getFilePath();

    // Input name -> action; equal input names keep their insertion order.
    std::multimap<std::wstring, std::wstring, Utf16Less> bindings;
    bool saveOnExit = false;
};

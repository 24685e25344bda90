#include "Zolkit/KeyManager.h"

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"

KeyManager::KeyManager()
{
    load();
}

KeyManager::~KeyManager()
{
    if (saveOnExit)
        save();
}

FilePath KeyManager::getFilePath()
{
    FilePath folder = CmdLineParams::getSettingsFolder();
    if (folder.isEmpty())
        return FilePath();
    return folder.getChild(L"keyconfig.txt");
}

void KeyManager::addBinding(const std::wstring& action, const std::wstring& inputName, bool isDefault)
{
    if (isDefault && !saveOnExit)
    {
        // A default only fills an action that the file leaves unbound.
        for (const auto& binding : bindings)
            if (binding.second == action)
                return;
    }
    // multimap::insert places an equal key after the existing ones.
    bindings.insert(std::make_pair(inputName, action));
}

void KeyManager::getActions(const std::wstring& inputName, std::vector<std::wstring>& actions) const
{
    actions.clear();
    auto range = bindings.equal_range(inputName);
    for (auto it = range.first; it != range.second; ++it)
        actions.push_back(it->second);
}

void KeyManager::load()
{
    FilePath path = getFilePath();
    if (!path.exists())
    {
        saveOnExit = true;
        return;
    }
    // Lines are untrusted: each is split at its first space and nothing more
    // is assumed about it (an unknown action name binds harmlessly).
    UTF8File file(path);
    file.readSpaceSeparatedLines([this](const std::wstring& action, const std::wstring& input) {
        bindings.insert(std::make_pair(input, action));
    });
}

void KeyManager::save()
{
    FilePath path = getFilePath();
    if (path.isEmpty())
        return;
    // Only ever written when it was missing at start; one that has appeared
    // since (the player, another copy of the game) is kept as it is, and a
    // copy racing this one finds either no file or this one whole.
    std::wstring text;
    for (const auto& binding : bindings)
        text += binding.second + L" " + binding.first + L"\n";
    UTF8File file(path);
    if (file.writeNew(text) == UTF8File::NewFile::AlreadyThere)
        ZLOG(L"KeyManager: " << path.getPath() << L" appeared meanwhile; not rewritten.");
}

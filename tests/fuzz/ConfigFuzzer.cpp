// libFuzzer target over everything that reads untrusted text at start-up:
// config.txt, keyconfig.txt and the command line. Built and run by
// tools/fuzz.sh.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Zolkit/ApplicationOptions.h"
#include "Zolkit/CmdLineParams.h"
#include "Zolkit/SDL2.0Backend/SDL2_0KeyManager.h"
#include "Zolkit/helper/Utf8Conversion.h"

namespace
{
std::string folder;
std::string root;

void removeRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

class NullCallback : public CmdLineCallback
{
public:
    void onOption(const Option& option, const std::wstring& value) override
    {
        sink += option.name.size() + value.size();
    }
    size_t sink = 0;
};

void place(const std::string& path, bool present, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!present)
        return;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/kelvara-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    root = pattern;
    std::atexit(removeRoot);
    setenv("HOME", pattern, 1);
    setenv("XDG_CONFIG_HOME", pattern, 1);
    folder = std::string(pattern) + "/Kelvara Series";
    std::filesystem::create_directories(folder);
    // The usage text of "--help" is not wanted in the fuzzer's output.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool haveConfig = in.ConsumeBool();
    const bool haveKeys = in.ConsumeBool();
    const std::string config = in.ConsumeRandomLengthString(2048);
    const std::string keys = in.ConsumeRandomLengthString(2048);
    std::vector<std::wstring> args;
    while (in.remaining_bytes() > 0 && args.size() < 12)
        args.push_back(Utf8Conversion::toWide(in.ConsumeRandomLengthString(64)));

    place(folder + "/config.txt", haveConfig, config);
    place(folder + "/keyconfig.txt", haveKeys, keys);

    {
        NullCallback app;
        CmdLineParams params(args);
        ApplicationOptions::declare(params, &app);
        params.handleParams();
    }
    {
        SDL2_0KeyManager keys;
        keys.addBinding(L"Action", L"Space", true);
        keys.addBinding(L"P1Attract", L"Joy0LeftTrigger", true);
        std::vector<std::wstring> actions;
        for (const std::wstring& a : args)
            keys.getActions(a, actions);
        SDL_Keysym sym{};
        sym.sym = static_cast<SDL_Keycode>(size ? data[0] : 0);
        keys.getKeyActions(sym, actions);
    }
    // A file that existed must come through untouched.
    if (haveConfig || haveKeys)
    {
        auto same = [](const std::string& path, const std::string& bytes) {
            std::ifstream f(path, std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            return now == bytes;
        };
        if ((haveConfig && !same(folder + "/config.txt", config)) ||
            (haveKeys && !same(folder + "/keyconfig.txt", keys)))
            std::abort();
    }
    return 0;
}

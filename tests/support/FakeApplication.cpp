#include "support/FakeApplication.h"

#include "Zolkit/GlobalData.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/sound/AudioDevice.h"
#include "Zolkit/AppSettings.h"

FakeApplication::FakeApplication() : ownSettings(new AppSettings()) {}

FakeApplication::~FakeApplication() = default;

void FakeApplication::setResourceList(std::unique_ptr<ResourceList> list)
{
    resourceList = std::move(list);
}

int FakeApplication::init(CmdLineParams& params)
{
    (void)params;
    return 0;
}

void FakeApplication::audioCallback(const float* input, float* output, int frames)
{
    (void)input;
    (void)output;
    (void)frames;
}

void FakeApplication::changeState(std::wstring name, std::wstring argument)
{
    changes.emplace_back(std::move(name), std::move(argument));
}

void FakeApplication::registerGameStateCreator(const std::wstring& name, GameStateCreatorBase* creator,
                                               bool isStart)
{
    (void)creator;
    registeredNames.push_back(name);
    if (isStart)
        startStateName = name;
}

AppSettings* FakeApplication::getAppSettings()
{
    return settingsOverride ? settingsOverride : ownSettings.get();
}

ResourceList* FakeApplication::getResourceList()
{
    if (!resourceList)
        resourceList.reset(new ResourceList());
    return resourceList.get();
}

void FakeApplication::rumble(int joystickInstanceId, float strength, float seconds)
{
    (void)joystickInstanceId;
    (void)strength;
    (void)seconds;
}

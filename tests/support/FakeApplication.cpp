/*
 * Gives the fake application its behaviour. changeState only records requests. followChanges
 * replays the requests it has not yet replayed into the state machine and applies them.
 * registerGameStateCreator records each name and forwards the creator to the machine. The settings
 * and the resource list fall back to objects the fake owns.
 */
#include "support/FakeApplication.h"

#include "Zolkit/GlobalData.h"
#include "Zolkit/ResourceList.h"
#include "Zolkit/sound/AudioDevice.h"
#include "Zolkit/AppSettings.h"

// The owned settings always exist, so getAppSettings has something to return once an override is
// cleared.
FakeApplication::FakeApplication() : ownSettings(new AppSettings()) {}

FakeApplication::~FakeApplication()
{
    // The state first, while everything it may reach is still here.
    states.clear();
}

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
    registeredNames.push_back(name);
    states.registerCreator(name, creator, isStart);
    if (isStart)
        startStateName = name;
}

bool FakeApplication::followChanges(const std::shared_ptr<Sounder>& sounder)
{
    // changesFollowed indexes changes: after 3 were followed, if the test clears the list and adds
    // 1, the size becomes 1, which is less than 3, so replay starts again at 0.
    if (changesFollowed > changes.size())
        changesFollowed = 0; // the test cleared the list
    // Of several requests the last registered one counts, as in the application.
    for (; changesFollowed < changes.size(); ++changesFollowed)
        states.requestChange(changes[changesFollowed].first);
    // Applies only the final pending request and reports whether a new state was made.
    return states.applyPendingChange(this, sounder);
}

AppSettings* FakeApplication::getAppSettings()
{
    return settingsOverride ? settingsOverride : ownSettings.get();
}

ResourceList* FakeApplication::getResourceList()
{
    // Made on first use when no list was set.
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

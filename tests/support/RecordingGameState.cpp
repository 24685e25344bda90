/*
 * Each handler of RecordingGameState fills a Call and passes it to handled, which logs it, stores
 * it, may ask the application for a state change and then runs the hook. Construction and
 * destruction adjust a file-wide live count and append to a log kept in a function-local static,
 * so the log is shared by all states in the process. RecordingStateCreator passes its change
 * settings and hook on to each state it makes.
 */
#include "support/RecordingGameState.h"

#include <algorithm>

#include "Zolkit/helper/Utf8Conversion.h"

namespace
{
// Number of RecordingGameStates constructed and not yet destroyed, read through alive().
int aliveCount = 0;
}

std::vector<std::string>& RecordingGameState::lifeLog()
{
    // Created on first use and never cleared here, so entries from earlier tests remain unless a
    // test clears the log itself.
    static std::vector<std::string> log;
    return log;
}

int RecordingGameState::alive()
{
    return aliveCount;
}

RecordingGameState::RecordingGameState(Application* app, const std::shared_ptr<Sounder>& s,
                                       const std::wstring& stateName)
    : GameState(app, s), sounder(s), name(stateName)
{
    ++aliveCount;
    // The name is converted to UTF-8 because the log holds narrow strings.
    lifeLog().push_back("+" + Utf8Conversion::toUtf8(name));
}

RecordingGameState::~RecordingGameState()
{
    --aliveCount;
    lifeLog().push_back("-" + Utf8Conversion::toUtf8(name));
}

void RecordingGameState::changeIn(const std::string& handler, const std::wstring& target, bool repeat)
{
    changeHandler = handler;
    changeTarget = target;
    changeRepeats = repeat;
}

int RecordingGameState::count(const std::string& handler) const
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.handler == handler; }));
}

void RecordingGameState::handled(Call call)
{
    // For example, a state named A handling update logs "A:update".
    const std::string prefix = Utf8Conversion::toUtf8(name) + ":" + call.handler;
    lifeLog().push_back(prefix);
    calls.push_back(call);
    // An empty changeHandler means no change request is armed.
    if (!changeHandler.empty() && changeHandler == call.handler)
    {
        std::wstring target = changeTarget;
        // Without repeat the request is disarmed before changeState, so it fires only on the first
        // matching call.
        if (!changeRepeats)
            changeHandler.clear();
        changeState(target, L"");
        // Still alive here: the change waits until this handler has returned.
        lifeLog().push_back(prefix + ":asked");
    }
    // The hook runs last, after any change request, and is skipped when empty.
    if (hook)
        hook(*this, call.handler);
}

void RecordingGameState::update()
{
    Call c;
    c.handler = "update";
    handled(c);
}

void RecordingGameState::draw(const std::shared_ptr<Drawer>& drawer, float alpha)
{
    (void)drawer;
    // The drawer is ignored; only alpha is recorded, in value.
    Call c;
    c.handler = "draw";
    c.value = alpha;
    handled(c);
}

void RecordingGameState::actionPressed(const std::wstring& action, const std::wstring& inputName, int modifierIndex)
{
    Call c;
    c.handler = "actionPressed";
    c.action = action;
    c.inputName = inputName;
    c.number = modifierIndex;
    handled(c);
}

void RecordingGameState::actionReleased(const std::wstring& action, const std::wstring& inputName,
                                        int modifierIndex)
{
    Call c;
    c.handler = "actionReleased";
    c.action = action;
    c.inputName = inputName;
    c.number = modifierIndex;
    handled(c);
}

void RecordingGameState::mouseDown(int button, const TwoFloats& position)
{
    Call c;
    c.handler = "mouseDown";
    c.number = button;
    c.position = position;
    handled(c);
}

void RecordingGameState::mouseUp(int button, const TwoFloats& position)
{
    Call c;
    c.handler = "mouseUp";
    c.number = button;
    c.position = position;
    handled(c);
}

void RecordingGameState::mouseMove(const TwoFloats& position)
{
    Call c;
    c.handler = "mouseMove";
    c.position = position;
    handled(c);
}

void RecordingGameState::mouseWheel(bool up)
{
    Call c;
    c.handler = "mouseWheel";
    c.up = up;
    handled(c);
}

void RecordingGameState::analogueInput(const std::wstring& action, float value, int joystickId, int axis)
{
    Call c;
    c.handler = "analogueInput";
    c.action = action;
    c.value = value;
    c.number = joystickId;
    c.axis = axis;
    handled(c);
}

std::shared_ptr<GameState> RecordingStateCreator::create(Application* app, const std::shared_ptr<Sounder>& sounder)
{
    // Every state from one creator gets the same name, so all of them log under it.
    auto state = std::make_shared<RecordingGameState>(app, sounder, name);
    // Change settings are passed on only when set; otherwise the state starts with no request
    // armed.
    if (!changeHandler.empty())
        state->changeIn(changeHandler, changeTarget, changeRepeats);
    state->hook = hook;
    ++created;
    // last is weak, so it expires once the application drops the state.
    last = state;
    return state;
}

void RecordingStateCreator::changeIn(const std::string& handler, const std::wstring& target, bool repeat)
{
    changeHandler = handler;
    changeTarget = target;
    changeRepeats = repeat;
}

/*
 * Maps state names to creators, holds at most one requested change and applies it only when
 * applyPendingChange is called.
 */
#include "Zolkit/GameStateMachine.h"

#include "Zolkit/GameState.h"
#include "Zolkit/GameStateCreatorBase.h"
#include "Zolkit/helper/DebugLog.h"

const std::wstring GameStateMachine::startStateAlias = L"-start state-";

void GameStateMachine::registerCreator(const std::wstring& name, GameStateCreatorBase* creator, bool isStart)
{
    // insert leaves an existing entry alone, so a repeated name keeps its first creator, while
    // isStart still sets startStateName.
    stateCreators.insert(std::make_pair(name, creator));
    if (isStart)
        startStateName = name;
}

GameStateCreatorBase* GameStateMachine::findCreator(const std::wstring& name) const
{
    auto it = stateCreators.find(name);
    return it == stateCreators.end() ? nullptr : it->second;
}

void GameStateMachine::requestChange(const std::wstring& name)
{
    // The alias resolves to the last start registration; with none, the empty name is looked up
    // like any other.
    const std::wstring target = name == startStateAlias ? startStateName : name;
    GameStateCreatorBase* creator = findCreator(target);
    if (!creator)
    {
        ZLOG(L"SDL2_0Application: Could not find a GameStateCreator for " << target);
        return;
    }
    pendingCreator = creator;
    pendingName = target;
}

bool GameStateMachine::applyPendingChange(Application* app, const std::shared_ptr<Sounder>& sounder)
{
    if (!pendingCreator)
        return false;
    GameStateCreatorBase* creator = pendingCreator;
    std::wstring name;
    // The pending fields are taken and cleared before create runs, so a request made by the new
    // state's constructor survives as the next pending change.
    name.swap(pendingName);
    pendingCreator = nullptr;
    // The old state goes first: its destructor runs before the new constructor.
    currentState.reset();
    currentState = creator->create(app, sounder);
    ZLOG(L"SDL2_0Application: New state created: " << name);
    return true;
}

void GameStateMachine::clear()
{
    pendingCreator = nullptr;
    pendingName.clear();
    currentState.reset();
}

/*
 * Implements BackendThread with SDL threads. start creates at most one SDL thread per object, and
 * waitToFinish joins it and clears the handle so the object can start again. The destructor joins
 * any thread still held.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0Thread.h"

#include "Zolkit/helper/DebugLog.h"

SDL2_0Thread::SDL2_0Creator SDL2_0Thread::creator;

SDL2_0Thread::~SDL2_0Thread()
{
    if (thread)
        waitToFinish();
}

bool SDL2_0Thread::start(ThreadFunction function, const std::string& name, void* data)
{
    if (!thread)
    {
        thread = SDL_CreateThread(function, name.c_str(), data);
        if (!thread)
            ZLOG(L"SDL1.2Thread: Could not create thread.");
    }
    return thread != nullptr;
}

void SDL2_0Thread::waitToFinish()
{
    if (!thread)
    {
        ZLOG(L"SDL1.2Thread: Calling waitToFinish() on a non-existent thread.");
        return;
    }
    SDL_WaitThread(thread, nullptr);
    thread = nullptr;
}

std::shared_ptr<BackendThread> SDL2_0Thread::SDL2_0Creator::create()
{
    return std::make_shared<SDL2_0Thread>();
}

void SDL2_0Thread::SDL2_0Creator::sleep(int milliseconds)
{
    // Negative delays are clamped to zero before the cast, because SDL_Delay takes an unsigned
    // count.
    SDL_Delay(static_cast<Uint32>(milliseconds < 0 ? 0 : milliseconds));
}

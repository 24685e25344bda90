/*
 * Backs the lock with an SDL semaphore; if creating it fails, lock returns false and unlock does
 * nothing. The entry point registers the static creator so that helpers get these locks.
 */
#include "Zolkit/SDL2.0Backend/SDL2_0CriticalSection.h"

#include "Zolkit/helper/DebugLog.h"

SDL2_0CriticalSection::SDL2_0Creator SDL2_0CriticalSection::creator;

SDL2_0CriticalSection::SDL2_0CriticalSection()
{
    semaphore = SDL_CreateSemaphore(1);
    if (!semaphore)
        ZLOG(L"SDL1.2CriticalSection: Could not create semaphore!");
}

SDL2_0CriticalSection::~SDL2_0CriticalSection()
{
    if (semaphore)
        SDL_DestroySemaphore(semaphore);
}

bool SDL2_0CriticalSection::lock()
{
    if (!semaphore)
        return false;
    return SDL_SemWait(semaphore) == 0;
}

void SDL2_0CriticalSection::unlock()
{
    if (semaphore)
        SDL_SemPost(semaphore);
}

std::shared_ptr<BackendCritSec> SDL2_0CriticalSection::SDL2_0Creator::create()
{
    return std::make_shared<SDL2_0CriticalSection>();
}

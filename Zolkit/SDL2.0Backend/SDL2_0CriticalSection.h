/*
 * Declares the semaphore-backed lock and a nested creator whose single static instance builds new
 * locks for the helpers' factory.
 */
#pragma once
#include <SDL.h>

#include "Zolkit/helper/BackendCritSec.h"

// A lock as an SDL semaphore of count 1.
class SDL2_0CriticalSection : public BackendCritSec
{
public:
    SDL2_0CriticalSection();
    ~SDL2_0CriticalSection() override;
    bool lock() override;
    void unlock() override;

    class SDL2_0Creator : public BackendCritSec::Creator
    {
    public:
        std::shared_ptr<BackendCritSec> create() override;
    };
    static SDL2_0Creator creator;

private:
    SDL_sem* semaphore = nullptr;
};

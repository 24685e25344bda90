/*
 * Declares the SDL-backed thread and its Creator. The static creator object hands out new
 * SDL2_0Thread instances and sleeps through SDL.
 */
#pragma once
#include <SDL.h>

#include "Zolkit/helper/BackendThread.h"

// A thread as an SDL thread.
class SDL2_0Thread : public BackendThread
{
public:
    ~SDL2_0Thread() override;
    bool start(ThreadFunction function, const std::string& name, void* data) override;
    void waitToFinish() override;

    class SDL2_0Creator : public BackendThread::Creator
    {
    public:
        std::shared_ptr<BackendThread> create() override;
        void sleep(int milliseconds) override;
    };
    static SDL2_0Creator creator;

private:
    // Null before start and after the thread has been joined.
    SDL_Thread* thread = nullptr;
};

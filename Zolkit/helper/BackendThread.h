/*
 * Interface a backend implements to run a function on a named thread and wait for it. Its Creator
 * makes such threads and offers a sleep in milliseconds.
 */
#pragma once
#include <memory>
#include <string>

// A thread implementation supplied by a backend.
class BackendThread
{
public:
    typedef int (*ThreadFunction)(void* data);

    virtual ~BackendThread() = default;
    virtual bool start(ThreadFunction function, const std::string& name, void* data) = 0;
    virtual void waitToFinish() = 0;

    class Creator
    {
    public:
        virtual ~Creator() = default;
        virtual std::shared_ptr<BackendThread> create() = 0;
        virtual void sleep(int milliseconds) = 0;
    };
};

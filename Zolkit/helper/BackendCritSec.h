#pragma once
#include <memory>

// A lock implementation supplied by a backend.
class BackendCritSec
{
public:
    virtual ~BackendCritSec() = default;
    virtual bool lock() = 0;
    virtual void unlock() = 0;

    class Creator
    {
    public:
        virtual ~Creator() = default;
        virtual std::shared_ptr<BackendCritSec> create() = 0;
    };
};

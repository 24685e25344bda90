#pragma once
// A lock made through the registered backend factory. Not re-entrant. Without
// a registered factory at construction it has no backend and locks nothing.

#include <memory>

#include "Zolkit/helper/BackendCritSec.h"

class CriticalSection
{
public:
    CriticalSection();

    static void addCreator(BackendCritSec::Creator* creator);

    bool lock();
    void unlock();
    bool hasBackend() const { return static_cast<bool>(backend); }

private:
    std::shared_ptr<BackendCritSec> backend;
};

/*
 * Keeps one global factory. Each CriticalSection asks it for a backend lock at construction and
 * forwards lock and unlock to it.
 */
#include "Zolkit/helper/CriticalSection.h"

namespace
{
BackendCritSec::Creator* lockCreator = nullptr;
}

void CriticalSection::addCreator(BackendCritSec::Creator* creator)
{
    lockCreator = creator;
}

CriticalSection::CriticalSection()
{
    if (lockCreator)
        backend = lockCreator->create();
}

bool CriticalSection::lock()
{
    return backend ? backend->lock() : false;
}

void CriticalSection::unlock()
{
    if (backend)
        backend->unlock();
}

/*
 * Keeps one process-wide thread creator: the first registration wins, later ones are logged and
 * ignored, and getCreator returns it or null.
 */
#include "Zolkit/helper/Thread.h"

#include "Zolkit/helper/DebugLog.h"

namespace
{
BackendThread::Creator* threadCreator = nullptr;
}

void Thread::addCreator(BackendThread::Creator* creator)
{
    if (threadCreator)
    {
        ZLOG(L"Thread: Trying to add multiple BackendThread::Creators!");
        return;
    }
    threadCreator = creator;
}

BackendThread::Creator* Thread::getCreator()
{
    return threadCreator;
}

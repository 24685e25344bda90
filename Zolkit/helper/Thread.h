#pragma once
// Holder of the thread factory. The program starts no thread of its own; the
// factory is registered so that one could.

#include "Zolkit/helper/BackendThread.h"

class Thread
{
public:
    static void addCreator(BackendThread::Creator* creator);
    static BackendThread::Creator* getCreator();
};

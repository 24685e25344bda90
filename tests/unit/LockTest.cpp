// Locks and threads through their registered backends.
#include <gtest/gtest.h>

#include "Zolkit/SDL2.0Backend/SDL2_0CriticalSection.h"
#include "Zolkit/SDL2.0Backend/SDL2_0Thread.h"
#include "Zolkit/helper/CriticalSection.h"
#include "Zolkit/helper/Thread.h"
#include "support/LogCapture.h"

namespace
{
// State handed to both threads through the void* argument: the counter is guarded by lock, and
// allLocked is cleared if any lock attempt fails, so a backend-less lock shows up as a failure
// rather than as silent racing.
struct Shared
{
    CriticalSection lock;
    long long counter = 0;
    bool allLocked = true;
};

// Each call makes 200000 increments, each a separate read and write under the lock. With two
// threads any lost update leaves the total below 400000.
int addMany(void* data)
{
    Shared& shared = *static_cast<Shared*>(data);
    for (int i = 0; i < 200000; ++i)
    {
        // A failed lock skips the increment as well, so the counter also comes up short.
        if (!shared.lock.lock())
        {
            shared.allLocked = false;
            continue;
        }
        long long v = shared.counter; // read, then write: torn without the lock
        shared.counter = v + 1;
        shared.lock.unlock();
    }
    return 0;
}
}

TEST(CriticalSection, WithoutARegisteredFactoryItLocksNothing)
{
    // Clearing the factory makes later CriticalSections backend-less: lock() reports failure and
    // unlock() does nothing.
    CriticalSection::addCreator(nullptr);
    CriticalSection lock;
    EXPECT_FALSE(lock.hasBackend());
    EXPECT_FALSE(lock.lock());
    lock.unlock(); // harmless
    // Registering afterwards affects only objects constructed from then on, as the two checks
    // below show.
    CriticalSection::addCreator(&SDL2_0CriticalSection::creator);
    CriticalSection later;
    EXPECT_TRUE(later.hasBackend());
    EXPECT_FALSE(lock.hasBackend()); // made before registration: stays without
}

TEST(CriticalSection, SdlSemaphoreExcludesTwoThreads)
{
    // Registered again here so this test does not depend on which tests ran before it.
    CriticalSection::addCreator(&SDL2_0CriticalSection::creator);
    Shared shared;
    ASSERT_TRUE(shared.lock.hasBackend());
    SDL2_0Thread first, second;
    ASSERT_TRUE(first.start(addMany, "adder1", &shared));
    ASSERT_TRUE(second.start(addMany, "adder2", &shared));
    // Both threads must have finished before the counter is read; otherwise the total is still
    // changing.
    first.waitToFinish();
    second.waitToFinish();
    EXPECT_TRUE(shared.allLocked);
    EXPECT_EQ(shared.counter, 400000);

    // Copies share the one lock.
    CriticalSection copy = shared.lock;
    // The lock taken through the copy is released through the original and then the reverse, which
    // only pairs up if both objects hold the same backend.
    ASSERT_TRUE(copy.lock());
    shared.lock.unlock();
    ASSERT_TRUE(shared.lock.lock());
    copy.unlock();
}

namespace
{
int waitForFlag(void* data)
{
    // The gate is created with count 0, so the thread stays blocked, and so still running, until
    // the test posts once.
    SDL_sem* gate = static_cast<SDL_sem*>(data);
    SDL_SemWait(gate);
    return 0;
}
}

TEST(SDL2_0Thread, SecondStartWhileRunningStartsNothing)
{
    SDL_sem* gate = SDL_CreateSemaphore(0);
    SDL2_0Thread thread;
    EXPECT_TRUE(thread.start(waitForFlag, "gated", gate));
    EXPECT_TRUE(thread.start(waitForFlag, "gated", gate)); // still the first thread
    // One post releases one waiter, so exactly one thread can get past the gate.
    SDL_SemPost(gate);
    thread.waitToFinish(); // a second thread would wait for ever on the gate
    SDL_DestroySemaphore(gate);

    // Once the thread has been joined, a further waitToFinish only logs; the expected text is
    // matched exactly as the backend writes it.
    LogCapture log;
    thread.waitToFinish();
    EXPECT_TRUE(log.contains(L"SDL1.2Thread: Calling waitToFinish() on a non-existent thread."));
}

TEST(Thread, OnlyTheFirstFactoryIsKept)
{
    // An earlier test may already have registered a creator; either way a non-null one must be
    // kept.
    Thread::addCreator(&SDL2_0Thread::creator);
    BackendThread::Creator* first = Thread::getCreator();
    ASSERT_NE(first, nullptr);
    // A distinct creator object, so the pointer comparison below can tell it apart from the kept
    // one.
    SDL2_0Thread::SDL2_0Creator other;
    LogCapture log;
    Thread::addCreator(&other);
    EXPECT_EQ(log.count(L"Thread: Trying to add multiple BackendThread::Creators!"), 1);
    EXPECT_EQ(Thread::getCreator(), first);
    // The kept creator still builds a working backend thread.
    std::shared_ptr<BackendThread> made = first->create();
    EXPECT_TRUE(made);
}

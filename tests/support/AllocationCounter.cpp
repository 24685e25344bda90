/*
 * Replaces every global form of operator new and delete with versions built on malloc,
 * aligned_alloc and free. Each version counts on the calling thread only while at least one Scope
 * is open there. A Scope records the thread's counters when it is made, and allocations() and
 * frees() are differences from those starting values. The counters never reset, and nested scopes
 * each see the counts since their own start.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Per thread, so that the test runner's own threads never count.
thread_local int openScopes = 0;
// Counts grow for the thread's whole life; only differences are reported.
thread_local long allocationCount = 0;
thread_local long freeCount = 0;

void* allocate(std::size_t size)
{
    if (openScopes > 0)
        ++allocationCount;
    // malloc(0) may return null, so a zero-size new asks for one byte and still gets a usable
    // non-null pointer.
    void* p = std::malloc(size ? size : 1);
    // Throwing matches the throwing forms of new; the nothrow forms below catch this and return
    // null.
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align)
{
    if (openScopes > 0)
        ++allocationCount;
    std::size_t a = static_cast<std::size_t>(align);
    // Alignment is raised to at least pointer size.
    if (a < sizeof(void*))
        a = sizeof(void*);
    // aligned_alloc needs a size that is a multiple of the alignment: size 20 with alignment 16
    // rounds to 32, and size 0 becomes one alignment unit.
    std::size_t rounded = (size + a - 1) / a * a;
    void* p = std::aligned_alloc(a, rounded ? rounded : a);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void release(void* p)
{
    // Deleting null counts nothing.
    if (!p)
        return;
    if (openScopes > 0)
        ++freeCount;
    // Memory from malloc and from aligned_alloc alike is released with free.
    std::free(p);
}
}

// Snapshots the counters, so the reported figures start at zero for this scope.
AllocationCounter::Scope::Scope() : startAllocations(allocationCount), startFrees(freeCount)
{
    ++openScopes;
}

AllocationCounter::Scope::~Scope()
{
    // Counting goes on until the outermost scope on this thread closes.
    --openScopes;
}

long AllocationCounter::Scope::allocations() const { return allocationCount - startAllocations; }
long AllocationCounter::Scope::frees() const { return freeCount - startFrees; }

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms turn a failure into nullptr instead of an exception.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try { return allocateAligned(size, align); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    try { return allocateAligned(size, align); } catch (...) { return nullptr; }
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// Size and alignment arguments are ignored, because free needs neither.
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

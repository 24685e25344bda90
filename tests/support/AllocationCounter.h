#pragma once
// Counts heap allocations and frees made on the current thread while a Scope
// is alive. Linking this file into a test executable replaces the global
// operator new and delete (they forward to malloc and free and count only on
// a thread that has a Scope open), so a test can show that code such as the
// audio render touches the heap not at all.

class AllocationCounter
{
public:
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        long allocations() const;
        long frees() const;

    private:
        long startAllocations;
        long startFrees;
    };
};

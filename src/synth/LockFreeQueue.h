#pragma once
// A fixed-size single-producer, single-consumer ring of plain values. Push
// never waits: a full ring refuses the value. Pop never waits: an empty ring
// gives nothing. Neither allocates, so the audio thread can drain it.

#include <atomic>
#include <cstddef>

template <typename T, std::size_t Capacity>
class LockFreeQueue
{
    static_assert((Capacity & (Capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer side. False when the ring is full (the value is dropped).
    bool push(const T& value)
    {
        std::size_t tail = writeIndex.load(std::memory_order_relaxed);
        std::size_t head = readIndex.load(std::memory_order_acquire);
        if (tail - head >= Capacity)
            return false;
        slots[tail & (Capacity - 1)] = value;
        writeIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool pop(T& value)
    {
        std::size_t head = readIndex.load(std::memory_order_relaxed);
        std::size_t tail = writeIndex.load(std::memory_order_acquire);
        if (head == tail)
            return false;
        value = slots[head & (Capacity - 1)];
        readIndex.store(head + 1, std::memory_order_release);
        return true;
    }

    std::size_t sizeApprox() const
    {
        return writeIndex.load(std::memory_order_acquire) - readIndex.load(std::memory_order_acquire);
    }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    T slots[Capacity];
    alignas(64) std::atomic<std::size_t> writeIndex{0};
    alignas(64) std::atomic<std::size_t> readIndex{0};
};

#pragma once
// A fixed-size array of floats held by value, with the element-wise
// arithmetic that the array tweeners need to morph between parameter sets.

#include <cstddef>

template <typename T, std::size_t N>
class TobranArray
{
public:
    TobranArray()
    {
        for (std::size_t i = 0; i < N; ++i)
            values[i] = T();
    }

    T& operator[](std::size_t i) { return values[i]; }
    const T& operator[](std::size_t i) const { return values[i]; }
    static constexpr std::size_t size() { return N; }

    TobranArray operator+(const TobranArray& o) const
    {
        TobranArray r;
        for (std::size_t i = 0; i < N; ++i)
            r.values[i] = values[i] + o.values[i];
        return r;
    }

    TobranArray operator*(T s) const
    {
        TobranArray r;
        for (std::size_t i = 0; i < N; ++i)
            r.values[i] = values[i] * s;
        return r;
    }

    bool operator==(const TobranArray& o) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (!(values[i] == o.values[i]))
                return false;
        return true;
    }

private:
    T values[N];
};

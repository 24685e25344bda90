#pragma once
// Sets Random's counter for a test and puts the old value back afterwards.

#include "Zolkit/Random.h"

class ScopedRandomCounter
{
public:
    explicit ScopedRandomCounter(int value) : saved(Random::instance().getCounter())
    {
        Random::instance().setCounter(value);
    }
    ~ScopedRandomCounter() { Random::instance().setCounter(saved); }

private:
    int saved;
};

#pragma once

#include "Runtime/core/threads/Thread.h"

#include <chrono>

namespace threadtest
{
// Polls `condition` every millisecond until it holds or `seconds` pass;
// false means the deadline passed first.
template <class Condition>
bool WaitFor(Condition condition, double seconds = 10.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Thread::Sleep(0.001);
    }
    return true;
}
} // namespace threadtest

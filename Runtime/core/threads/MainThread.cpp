#include "Runtime/core/threads/MainThread.h"

#include <atomic>

namespace
{
std::atomic<pthread_t> g_MainThread{pthread_self()};
} // namespace

PlatformThreadHandle CurrentThreadHandle()
{
    return pthread_self();
}

void RegisterMainThread()
{
    g_MainThread.store(pthread_self());
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), g_MainThread.load()) != 0;
}

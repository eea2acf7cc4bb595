#pragma once
// The record of the main thread: the thread that loads the program.

#include <atomic>
#include <pthread.h>

using PlatformThreadHandle = pthread_t;

/// The platform handle of the calling thread.
PlatformThreadHandle CurrentThreadHandle();
/// Stores the calling thread as the main thread. Runs when the program loads;
/// tests that run on another thread may call it again.
void RegisterMainThread();

namespace MainThreadRecord
{
// Every thread's own marker, and the main thread's: comparing their addresses
// is a thread-pointer offset and a load, with no call. Script calls ask it on
// every invocation.
extern constinit thread_local char t_Marker;
extern std::atomic<const char*> g_MainMarker;
} // namespace MainThreadRecord

/// True on the thread recorded by RegisterMainThread.
inline bool CurrentThreadIsMainThread()
{
    return &MainThreadRecord::t_Marker == MainThreadRecord::g_MainMarker.load(std::memory_order_acquire);
}

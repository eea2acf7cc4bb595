#include "Runtime/core/threads/MainThread.h"

namespace MainThreadRecord
{
constinit thread_local char t_Marker = 0;
// The thread that loads the program runs the static initialisers.
std::atomic<const char*> g_MainMarker{&t_Marker};
} // namespace MainThreadRecord

PlatformThreadHandle CurrentThreadHandle()
{
    return pthread_self();
}

void RegisterMainThread()
{
    MainThreadRecord::g_MainMarker.store(&MainThreadRecord::t_Marker, std::memory_order_release);
}

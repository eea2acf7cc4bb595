#pragma once
// What the C heap hook (HeapCallHook.h) counts by, apart from the hook
// itself, so that code of the program other than the hook's one file can
// leave a call out: a library boundary whose library has a heap of its own.

#include <atomic>

namespace heapcalls
{
/// Calls of the C heap while g_Counting is on.
inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_HeapCalls{0};

/// While on, only the calls the program's own code makes on the thread that
/// turned counting on are counted: the engine is linked into the program,
/// while the driver, the script runtime and the C++ runtime are shared
/// libraries with heaps of their own, and the driver's threads allocate
/// whenever they like. The engine's operator new is the program's, so what
/// any library allocates with new counts as the engine's.
inline std::atomic<bool> g_ProgramCallsOnly{false};
inline thread_local bool t_CountingThread = false;
/// Called with each counted call's caller, when set (a diagnosis's backtrace).
inline void (*g_OnCountedCall)(void* caller) = nullptr;

/// While alive, this thread's heap calls are not the program's: around a
/// call into a library that keeps a heap of its own (the GL driver, which
/// may tail-call the heap, so that the caller seems to be the program's).
class LibraryCall
{
public:
    LibraryCall() : m_Was(t_CountingThread) { t_CountingThread = false; }
    ~LibraryCall() { t_CountingThread = m_Was; }
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;

private:
    bool m_Was;
};
} // namespace heapcalls

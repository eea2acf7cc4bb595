#pragma once
// Threads other than the main thread that call managed code attach to the
// runtime first. A small table counts the attaches of each thread, so nested
// attaches leave the runtime only at the last detach; at most four threads
// are attached at once through it. Any thread may use it.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/threads/MainThread.h"

/// Entries of the attached-thread table.
constexpr int kMaxAttachedScriptingThreads = 4;

/// Attaches the calling thread in the domain, or counts one more attach of a
/// thread already in the table. The calling thread's handle; 0 when the table
/// is full (the thread is then not attached).
PlatformThreadHandle AttachCurrentThreadToScripting(MonoDomain* domain);
/// Counts one detach; the runtime lets the thread go at the last one. 1 when
/// the calling thread had an entry, else 0.
int DetachCurrentThreadFromScripting();

/// True when the calling thread may run managed code (it is attached).
bool IsCurrentThreadAttachedToScripting();
/// The error of a call that needs an attached thread and has none.
void ReportThreadNotAttachedToScripting();

/// Attaches for the scope when the calling thread is not the main thread.
class ScopedScriptingThreadAttach
{
public:
    explicit ScopedScriptingThreadAttach(MonoDomain* domain);
    ~ScopedScriptingThreadAttach();
    ScopedScriptingThreadAttach(const ScopedScriptingThreadAttach&) = delete;
    ScopedScriptingThreadAttach& operator=(const ScopedScriptingThreadAttach&) = delete;

private:
    bool m_Attached;
};

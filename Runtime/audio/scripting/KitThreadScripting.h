#pragma once
// Scripts called on the kit's threads (filters on the mixer, clip readers on
// the stream thread) need the thread attached to the runtime. Attaching and
// detaching around every block costs more than a small filter's work, so a
// kit thread attaches at its first call and stays attached until it leaves
// the kit (the kit's thread-end callback, which the audio manager installs).
// Per-block attaching stays available to compare the two.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// For the length of one script call on a kit thread: attached to the domain
/// (nothing on the main thread). Attached() false means the call must not run.
class KitThreadScriptScope
{
public:
    explicit KitThreadScriptScope(MonoDomain* domain);
    ~KitThreadScriptScope();
    KitThreadScriptScope(const KitThreadScriptScope&) = delete;
    KitThreadScriptScope& operator=(const KitThreadScriptScope&) = delete;
    bool Attached() const { return m_Attached; }

private:
    bool m_Attached = false;
    bool m_DetachAtEnd = false;
};

/// The kit's thread-end callback: detaches a thread the scope left attached.
void DetachKitThreadFromScripting();
/// True: attach and detach around every call (for comparison only).
void SetKitThreadAttachEveryCall(bool everyCall);

/*
 * Attaches the calling thread for one script call, or finds it already usable, and hands the later
 * detach either to the scope's destructor or to the thread-end function. A thread-local flag links
 * the two.
 */
#include "Runtime/audio/scripting/KitThreadScripting.h"

#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/core/threads/MainThread.h"

#include <atomic>

namespace
{
thread_local bool t_AttachedForKit = false;
std::atomic<bool> g_AttachEveryCall{false};
} // namespace

KitThreadScriptScope::KitThreadScriptScope(MonoDomain* domain)
{
    if (CurrentThreadIsMainThread())
    {
        m_Attached = true;
        return;
    }
    if (t_AttachedForKit)
    {
        m_Attached = true;
        return;
    }
    if (domain == nullptr || AttachCurrentThreadToScripting(domain) == 0)
        return;
    m_Attached = true;
    // Per-call mode leaves the thread flag false, so the destructor detaches and
    // DetachKitThreadFromScripting finds nothing left to undo.
    if (g_AttachEveryCall.load(std::memory_order_relaxed))
        m_DetachAtEnd = true;
    else
        t_AttachedForKit = true;
}

KitThreadScriptScope::~KitThreadScriptScope()
{
    if (m_DetachAtEnd)
        DetachCurrentThreadFromScripting();
}

void DetachKitThreadFromScripting()
{
    if (!t_AttachedForKit)
        return;
    t_AttachedForKit = false;
    DetachCurrentThreadFromScripting();
}

void SetKitThreadAttachEveryCall(bool everyCall)
{
    g_AttachEveryCall.store(everyCall);
}

#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
struct AttachedThread
{
    /// 0 marks a free entry.
    PlatformThreadHandle handle;
    MonoThread* thread;
    int count;
};

/// Mode flags of the report: an error that names no object.
constexpr int kNotAttachedMode = 0x40001;

Mutex& TableMutex()
{
    static Mutex mutex;
    return mutex;
}

AttachedThread g_AttachedThreads[kMaxAttachedScriptingThreads];

AttachedThread* FindEntry(PlatformThreadHandle handle)
{
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.handle != 0 && pthread_equal(entry.handle, handle))
            return &entry;
    }
    return nullptr;
}

AttachedThread* FindFreeEntry()
{
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.handle == 0)
            return &entry;
    }
    return nullptr;
}
} // namespace

PlatformThreadHandle AttachCurrentThreadToScripting(MonoDomain* domain)
{
    const PlatformThreadHandle self = CurrentThreadHandle();
    // Held across the runtime's own attach and detach, so an entry never
    // names a thread the runtime does not know yet.
    Mutex::AutoLock lock(TableMutex());
    if (AttachedThread* entry = FindEntry(self))
    {
        ++entry->count;
        return self;
    }
    AttachedThread* entry = FindFreeEntry();
    if (entry == nullptr)
        return 0;
    entry->thread = mono_thread_attach(domain);
    entry->handle = self;
    entry->count = 1;
    return self;
}

int DetachCurrentThreadFromScripting()
{
    Mutex::AutoLock lock(TableMutex());
    AttachedThread* entry = FindEntry(CurrentThreadHandle());
    if (entry == nullptr)
        return 0;
    if (--entry->count == 0)
    {
        mono_thread_detach(entry->thread);
        *entry = AttachedThread{};
    }
    return 1;
}

bool IsCurrentThreadAttachedToScripting()
{
    // The runtime sets the current domain on the threads it knows, and only on them.
    return mono_domain_get() != nullptr;
}

void ReportThreadNotAttachedToScripting()
{
    ReportLogEntry("Thread is not attached to scripting runtime", 0, "", 0, kNotAttachedMode);
}

ScopedScriptingThreadAttach::ScopedScriptingThreadAttach(MonoDomain* domain)
    : m_Attached(!CurrentThreadIsMainThread() && AttachCurrentThreadToScripting(domain) != 0)
{
}

ScopedScriptingThreadAttach::~ScopedScriptingThreadAttach()
{
    if (m_Attached)
        DetachCurrentThreadFromScripting();
}

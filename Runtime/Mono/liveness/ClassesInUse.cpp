#include "Runtime/Mono/liveness/ClassesInUse.h"

#include <mono/metadata/profiler.h>

#include <atomic>
#include <mutex>

struct _MonoProfiler
{
    std::mutex lock;
    std::vector<MonoVTable*> vtables;
};

namespace
{
MonoProfiler g_Recorder;
std::atomic<bool> g_Recording{false};

/// Called with the runtime's loader locks held: takes only its own.
void RecordVTable(MonoProfiler* recorder, MonoVTable* vtable)
{
    const std::lock_guard<std::mutex> guard(recorder->lock);
    recorder->vtables.push_back(vtable);
}
} // namespace

void StartRecordingClassesInUse()
{
    if (g_Recording.exchange(true))
        return;
    MonoProfilerHandle handle = mono_profiler_create(&g_Recorder);
    mono_profiler_set_vtable_loaded_callback(handle, &RecordVTable);
}

bool IsRecordingClassesInUse()
{
    return g_Recording.load();
}

std::vector<MonoClass*> GetClassesInUse(MonoDomain* domain)
{
    std::vector<MonoVTable*> made;
    {
        const std::lock_guard<std::mutex> guard(g_Recorder.lock);
        made = g_Recorder.vtables;
    }
    MonoImage* core = mono_get_corlib();
    std::vector<MonoClass*> classes;
    classes.reserve(made.size());
    for (MonoVTable* vtable : made)
    {
        MonoClass* klass = mono_vtable_class(vtable);
        if (mono_vtable_domain(vtable) == domain && mono_class_get_image(klass) != core)
            classes.push_back(klass);
    }
    return classes;
}

#include "Runtime/Mono/runtime/MonoPerfMap.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/utilities/LogReport.h"

#include <mono/metadata/profiler.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

struct _MonoProfiler
{
    std::FILE* map = nullptr;
};

namespace
{
void WriteCompiledMethod(MonoProfiler* profiler, MonoMethod* method, MonoJitInfo* info)
{
    char* name = mono_method_full_name(method, 1);
    std::fprintf(profiler->map, "%p %x %s\n", mono_jit_info_get_code_start(info),
                 static_cast<unsigned>(mono_jit_info_get_code_size(info)), name);
    // Flushed per method: the process may end without closing the map.
    std::fflush(profiler->map);
    mono_free(name);
}
} // namespace

void StartMonoPerfMapIfAsked()
{
    const char* asked = std::getenv("VELTO_PERF_MAP");
    if (asked == nullptr || std::strcmp(asked, "1") != 0)
        return;
    static MonoProfiler profiler;
    char path[64];
    std::snprintf(path, sizeof(path), "/tmp/perf-%d.map", static_cast<int>(getpid()));
    // A fresh file only: /tmp is shared, so a link planted at the name is
    // refused rather than followed.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    profiler.map = descriptor < 0 ? nullptr : fdopen(descriptor, "w");
    if (profiler.map == nullptr && descriptor >= 0)
        close(descriptor);
    if (profiler.map == nullptr)
    {
        ErrorString(FormatString("The profiler's symbol map %s could not be written", path));
        return;
    }
    MonoProfilerHandle handle = mono_profiler_create(&profiler);
    mono_profiler_set_jit_done_callback(handle, &WriteCompiledMethod);
}

/*
 * Answers the managed profiler calls with fixed values, apart from three memory totals read from
 * the memory manager. The on/off getters return false, the setters report an error and drop their
 * argument, and the sampling calls have empty bodies. The memory totals pass through one clamp,
 * because scripts receive them as 32-bit numbers. Nothing here raises a managed exception or keeps
 * state.
 */
#include "Runtime/bindings/player/VeltoEngineProfiler.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
constexpr const char* kProfilerNotSupported = "Profiler is not supported in this build";

// The scripts' figures are 32 bits wide: more than that reads as the largest.
std::uint32_t ScriptMemoryFigure(std::size_t bytes)
{
    // The minimum is taken at full width, before the cast. On a 64-bit build 5 GiB (5368709120)
    // reads as 4294967295; a bare cast would wrap it to 1073741824.
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

MonoBoolean Profiler_get_supported()
{
    return false;
}

MonoString* Profiler_get_logFile()
{
    return nullptr;
}

void Profiler_set_logFile(MonoString*)
{
    // The path is dropped, so get_logFile still returns null afterwards.
    ErrorString(kProfilerNotSupported);
}

MonoBoolean Profiler_get_enableBinaryLog()
{
    return false;
}

void Profiler_set_enableBinaryLog(MonoBoolean)
{
    ErrorString(kProfilerNotSupported);
}

MonoBoolean Profiler_get_enabled()
{
    return false;
}

void Profiler_set_enabled(MonoBoolean)
{
    ErrorString(kProfilerNotSupported);
}

// Unlike the setters, this and the sampling calls stay silent, so scripts with sampling left in do
// not fill the log.
void Profiler_AddFramesFromFile(MonoString*)
{
}

void Profiler_BeginSample(MonoString*, MonoObject*)
{
}

void Profiler_BeginSampleOnly(MonoString*)
{
}

void Profiler_EndSample()
{
}

std::uint32_t Profiler_get_usedHeapSize()
{
    // A constant, not a measurement; the three figures below are the same.
    return 0;
}

std::uint32_t Profiler_GetRuntimeMemorySize(MonoObject*)
{
    return 0;
}

std::uint32_t Profiler_GetMonoHeapSize()
{
    return 0;
}

std::uint32_t Profiler_GetMonoUsedSize()
{
    return 0;
}

std::uint32_t Profiler_GetTotalAllocatedMemory()
{
    return ScriptMemoryFigure(GetMemoryManager().GetTotalAllocatedMemory());
}

std::uint32_t Profiler_GetTotalReservedMemory()
{
    return ScriptMemoryFigure(GetMemoryManager().GetTotalReservedMemory());
}

std::uint32_t Profiler_GetTotalUnusedReservedMemory()
{
    // Each total is clamped separately, so differences between them lose their meaning past the
    // limit: 6 GiB reserved and 5 GiB allocated both read as 4294967295.
    return ScriptMemoryFigure(GetMemoryManager().GetTotalUnusedReservedMemory());
}
} // namespace

void RegisterProfilerInternalCalls(InternalCallRegistrar registrar)
{
// One token gives both the managed name and the function: PROFILER_CALL(get_enabled) registers
// "VeltoEngine.Profiler::get_enabled" with Profiler_get_enabled. Renaming a function therefore
// renames what Mono looks up.
#define PROFILER_CALL(member) registrar("VeltoEngine.Profiler::" #member, ToInternalCallFunction(&Profiler_##member))
    PROFILER_CALL(get_supported);
    PROFILER_CALL(get_logFile);
    PROFILER_CALL(set_logFile);
    PROFILER_CALL(get_enableBinaryLog);
    PROFILER_CALL(set_enableBinaryLog);
    PROFILER_CALL(get_enabled);
    PROFILER_CALL(set_enabled);
    PROFILER_CALL(AddFramesFromFile);
    PROFILER_CALL(BeginSample);
    PROFILER_CALL(BeginSampleOnly);
    PROFILER_CALL(EndSample);
    PROFILER_CALL(get_usedHeapSize);
    PROFILER_CALL(GetRuntimeMemorySize);
    PROFILER_CALL(GetMonoHeapSize);
    PROFILER_CALL(GetMonoUsedSize);
    PROFILER_CALL(GetTotalAllocatedMemory);
    PROFILER_CALL(GetTotalReservedMemory);
    PROFILER_CALL(GetTotalUnusedReservedMemory);
#undef PROFILER_CALL
}

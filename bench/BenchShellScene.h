#pragma once
// What the kit's shell benchmarks do to the scene a headless shell runs:
// refreshes timed by the main thread's processor time, renderers and
// behaviours switched by their objects' names, the managed bytes of steady
// refreshes and the last presented frame's draws.

#include "Classes/PresentedFrameStats.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Object.h"

#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <vector>

inline double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Refreshes to present, each timed by the main thread's processor time
/// (the shell's refresh runs on it; Mesa's rasteriser threads are not).
inline void RunMainThreadRefreshes(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double start = ThreadProcessorSeconds();
        if (!RunRefreshesUntilPresent())
        {
            state.SkipWithError("no frame was presented");
            return;
        }
        state.SetIterationTime(ThreadProcessorSeconds() - start);
    }
}

/// The components of a class whose game objects are named prefix and a
/// number, in the numbers' order.
template <typename T>
std::vector<T*> NumberedComponents(int classID, const std::string& prefix)
{
    std::vector<Object*> found;
    Object::FindObjectsOfClass(classID, &found, true);
    std::vector<std::pair<int, T*>> numbered;
    for (Object* object : found)
    {
        T* component = static_cast<T*>(object);
        // A script object (a data asset, say) is of the class and on no game object.
        if (component->GetGameObjectPtr() == nullptr)
            continue;
        const std::string name = component->GetGameObject().GetName();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            numbered.emplace_back(std::atoi(name.c_str() + prefix.size()), component);
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (const auto& entry : numbered)
        out.push_back(entry.second);
    return out;
}

/// The first count of the components enabled, the others disabled.
template <typename T>
void EnableFirst(const std::vector<T*>& components, size_t count)
{
    for (size_t i = 0; i < components.size(); ++i)
        components[i]->SetEnabled(i < count);
}

/// The managed bytes the main thread has allocated so far.
inline long long ManagedBytesAllocated()
{
    static MonoMethod* method = nullptr;
    if (method == nullptr)
    {
        MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
        method = gc != nullptr ? mono_class_get_method_from_name(gc, "GetAllocatedBytesForCurrentThread", 0) : nullptr;
        if (method == nullptr)
            return -1;
    }
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, nullptr, &exception);
    return exception == nullptr && result != nullptr ? *static_cast<long long*>(mono_object_unbox(result)) : -1;
}

/// The managed bytes a steady refresh allocates, over refreshes after a few to settle.
inline double ManagedBytesPerRefresh(int refreshes)
{
    for (int i = 0; i < 10; ++i)
        RunRefreshesUntilPresent();
    // The counter's answer comes boxed: what one reading costs is taken off.
    const long long first = ManagedBytesAllocated();
    const long long before = ManagedBytesAllocated();
    for (int i = 0; i < refreshes; ++i)
        RunRefreshesUntilPresent();
    const long long after = ManagedBytesAllocated();
    if (first < 0 || before < 0 || after < 0)
        return -1.0;
    return static_cast<double>(after - before - (before - first)) / refreshes;
}

/// The device's draws of the last presented frame, after a few refreshes; -1 when none was presented.
inline int DrawsOfAPresentedFrame()
{
    for (int i = 0; i < 3; ++i)
        RunRefreshesUntilPresent();
    unsigned draws = 0;
    if (!HasPresentedFrameStats() ||
        std::sscanf(DescribeLastPresentedFrameStats().c_str(), "Frame stats: draws %u", &draws) != 1)
        return -1;
    return static_cast<int>(draws);
}

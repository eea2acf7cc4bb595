#pragma once
// The kit benches whose loops are static methods of a behaviour of the
// scene the headless shell runs: the class found by the behaviour's script
// name, and a loop over one of several fixtures invoked through
// BenchScriptLoop.h.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/objects/model/Object.h"

#include "bench/BenchScriptLoop.h"

#include <string>
#include <vector>

/// The class of the first behaviour of the script; null when there is none.
inline MonoClass* FindBehaviourClass(const std::string& script)
{
    std::vector<Object*> found;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &found, true);
    for (Object* object : found)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetScriptClassName() == script && behaviour->GetInstance() != nullptr)
            return mono_object_get_class(behaviour->GetInstance());
    }
    return nullptr;
}

/// Invokes loops.name(which, count) once per iteration, count items each.
inline void RunFixtureLoop(benchmark::State& state, MonoClass* loops, const char* name, int which, int count)
{
    void* arguments[] = {&which, &count};
    RunManagedLoop(state, mono_class_get_method_from_name(loops, name, 2), arguments, count);
}

/// loops.name(which), an int; -1 when it threw or is missing.
inline int CallFixtureQuery(MonoClass* loops, const char* name, int which)
{
    MonoMethod* method = mono_class_get_method_from_name(loops, name, 1);
    void* arguments[] = {&which};
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    return exception == nullptr && result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

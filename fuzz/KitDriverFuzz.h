#pragma once
// A kit's fuzz harness: each input goes as a byte array to the Run method of
// a C# driver class, compiled when the target starts against the kit's
// assembly. Run answers 0, or 1 with Fault() saying what broke. A managed
// exception out of the driver, a fault, or an input that takes more than a
// second fails, and the failing input is written where -artifact_prefix says.

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestKits.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct KitDriverFuzz
{
    const char* harness;         // names the harness in its messages
    const char* kitAssembly;     // "Twine.dll"; null for a driver over the engine module alone
    const char* driverSource;    // the driver's C# file
    const char* driverAssembly;  // "TweenFuzz.dll"; its namespace is the name without ".dll"
    const char* helperSource = nullptr;  // a second C# file compiled with the driver, or none
    // Collect the managed heap after each input and run the releases its
    // finalizers queue for the main thread, for a kit whose inputs leave
    // native blocks only a finalizer frees (a full collection costs about a
    // millisecond, so the other drivers do without).
    bool collectsAfterEachInput = false;
    // What a frame would do after each input for the engine parts the
    // driver reaches (the harness runs no frames), or nothing.
    void (*afterEachInput)() = nullptr;
};

namespace kit_driver_fuzz
{
struct State
{
    const char* harness = "kit driver";
    MonoClass* driver = nullptr;
    // The runtime's own handler takes the abort signal, so the fuzzer never
    // writes the failing input: the harness does.
    std::string artifactPrefix = "./";
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    bool collectsAfterEachInput = false;
    void (*afterEachInput)() = nullptr;
};

inline State& Current()
{
    static State state;
    return state;
}

[[noreturn]] inline void Fail(const std::string& why)
{
    State& state = Current();
    std::fprintf(stderr, "%s: %s\n", state.harness, why.c_str());
    if (state.input != nullptr)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < state.inputSize; ++i)
            hash = (hash ^ state.input[i]) * 16777619u;
        char name[32];
        std::snprintf(name, sizeof(name), "crash-%08x", static_cast<unsigned>(hash));
        const std::string path = state.artifactPrefix + name;
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(state.input, 1, state.inputSize, file);
            std::fclose(file);
            std::fprintf(stderr, "%s: the input is in %s\n", state.harness, path.c_str());
        }
    }
    std::abort();
}

inline std::string Text(MonoObject* object)
{
    MonoObject* inner = nullptr;
    MonoString* text = object != nullptr ? mono_object_to_string(object, &inner) : nullptr;
    if (text == nullptr)
        return "an object without a text";
    char* utf8 = mono_string_to_utf8(text);
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

inline MonoObject* Invoke(const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(Current().driver, method, arguments, &exception);
    if (exception != nullptr)
        Fail(std::string("the driver raised ") + Text(exception));
    return result;
}
} // namespace kit_driver_fuzz

inline int StartKitDriverFuzz(const KitDriverFuzz& fuzz, int* argc, char*** argv)
{
    using namespace kit_driver_fuzz;
    State& state = Current();
    state.harness = fuzz.harness;
    state.collectsAfterEachInput = fuzz.collectsAfterEachInput;
    state.afterEachInput = fuzz.afterEachInput;
    const std::string option = "-artifact_prefix=";
    for (int i = 1; argc != nullptr && i < *argc; ++i)
    {
        if (std::string((*argv)[i]).rfind(option, 0) == 0)
            state.artifactPrefix = (*argv)[i] + option.size();
    }
    if (!StartScriptingTestEngine())
        Fail("the scripting runtime did not start");
    if (fuzz.kitAssembly != nullptr && !CopyKitAssemblyForScripts(fuzz.kitAssembly))
        Fail(std::string("no ") + fuzz.kitAssembly + " in the build");
    std::vector<std::string> kit;
    if (fuzz.kitAssembly != nullptr)
        kit.push_back(fuzz.kitAssembly);
    std::vector<TestAssemblySource> sources;
    for (const char* path : {fuzz.driverSource, fuzz.helperSource})
    {
        if (path == nullptr)
            continue;
        std::ifstream source(path);
        const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
        if (text.empty())
            Fail(std::string("no C# source in ") + path);
        sources.push_back({sources.empty() ? "Driver.cs" : "Helper.cs", text});
    }
    std::string output;
    if (!CompileTestAssembly(fuzz.driverAssembly, sources, kit, &output))
        Fail("the driver does not compile: " + output);
    kit.push_back(fuzz.driverAssembly);
    CreateLoadedMonoManager(MakeScriptingTestAssemblyNames(kit));
    InstallScriptingTestComponentHost();
    const std::string assembly = fuzz.driverAssembly;
    state.driver = FindTestClass(assembly.substr(0, assembly.size() - 4).c_str(), "Driver");
    if (state.driver == nullptr)
        Fail("no driver class");
    Invoke("Setup", nullptr);
    // The kit's log lines, by the thousand, stay out of the fuzzer's output.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    return 0;
}

inline int RunKitDriverFuzz(const uint8_t* data, size_t size)
{
    using namespace kit_driver_fuzz;
    State& state = Current();
    const auto start = std::chrono::steady_clock::now();
    state.input = data;
    state.inputSize = size;
    void* arguments[] = {CreateScriptingByteArray(data, size)};
    MonoObject* result = Invoke("Run", arguments);
    if (UnboxInt(result) != 0)
        Fail(Text(Invoke("Fault", nullptr)));
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1))
        Fail("an input took more than a second");
    state.input = nullptr;
    // What only a managed wrapper's finalizer frees the player releases once
    // a frame. No frame runs here, so such an input collects and runs those
    // releases itself: left over, they made every input end with more
    // allocations than frees, and the fuzzer scanned the whole heap for
    // leaks after each one.
    if (state.collectsAfterEachInput)
    {
        // Mostly the young generation alone, where an input's own objects
        // are: a full collection each time took half of an input's time. Now
        // and then all of it, for what a collection inside an input moved to
        // the old generation.
        static unsigned inputs = 0;
        CollectManagedGarbageAndFinalize(++inputs % 64 != 0);
        RunQueuedMainThreadReleases();
    }
    if (state.afterEachInput != nullptr)
        state.afterEachInput();
    return 0;
}

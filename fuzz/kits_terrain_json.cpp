// Bytes as text for the terrain kit's documents, run by a C# driver
// (kits_terrain_json_driver.cs) in the embedded runtime over the kit
// assembly: the kit's JSON reader, then the FromText of a path, a terrain
// material and a terrain's settings. Every input ends in a value or a
// managed exception (the driver takes those), never in a crash; a value's
// text reads back to itself, and no input may take a second.

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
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

namespace
{
MonoClass* g_Driver = nullptr;
// The runtime's own handler takes the abort signal, so the fuzzer never
// writes the failing input: the harness does, where -artifact_prefix says.
std::string g_ArtifactPrefix = "./";
const uint8_t* g_Input = nullptr;
size_t g_InputSize = 0;

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "kits_terrain_json: %s\n", why.c_str());
    if (g_Input != nullptr)
    {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < g_InputSize; ++i)
            hash = (hash ^ g_Input[i]) * 16777619u;
        char name[32];
        std::snprintf(name, sizeof(name), "crash-%08x", static_cast<unsigned>(hash));
        const std::string path = g_ArtifactPrefix + name;
        if (FILE* file = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(g_Input, 1, g_InputSize, file);
            std::fclose(file);
            std::fprintf(stderr, "kits_terrain_json: the input is in %s\n", path.c_str());
        }
    }
    std::abort();
}

std::string ExceptionText(MonoObject* exception)
{
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(exception, &inner);
    if (text == nullptr)
        return "an exception without a text";
    char* utf8 = mono_string_to_utf8(text);
    std::string result(utf8);
    mono_free(utf8);
    return result;
}

MonoObject* Invoke(const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(g_Driver, method, arguments, &exception);
    if (exception != nullptr)
        Fail(std::string("the driver raised ") + ExceptionText(exception));
    return result;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string option = "-artifact_prefix=";
    for (int i = 1; argc != nullptr && i < *argc; ++i)
    {
        if (std::string((*argv)[i]).rfind(option, 0) == 0)
            g_ArtifactPrefix = (*argv)[i] + option.size();
    }
    if (!StartScriptingTestEngine())
        Fail("the scripting runtime did not start");
    if (!CopyKitAssemblyForScripts("Assembly-CSharp-firstpass.dll"))
        Fail("no Assembly-CSharp-firstpass.dll in the build");
    std::ifstream source(VELTO_TERRAIN_FUZZ_DRIVER);
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    std::string output;
    if (text.empty() || !CompileTestAssembly("TerrainFuzz.dll", {{"Driver.cs", text}}, {"Assembly-CSharp-firstpass.dll"}, &output))
        Fail("the driver does not compile: " + output);
    CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"Assembly-CSharp-firstpass.dll", "TerrainFuzz.dll"}));
    InstallScriptingTestComponentHost();
    g_Driver = FindTestClass("TerrainFuzz", "Driver");
    if (g_Driver == nullptr)
        Fail("no driver class");
    Invoke("Setup", nullptr);
    // The kit's warnings, by the thousand, stay out of the log.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto start = std::chrono::steady_clock::now();
    g_Input = data;
    g_InputSize = size;
    void* arguments[] = {CreateScriptingByteArray(data, size)};
    MonoObject* result = Invoke("Run", arguments);
    if (UnboxInt(result) != 0)
    {
        MonoObject* fault = Invoke("Fault", nullptr);
        Fail(ExceptionText(fault));
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1))
        Fail("an input took more than a second");
    g_Input = nullptr;
    return 0;
}

/*
 * Brings up the scripting test engine with the game's managed assemblies and a harness compiled on
 * the spot, then lets a native caller run one harness method on raw bytes. Starting copies the
 * assemblies into the test's managed folder, registers the native compression functions, compiles
 * the harness against those copies and loads everything into one manager, which is kept until the
 * stop call. The byte harness entry points build on this: one starts the scripts and finds the
 * method, the other wraps each input in a managed array and invokes it. Starting must come before
 * any lookup or call.
 */
#include "game/tests/host/GameScriptHost.h"

#include "Libraries/ByteCompressor.h"
#include "Libraries/LzmaCoder.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// Null until a start succeeds and again after a stop; the stop function destroys it.
MonoManager* g_Manager = nullptr;

// In the order the scripting manager loads them.
const char* const kGameAssemblies[] = {"WebRestKit.dll", "Assembly-CSharp-firstpass.dll", "Twine.dll",
                                       "Assembly-VeltoScript-firstpass.dll", "Assembly-VeltoScript.dll",
                                       "Assembly-CSharp.dll"};

/// The kits' assemblies come from the engine's managed folder, the game's from its own.
bool IsKitAssembly(const char* name)
{
    // Whole names are compared, so "Assembly-CSharp.dll" is not taken for its firstpass namesake
    // and comes from the game's folder.
    return std::strcmp(name, "WebRestKit.dll") == 0 || std::strcmp(name, "Assembly-CSharp-firstpass.dll") == 0 ||
           std::strcmp(name, "Twine.dll") == 0;
}

// Keeps the file name and replaces a copy already there. The error_code overload makes a failed
// copy a message and a false result instead of an exception.
bool CopyAssembly(const std::filesystem::path& from)
{
    std::error_code error;
    const std::filesystem::path to = std::filesystem::path(GetScriptingTestManagedFolder()) / from.filename();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        std::fprintf(stderr, "game scripts: cannot copy %s: %s\n", from.c_str(), error.message().c_str());
    return !error;
}
} // namespace

bool StartGameScripts(const std::string& harnessAssembly, const std::vector<TestAssemblySource>& harnessSources)
{
    if (!StartScriptingTestEngine())
        return false;
    // The copies have to be in place before the harness is compiled, since it references two of
    // them. The first failed copy ends the start.
    for (const char* name : kGameAssemblies)
    {
        const std::filesystem::path folder = IsKitAssembly(name) ? VELTO_MANAGED_DIR
                                                                                       : VELTO_GAME_MANAGED_DIR;
        if (!CopyAssembly(folder / name))
            return false;
    }
    // Registered before the manager loads the assemblies, so the names are known by the time any
    // script can call them.
    RegisterMonoNativeSymbol("ByteCompressorCompress", reinterpret_cast<const void*>(&ByteCompressorCompress));
    RegisterMonoNativeSymbol("ByteCompressorDecompress", reinterpret_cast<const void*>(&ByteCompressorDecompress));
    RegisterMonoNativeSymbol("LzmaEncoderProperties", reinterpret_cast<const void*>(&LzmaEncoderProperties));
    RegisterMonoNativeSymbol("LzmaCoderOpenEncoder", reinterpret_cast<const void*>(&LzmaCoderOpenEncoder));
    RegisterMonoNativeSymbol("LzmaCoderOpenDecoder", reinterpret_cast<const void*>(&LzmaCoderOpenDecoder));
    RegisterMonoNativeSymbol("LzmaCoderRun", reinterpret_cast<const void*>(&LzmaCoderRun));
    RegisterMonoNativeSymbol("LzmaCoderClose", reinterpret_cast<const void*>(&LzmaCoderClose));
    std::string output;
    if (!CompileTestAssembly(harnessAssembly, harnessSources, {"Assembly-CSharp.dll", "WebRestKit.dll"}, &output))
    {
        std::fprintf(stderr, "game scripts: the harness does not compile:\n%s\n", output.c_str());
        return false;
    }
    // The harness goes last, after the game assemblies it refers to.
    std::vector<std::string> scripts(std::begin(kGameAssemblies), std::end(kGameAssemblies));
    scripts.push_back(harnessAssembly);
    g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames(scripts));
    return g_Manager != nullptr;
}

// The manager is destroyed while the engine is still running. Clearing the pointer keeps a second
// stop from destroying it again, and a stop after a failed start skips that step.
void StopGameScripts()
{
    if (g_Manager != nullptr)
        DestroyObjectAndFree(g_Manager);
    g_Manager = nullptr;
    StopScriptingTestEngine();
}

// A missing class and a missing method end alike, in one message and null. The parameter count
// must match too, so an overload with another count is not found.
MonoMethod* FindGameMethod(const char* nameSpace, const char* className, const char* method, int parameterCount)
{
    MonoClass* klass = FindTestClass(nameSpace, className);
    MonoMethod* found = klass != nullptr ? mono_class_get_method_from_name(klass, method, parameterCount) : nullptr;
    if (found == nullptr)
        std::fprintf(stderr, "game scripts: no method %s.%s.%s\n", nameSpace, className, method);
    return found;
}

// The result belongs to the garbage collector. With length 0 nothing is copied, so bytes may then
// be null.
MonoArray* NewGameByteArray(const void* bytes, size_t length)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), length);
    if (length > 0)
        std::memcpy(mono_array_addr(array, char, 0), bytes, length);
    return array;
}

// The method must take exactly one parameter. A failed start skips the lookup, and either failure
// aborts, so the returned pointer is never null.
MonoMethod* StartGameByteHarness(const std::string& harnessAssembly, const TestAssemblySource& harnessSource,
                                 const char* nameSpace, const char* className, const char* method)
{
    MonoMethod* found = StartGameScripts(harnessAssembly, {harnessSource})
                            ? FindGameMethod(nameSpace, className, method, 1)
                            : nullptr;
    if (found == nullptr)
        std::abort();
    // Installed only after the start and lookup succeeded, so the hook does not affect messages
    // logged before that.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    return found;
}

// The method must be static, as no instance is passed, and take a byte array. An exception that
// escapes the script aborts the process, so inputs the harness expects to fail must be caught in
// managed code.
int CallGameByteHarness(MonoMethod* method, const uint8_t* data, size_t size, const char* target, const char* failure)
{
    void* arguments[] = {NewGameByteArray(data, size)};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        std::fprintf(stderr, "%s: %s\n", target, failure);
        std::abort();
    }
    // A returned value arrives boxed and is read as an int, so the method must return a 32-bit
    // integer or nothing; a void method gives null and counts as 0.
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : 0;
}

#include "Runtime/Mono/runtime/MonoNativeSymbols.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/core/threads/Mutex.h"

#include <cstring>
#include <map>
#include <string>

namespace
{
/// The library every registered name is mapped to; no such file exists.
constexpr const char* kRegisteredEntriesLibrary = "__VeltoRegisteredEntries";

struct NativeSymbolTable
{
    Mutex mutex;
    std::map<std::string, const void*> functions;
    bool fallbackInstalled = false;
};

NativeSymbolTable& Table()
{
    static NativeSymbolTable table;
    return table;
}

void* LoadRegisteredEntries(const char* name, int, char**, void*)
{
    // The runtime probes decorated forms of the name too ("lib...so").
    if (name == nullptr || std::strstr(name, kRegisteredEntriesLibrary) == nullptr)
        return nullptr;
    return &Table();
}

void* FindRegisteredEntry(void* handle, const char* name, char**, void*)
{
    if (handle != &Table() || name == nullptr)
        return nullptr;
    NativeSymbolTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    auto found = table.functions.find(name);
    return found != table.functions.end() ? const_cast<void*>(found->second) : nullptr;
}

void* CloseRegisteredEntries(void*, void*)
{
    return nullptr;
}

void MapName(const char* name)
{
    mono_dllmap_insert(nullptr, "__Internal", name, kRegisteredEntriesLibrary, name);
}
} // namespace

void RegisterMonoAotModule(const void*)
{
    // The JIT compiles every assembly as it loads: there is nothing to hand over.
}

void RegisterMonoNativeSymbol(const char* name, const void* function)
{
    if (name == nullptr || function == nullptr)
        return;
    NativeSymbolTable& table = Table();
    {
        Mutex::AutoLock lock(table.mutex);
        table.functions[name] = function;
    }
    if (IsMonoRuntimeInitialized())
        MapName(name);
}

void InstallMonoNativeSymbols()
{
    NativeSymbolTable& table = Table();
    Mutex::AutoLock lock(table.mutex);
    if (!table.fallbackInstalled)
    {
        mono_dl_fallback_register(&LoadRegisteredEntries, &FindRegisteredEntry, &CloseRegisteredEntries, nullptr);
        table.fallbackInstalled = true;
    }
    for (const auto& entry : table.functions)
        MapName(entry.first.c_str());
}

/*
 * Brings the engine core up and down, with an atomic flag that makes a repeated start or stop
 * return at once.
 */
#include "Runtime/core/utilities/EngineCore.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/StaticInitList.h"

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<bool> g_EngineCoreInitialized{false};
bool g_CleanupRegistered = false;

void CleanupAtExit()
{
    CleanupEngineCore();
}
} // namespace

void InitializeEngineCore()
{
    if (g_EngineCoreInitialized.exchange(true))
        return;
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    // This flag outlives a cleanup, so a second start does not register the exit handler twice.
    if (!g_CleanupRegistered)
    {
        g_CleanupRegistered = true;
        std::atexit(CleanupAtExit);
    }
}

void CleanupEngineCore()
{
    if (!g_EngineCoreInitialized.exchange(false))
        return;
    // The static cleanups come before the detach, while the main thread still has its allocators.
    StaticInitList::RunCleanups();
    ResetCurrentDirectory();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
}

bool IsEngineCoreInitialized()
{
    return g_EngineCoreInitialized.load();
}

#pragma once
// What every fuzz target's LLVMFuzzerInitialize starts with: the main
// thread, the memory manager's allocators, the static initialisers, and a
// console that prints nothing (the targets report their inputs' faults by
// the thousand).

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"

inline void StartFuzzEngine()
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    SetPrintHook([](int, const char*, va_list) { return 0; });
}

#pragma once
// The engine-start sequence of the test programs that bring the object model
// up themselves. A test main calls these in order and registers its own
// classes between them:
//
//     StartEngineCoreForTests();
//     RegisterAllClasses();            // and the program's own classes
//     InitializeClassesForTests(kWithMessages);
//     return RunTestsAndStopEngine(argc, argv);

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"

#include <gtest/gtest.h>

enum ClassStartUp
{
    /// The class initialisers only.
    kClassesOnly,
    /// Then the message dispatch table, the manager slots' class IDs, the
    /// post-initialisers (which register message handlers) and the table's build.
    kWithMessages,
};

/// The main thread, the memory manager's allocators and the static initialisers.
inline void StartEngineCoreForTests()
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
}

inline void InitializeClassesForTests(ClassStartUp startUp)
{
    Object::CallClassInitializers();
    if (startUp == kClassesOnly)
        return;
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
}

/// Runs the tests, then takes the engine down in the reverse order of its
/// start. beforeCleanup stops what the program started on top (threads).
inline int RunTestsAndStopEngine(int argc, char** argv, void (*beforeCleanup)() = nullptr)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (beforeCleanup != nullptr)
        beforeCleanup();
    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

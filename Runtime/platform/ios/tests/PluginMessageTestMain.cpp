// Brings the object model up the way engine start does, runs the plug-in
// message tests and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    // Class initializers work on registered classes, so registration comes first. The
    // post-initializers wait until the dispatch table exists and the manager slots have their
    // class IDs.
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    // Detaching comes last because the end-of-frame call above still goes through the memory
    // manager on this thread. The test result was saved earlier, so a failed test still sets the
    // exit code.
    GetMemoryManager().DetachThread();
    return result;
}

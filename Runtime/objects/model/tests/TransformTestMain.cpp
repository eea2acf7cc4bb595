// Brings the object model up the way engine start does, with the transform
// tests' listener class registered for "OnTransformChanged" and a stand-in
// rect transform, runs the tests and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/TransformTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    // Before the table classes, so that the stand-in takes the rect transform's ID.
    RegisterClass_TestRectTransform();
    RegisterAllClasses();
    RegisterClass_TransformChangeListener();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    RegisterTransformTestMessageHandlers();
    MessageDispatchTable::Build();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

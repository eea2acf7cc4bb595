// Brings the object model up in the order of engine start, with the
// persistence tests' classes (one of them in the script behaviour's slot),
// runs the tests, stops the preload thread and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    {
        // Taking over the script behaviour's slot is reported; it is meant here.
        ReportCapture quiet;
        RegisterClass_PersistentTestScript();
    }
    RegisterClass_PersistentTestAsset();
    RegisterClass_PersistentTestAbstract();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    DestroyPreloadManager();
    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

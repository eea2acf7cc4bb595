// Brings the object model up the way engine start does (memory, static
// initialisers, class registration), records the first run-time IDs handed
// out, runs the tests and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

int g_FirstRuntimeInstanceIDs[2];
size_t g_InitialInstanceIDBucketCount;

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    RegisterClass_ModelTestObject();
    RegisterClass_ModelTestAbstract();
    Object::CallClassInitializers();
    g_InitialInstanceIDBucketCount = Object::GetInstanceIDTableBucketCount();

    for (int& id : g_FirstRuntimeInstanceIDs)
    {
        Object* object = Object::CreateByClassID(ClassID_ModelTestObject);
        id = object ? object->GetInstanceID() : 0;
        DestroyObjectAndFree(object);
    }
    ModelTestLog().clear();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

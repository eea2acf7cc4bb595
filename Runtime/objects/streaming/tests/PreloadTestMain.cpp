// Brings the object model up as engine start does, with the persistent and
// preloading test classes, runs the tests and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    {
        ReportCapture quiet;
        RegisterClass_PersistentTestScript();
    }
    RegisterClass_PersistentTestAsset();
    RegisterClass_PersistentTestAbstract();
    RegisterPreloadTestClasses();
    Object::CallClassInitializers();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    DestroyPreloadManager();
    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

// Brings the object model up as engine start does, with this program's test
// classes (one of them in the script behaviour's slot), runs the tests and
// takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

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

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

// Brings the object model up as engine start does (memory, static
// initialisers, class registration, the test classes), runs the tests and
// takes it down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/tests/SerializeTestClasses.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    RegisterClass_SerializeTestNode();
    RegisterClass_SerializeTestScript();
    Object::CallClassInitializers();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

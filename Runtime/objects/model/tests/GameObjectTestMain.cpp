// Brings the object model up in the order of engine start, with the message
// dispatch table numbered before the post-initializers register handlers and
// built after them.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

std::vector<LogCapture::Entry> g_BuildReports;

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    RegisterClass_ModelTestObject();
    RegisterGameObjectTestClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    Object::CallClassPostInitializers();
    {
        // The deliberately mismatched test handler is reported here.
        LogCapture quiet;
        MessageDispatchTable::Build();
        g_BuildReports = quiet.Entries();
    }

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

// Brings the engine up in start-up order with the player's classes handed to
// the class registration first, runs the tests and takes everything down.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

#include <gtest/gtest.h>

std::vector<LogCapture::Entry> g_StartUpReports;

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    {
        LogCapture capture;
        RegisterPlayerClasses();
        RegisterAllClasses();
        Object::CallClassInitializers();
        MessageDispatchTable::Create();
        ManagerSlotTable::ResolveClassIDs();
        Object::CallClassPostInitializers();
        MessageDispatchTable::Build();
        g_StartUpReports = capture.Entries();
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

// Brings the object model up the way engine start does, with stand-ins for the
// manager classes of later systems registered before the class table's
// records, runs the tests and takes everything down again.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/CursorState.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/ManagersTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    RegisterAllClasses();
    RegisterManagerTestClasses();
    Object::CallClassInitializers();
    ManagerSlotTable::ResolveClassIDs();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    DestroyAllManagers();
    CursorState::Destroy();
    Object::CallClassCleanups();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}

// Brings the object model up the way engine start does, with stand-ins for the
// manager classes of later systems registered before the class table's
// records, runs the tests and takes everything down again.

#include "Runtime/objects/model/CursorState.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/ManagersTestSupport.h"

namespace
{
void DestroyTestManagers()
{
    DestroyAllManagers();
    CursorState::Destroy();
}
} // namespace

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    RegisterManagerTestClasses();
    InitializeClassesForTests(kClassesOnly);
    ManagerSlotTable::ResolveClassIDs();

    return RunTestsAndStopEngine(argc, argv, &DestroyTestManagers);
}

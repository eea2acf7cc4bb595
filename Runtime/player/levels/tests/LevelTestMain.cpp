// Brings the engine up with the player's classes, the persistent test asset
// and a lightmap settings stand-in, runs the level tests and takes it down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/player/levels/tests/LevelTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterPlayerClasses();
    RegisterAllClasses();
    RegisterClass_PersistentTestAsset();
    {
        // Taking over the lightmap settings' slot is reported; it is meant here.
        ReportCapture quiet;
        RegisterClass_LevelTestLightmapSettings();
    }
    // As InitializeClassesForTests(kWithMessages), with the link-list
    // receiver's handler registered before the dispatch table is built.
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    RegisterLinkTestMessageHandler();
    MessageDispatchTable::Build();

    return RunTestsAndStopEngine(argc, argv, &DestroyPreloadManager);
}

// Brings the engine up with the player's classes, the persistent-manager
// test classes and stand-ins for the asset classes of the built-in table,
// runs the tests and takes everything down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/resources/tests/BuiltinStandIns.h"

void RegisterClass_AssetUserComponentForTests();

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    {
        LogCapture quiet;
        RegisterPlayerClasses();
        RegisterAllClasses();
        RegisterClass_ModelTestObject();
        RegisterClass_PersistentTestAsset();
        RegisterBuiltinStandIns();
        RegisterClass_AssetUserComponentForTests();
        InitializeClassesForTests(kWithMessages);
    }
    return RunTestsAndStopEngine(argc, argv);
}

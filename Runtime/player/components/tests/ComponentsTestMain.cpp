// Brings the engine up with the player's classes and the component stand-ins,
// installs the player's component services, runs the tests and takes
// everything down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/player/components/PlayerComponentServices.h"
#include "Runtime/player/components/tests/ComponentTestClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterComponentTestClasses();
    RegisterAllClasses();
    RegisterComponentTestOnlyClasses();
    InitializeClassesForTests(kWithMessages);

    PlayerComponentServices services;
    SetComponentServices(&services);
    const int result = RunTestsAndStopEngine(argc, argv, [] { SetComponentServices(nullptr); });
    return result;
}

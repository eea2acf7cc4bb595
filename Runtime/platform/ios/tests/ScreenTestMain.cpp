// Brings the object model up with the player's classes (the input manager is
// one), runs the screen, device, crash-report and input tests and takes
// everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterPlayerClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv);
}

// Brings the engine up with the player's classes, so that the screen, device,
// crash-report and input tests, the touch table and the sensor store meet a
// real input manager; runs the tests and takes everything down again.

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

// Brings the engine up with the player's classes, so that the shell's sensors
// and controllers feed a real sensor store and input manager, in a sandbox
// of its own that goes with the program; runs the tests and takes it all down.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

int main(int argc, char** argv)
{
    testsupport::TempFolder sandbox;
    HostFoundation::SetSandboxRoot(sandbox.Path());

    StartEngineCoreForTests();
    RegisterPlayerClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv);
}

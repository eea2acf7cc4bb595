// Brings the object model up with the 2D physics classes, as the player
// does: the settings' class initialisation makes the 2D world.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterPhysics2DClasses();
    RegisterAllClasses();
    RegisterClass_MessageRecorder2D();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

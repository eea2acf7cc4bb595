// Brings the object model up with the renderer and 3D physics classes, as
// the player does: the manager's class initialisation starts the physics kit.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/RendererClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    RegisterAllClasses();
    RegisterClass_MessageRecorder3D();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up with the renderer and 3D physics classes, as
// the player does: the manager's class initialisation starts the physics kit.
// With VELTO_PHYSICS_TESTS_DRAWING the texture, shader and camera modules
// too, for tests that draw through a camera.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/RendererClasses.h"
#ifdef VELTO_PHYSICS_TESTS_DRAWING
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"
#endif

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
#ifdef VELTO_PHYSICS_TESTS_DRAWING
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
#endif
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    RegisterAllClasses();
    RegisterClass_MessageRecorder3D();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
#ifdef VELTO_PHYSICS_TESTS_DRAWING
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
#endif
    return result;
}

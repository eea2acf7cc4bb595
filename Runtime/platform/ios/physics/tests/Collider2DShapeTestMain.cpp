// Brings the object model up with the texture, shader, renderer and 2D
// physics classes, so that colliders meet real sprite renderers.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterPhysics2DClasses();
    RegisterAllClasses();
    RegisterClass_MessageRecorder2D();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the classes a particle system lives
// among (textures, shaders, cameras, renderers, the player's managers) and
// the particle module itself, runs the tests and takes everything down.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeParticles();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupParticles();
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

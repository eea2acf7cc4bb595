// Brings the object model up with the classes a drawn terrain needs
// (textures, shaders, cameras, renderers, the player's managers and the
// terrain classes), runs the terrain's drawing tests on Mesa and takes
// everything down.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeTerrain();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupTerrain();
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

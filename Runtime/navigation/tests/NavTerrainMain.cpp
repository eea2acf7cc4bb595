// Brings the object model up with the classes a terrain lives among, the
// terrain classes (whose initialisation installs the terrain manager) and
// the navigation classes.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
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
    RegisterNavigationClasses();
    RegisterAllClasses();
    RegisterClass_TerrainChangeRecorder();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupTerrain();
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

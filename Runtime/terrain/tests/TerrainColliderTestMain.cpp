// Brings the object model up with the renderer, 3D physics and terrain
// classes, as the player does (the physics manager's class start starts the
// kit), runs the collider tests and takes everything down.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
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
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    InitializeTerrain();
    RegisterAllClasses();
    RegisterClass_MessageRecorder3D();
    RegisterClass_TerrainChangeRecorder();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupTerrain();
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the texture, shader, camera, renderer and
// UI canvas classes, runs the canvas frame tests on the devices and takes it
// down.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    RegisterCameraClasses();
    RegisterRendererClasses();
    UIModule::AddToModuleList();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

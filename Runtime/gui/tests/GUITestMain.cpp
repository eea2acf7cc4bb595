// Brings the object model up with the camera, texture, renderer, text and
// GUI classes and the UI canvas's, without a graphics device.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void Cleanup()
{
    CleanupGUI();
    CleanupText();
}
} // namespace

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    RegisterCameraClasses();
    RegisterRendererClasses();
    InitializeText();
    InitializeGUI();
    UIModule::AddToModuleList();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv, &Cleanup);
}

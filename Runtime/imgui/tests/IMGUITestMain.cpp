// Brings the object model up with the texture, camera, renderer, text and
// GUI classes and a test behaviour to stand for scripts, without a
// graphics device or a scripting runtime: the native GUI alone.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void Cleanup()
{
    CleanupGUIState();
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
    RegisterAllClasses();
    RegisterClass_TestBehaviour();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv, &Cleanup);
}

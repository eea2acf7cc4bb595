// Brings the object model up with the renderer classes and the renderer
// tests' own two classes, with the texture and shader modules for the
// tests that draw with materials.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterAllClasses();
    RegisterClass_BoxTestRenderer();
    RegisterClass_VisibilityRecorder();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the texture, shader and renderer classes
// for the tests of the renderer components; with VELTO_RENDERER_TESTS_CAMERAS
// the camera module too, for tests that draw through a camera's render.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"
#ifdef VELTO_RENDERER_TESTS_CAMERAS
#include "Runtime/camera/RegisterCamera.h"
#endif

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
#ifdef VELTO_RENDERER_TESTS_CAMERAS
    InitializeCamera();
#endif
    RegisterRendererClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
#ifdef VELTO_RENDERER_TESTS_CAMERAS
    CleanupCamera();
#endif
    CleanupShaders();
    CleanupTextures();
    return result;
}

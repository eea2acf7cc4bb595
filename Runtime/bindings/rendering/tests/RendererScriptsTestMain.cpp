// One runtime per process, with the texture, shader, camera and renderer
// modules and the rendering bindings started as the player starts them (the
// cameras with their render manager).
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void RegisterClasses()
{
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    InitializeWebCamCapture();
    InitializeRenderBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    const int result = RunScriptingTests(argc, argv, setup);
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the texture, shader and renderer classes
// for the tests of the renderer components.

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
    RegisterRendererClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

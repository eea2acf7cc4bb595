// Brings the object model up with the texture and shader classes, runs the
// tests of the shader asset, the script mapper and materials, and takes it
// down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

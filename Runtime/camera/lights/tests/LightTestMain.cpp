// Brings the object model up with the texture and shader classes and the
// camera module.

#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return result;
}

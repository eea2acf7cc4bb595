// Brings the object model up with the texture, shader and camera classes,
// runs the render loop's tests and takes it down.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    RegisterCameraClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the camera module's classes and the
// textures the lightmaps reference.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    RegisterCameraClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv, &CleanupTextures);
}

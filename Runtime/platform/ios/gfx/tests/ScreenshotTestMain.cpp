// Brings the object model up with the camera and texture classes for the
// screenshot capture's tests, runs them and takes everything down.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterCameraClasses();
    InitializeTextures();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupTextures();
    return result;
}

// Brings the object model up with the camera module's classes.

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterCameraClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up with the texture classes, runs the texture
// tests and takes it down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    RegisterAllClasses();
    InitializeClassesForTests(kClassesOnly);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupTextures();
    return result;
}

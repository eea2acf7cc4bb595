// Brings the object model up with the texture classes and the shader module
// (its classes, and the textures' way to the property sheets), runs the
// tests of the module's engine objects and takes it down.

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
    InitializeClassesForTests(kClassesOnly);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupShaders();
    CleanupTextures();
    return result;
}

// Brings the object model up with the classes animation reaches.

#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    RegisterAnimationTestProbeClasses();
    InitializeClassesForTests(kWithMessages);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupAnimationTestClasses();
    return result;
}

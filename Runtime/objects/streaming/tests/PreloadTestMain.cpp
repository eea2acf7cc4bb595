// Brings the object model up as engine start does, with the persistent and
// preloading test classes, runs the tests and takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    {
        ReportCapture quiet;
        RegisterClass_PersistentTestScript();
    }
    RegisterClass_PersistentTestAsset();
    RegisterClass_PersistentTestAbstract();
    RegisterPreloadTestClasses();
    InitializeClassesForTests(kClassesOnly);

    return RunTestsAndStopEngine(argc, argv, &DestroyPreloadManager);
}

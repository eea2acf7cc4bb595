// Brings the object model up in the order of engine start, with the
// persistence tests' classes (one of them in the script behaviour's slot),
// runs the tests, stops the preload thread and takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/PreloadManager.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    {
        // Taking over the script behaviour's slot is reported; it is meant here.
        ReportCapture quiet;
        RegisterClass_PersistentTestScript();
    }
    RegisterClass_PersistentTestAsset();
    RegisterClass_PersistentTestAbstract();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv, &DestroyPreloadManager);
}

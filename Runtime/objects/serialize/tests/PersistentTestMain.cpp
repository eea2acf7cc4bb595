// Brings the object model up as engine start does, with this program's test
// classes (one of them in the script behaviour's slot), runs the tests and
// takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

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
    InitializeClassesForTests(kClassesOnly);

    return RunTestsAndStopEngine(argc, argv);
}

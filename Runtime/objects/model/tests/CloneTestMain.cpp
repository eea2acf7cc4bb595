// Brings the object model up the way engine start does, with the cloning
// tests' classes registered, runs the tests and takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/CloneTestSupport.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InstallCloneTestScriptClass();
    RegisterAllClasses();
    RegisterCloneTestClasses();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up as engine start does (memory, static
// initialisers, class registration, the test classes), runs the tests and
// takes it down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/tests/SerializeTestClasses.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    RegisterClass_SerializeTestNode();
    RegisterClass_SerializeTestScript();
    InitializeClassesForTests(kClassesOnly);

    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up the way engine start does (memory, static
// initialisers, class registration, the class initialisers that make the
// behaviour managers and the active-object lists), runs the tests and takes
// everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    RegisterClass_TestBehaviour();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv);
}

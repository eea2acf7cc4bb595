// Brings the object model up with the navigation classes, as the player
// does.

#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterNavigationClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kClassesOnly);
    return RunTestsAndStopEngine(argc, argv);
}

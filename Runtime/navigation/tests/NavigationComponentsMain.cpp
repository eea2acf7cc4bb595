// Brings the object model up with the navigation classes and their message
// handlers, as the player does: the settings' class start makes the
// navigation manager.

#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterNavigationClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

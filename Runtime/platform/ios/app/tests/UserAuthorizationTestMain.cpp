// Brings the object model up with a stand-in for the script behaviour class,
// runs the user-authorization tests and takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/platform/ios/app/tests/DialogScriptStandIn.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    AddModuleNativeClass(ClassID(MonoBehaviour), &RegisterClass_MonoBehaviour, &MonoBehaviour::RegisterClassInfo);
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);

    return RunTestsAndStopEngine(argc, argv);
}

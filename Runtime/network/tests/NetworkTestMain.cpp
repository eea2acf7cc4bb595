// Brings the object model up with the networking classes and a recorder of
// the connection messages.

#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterNetworkClasses();
    RegisterAllClasses();
    RegisterClass_NetworkMessageRecorder();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

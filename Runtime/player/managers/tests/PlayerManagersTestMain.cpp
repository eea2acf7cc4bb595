// Brings the engine up in start-up order with the player's classes handed to
// the class registration first, runs the tests and takes everything down.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

std::vector<LogCapture::Entry> g_StartUpReports;

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    {
        LogCapture capture;
        RegisterPlayerClasses();
        RegisterAllClasses();
        InitializeClassesForTests(kWithMessages);
        g_StartUpReports = capture.Entries();
    }

    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up in the order of engine start, with the message
// dispatch table numbered before the post-initializers register handlers and
// built after them.

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

std::vector<LogCapture::Entry> g_BuildReports;

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    RegisterClass_ModelTestObject();
    RegisterGameObjectTestClasses();
    InitializeClassesForTests(kClassesOnly);
    MessageDispatchTable::Create();
    Object::CallClassPostInitializers();
    {
        // The deliberately mismatched test handler is reported here.
        LogCapture quiet;
        MessageDispatchTable::Build();
        g_BuildReports = quiet.Entries();
    }

    return RunTestsAndStopEngine(argc, argv);
}

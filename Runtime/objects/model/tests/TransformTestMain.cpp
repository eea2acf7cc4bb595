// Brings the object model up the way engine start does, with the transform
// tests' listener class registered for "OnTransformChanged" and a stand-in
// rect transform, runs the tests and takes everything down again.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/TransformTestSupport.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    // Before the table classes, so that the stand-in takes the rect transform's ID.
    RegisterClass_TestRectTransform();
    RegisterAllClasses();
    RegisterClass_TransformChangeListener();
    InitializeClassesForTests(kClassesOnly);
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    RegisterTransformTestMessageHandlers();
    MessageDispatchTable::Build();

    return RunTestsAndStopEngine(argc, argv);
}

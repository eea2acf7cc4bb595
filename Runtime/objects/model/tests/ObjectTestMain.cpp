// Brings the object model up the way engine start does (memory, static
// initialisers, class registration), records the first run-time IDs handed
// out, runs the tests and takes everything down again.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

int g_FirstRuntimeInstanceIDs[2];
size_t g_InitialInstanceIDBucketCount;

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterAllClasses();
    RegisterClass_ModelTestObject();
    RegisterClass_ModelTestAbstract();
    InitializeClassesForTests(kClassesOnly);
    g_InitialInstanceIDBucketCount = Object::GetInstanceIDTableBucketCount();

    for (int& id : g_FirstRuntimeInstanceIDs)
    {
        Object* object = Object::CreateByClassID(ClassID_ModelTestObject);
        id = object ? object->GetInstanceID() : 0;
        DestroyObjectAndFree(object);
    }
    ModelTestLog().clear();

    return RunTestsAndStopEngine(argc, argv);
}

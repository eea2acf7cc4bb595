// Brings the object model up with the renderer classes and a recorder of
// the mesh messages, over a recording graphics device.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterRendererClasses();
    RegisterAllClasses();
    RegisterClass_MeshMessageRecorder();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

// Brings the object model up with the renderer classes and the renderer
// tests' own two classes.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    RegisterRendererClasses();
    RegisterAllClasses();
    RegisterClass_BoxTestRenderer();
    RegisterClass_VisibilityRecorder();
    InitializeClassesForTests(kWithMessages);
    return RunTestsAndStopEngine(argc, argv);
}

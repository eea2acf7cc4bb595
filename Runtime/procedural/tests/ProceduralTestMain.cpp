// Brings the object model up with the texture, shader and procedural classes
// and the kit stand-in behind the kit table, in a sandbox of the program's
// own (each test process has its download cache to itself), runs the
// procedural tests and takes it down.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/platform/ios/gfx/PlatformProceduralHooks.h"
#include "Runtime/procedural/RegisterProcedural.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

int main(int argc, char** argv)
{
    HostFoundation::SetSandboxRoot(proceduraltest::TestFolder());
    StartEngineCoreForTests();
    InitializeTextures();
    InitializeShaders();
    InitializeProcedural();
    InstallProceduralHooks();
    RegisterAllClasses();
    InitializeClassesForTests(kClassesOnly);
    const int result = RunTestsAndStopEngine(argc, argv);
    CleanupProcedural();
    CleanupShaders();
    CleanupTextures();
    RemovePath(proceduraltest::TestFolder());
    return result;
}

// The player with its scripting runtime, as the shell starts it: the runtime
// before the engine, the builder-made "mainData" whose MonoManager names the
// assemblies, the start-up lines, and the runtime's end on the quit path.
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/RegisterMono.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerStartup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// The test walks one whole life of the player in a private copy of the data folder: prepare the
// bundle, start the engine, compare the printed lines and the manager's tables, then shut down.
// Later steps build on earlier ones, so preconditions use ASSERT.
TEST(MonoPlayer, ThePlayerStartsTheRuntimeAndLoadsTheAssembliesItsMainDataNames)
{
    namespace fs = std::filesystem;
    testsupport::TempFolder bundle;
    const std::string data = bundle / "Data";
    fs::copy(VELTO_PLAYER_DATA_DIR, data, fs::copy_options::recursive);
    HostFoundation::SetSandboxRoot(bundle / "sandbox");
    // The data folder is chosen before the compile, which gets just a file name, while the loading
    // line checked below expects Assembly-CSharp.dll under Data/Managed.
    UseScriptingTestDataFolder(data);
    ASSERT_TRUE(CompileTestAssembly("Assembly-CSharp.dll",
                                    {{"Rider.cs", "namespace Game { public class Rider : VeltoEngine.MonoBehaviour {} }"}}));

    // The replaced hook turns a start that gives up into a recorded test failure instead of ending
    // the test process.
    GetEngineEntryHooks().exitProcess = [](int) { ADD_FAILURE() << "the player gave up starting"; };
    InitializeMono();
    InitializeBindings();
    // The capture has to exist before VeltoLoadEngine, or the lines printed while loading would be
    // missed.
    ScriptingConsoleCapture console;
    VeltoLoadEngine(bundle.Path().c_str());
    ASSERT_TRUE(IsMonoRuntimeInitialized());
    ASSERT_TRUE(PlayerInitEngineGraphics());
    const std::string managed = data + "/Managed";
    EXPECT_TRUE(console.Printed("Mono path[0] = '" + managed + "'\n")) << console.Text();
    EXPECT_TRUE(console.Printed("Mono config path = '" + managed + "'\n"));
    EXPECT_TRUE(console.Printed("Begin MonoManager ReloadAssembly\n"));
    EXPECT_TRUE(console.Printed("Loading " + managed + "/VeltoEngine.dll into Velto Child Domain\n"));
    EXPECT_TRUE(console.Printed("Loading " + managed + "/Assembly-CSharp.dll into Velto Child Domain\n"));
    EXPECT_TRUE(console.Printed("- Completed reload, in "));
    EXPECT_EQ(console.CountErrors(), 0) << console.Text();

    MonoManager* manager = GetMonoManagerPtr();
    ASSERT_NE(manager, nullptr);
    const std::vector<std::string>& names = manager->GetAssemblyNames();
    // Index 3 is read below, so a shorter list must stop the test here.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "VeltoEngine.dll");
    EXPECT_EQ(names[3], "Assembly-CSharp.dll");
    EXPECT_NE(manager->GetEngineImage(), nullptr);
    EXPECT_NE(manager->GetClassFromAssembly("Assembly-CSharp.dll", "Game", "Rider"), nullptr);
    EXPECT_NE(manager->GetCommonClasses().monoBehaviour, nullptr);

    // The manager pointer was fetched while the runtime ran, so it is not used past this call,
    // which also ends the runtime.
    EXPECT_TRUE(PlayerCleanup(true, true));
    EXPECT_FALSE(IsMonoRuntimeInitialized());
}
} // namespace

int main(int argc, char** argv)
{
    // The engine core comes up once for the process, ahead of every test body.
    InitializeEngineCore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

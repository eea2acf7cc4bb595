/*
 * Brings up the engine and the scripting runtime over a scratch player folder, runs the program's
 * tests and takes it all down again. The start goes from engine classes to folder, bindings and
 * runtime, and the stop begins with the runtime and ends with the folder. The path helpers, the
 * folder setup and the runtime start share one data folder string, so the managed folder follows
 * it when it is replaced. The remaining helpers load script assemblies through a manager made from
 * code, then find classes and call static methods in them.
 */
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/runtime/RegisterMonoClasses.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
std::unique_ptr<testsupport::TempFolder> g_Folder;
// Kept apart from g_Folder, because a program may point it at a folder of its own; removing
// g_Folder at the stop does not touch such a folder.
std::string g_DataFolder;

/// Where a test program's own folder goes: a death test's child is this
/// program started again, and it ends without removing its folder, so it
/// makes its folder inside its parent's, removed with it.
constexpr const char* kParentFolderVariable = "VELTO_SCRIPTING_TEST_PARENT_FOLDER";

/// Data/Managed with the build's engine module and its symbols.
bool MakePlayerFolder()
{
    namespace fs = std::filesystem;
    // Must come before the TempFolder is made, or a child's folder would land beside its parent's
    // instead of inside it.
    if (const char* parent = std::getenv(kParentFolderVariable))
        setenv("TMPDIR", parent, 1);
    g_Folder = std::make_unique<testsupport::TempFolder>();
    if (g_Folder->Path().empty())
        return false;
    // Set after the parent's value was read above, so that a child started later sees this
    // program's folder and not its grandparent's.
    setenv(kParentFolderVariable, g_Folder->Path().c_str(), 1);
    g_DataFolder = *g_Folder / "Data";
    std::error_code error;
    fs::create_directories(GetScriptingTestManagedFolder(), error);
    for (const char* file : {"VeltoEngine.dll", "VeltoEngine.dll.mdb"})
        fs::copy_file(fs::path(VELTO_MANAGED_DIR) / file, fs::path(GetScriptingTestManagedFolder()) / file, error);
    if (error)
    {
        std::fprintf(stderr, "The build's managed folder %s lacks the engine module: %s\n", VELTO_MANAGED_DIR,
                     error.message().c_str());
        return false;
    }
    HostFoundation::SetSandboxRoot(*g_Folder / "sandbox");
    SetCurrentDirectory(g_DataFolder);
    return true;
}

// The program's own registration hook runs before RegisterAllClasses, and the classes are
// initialized after that; a class registered later would miss both steps.
void StartEngine(const ScriptingTestSetup& setup)
{
    StartEngineCoreForTests();
    RegisterPlayerClasses();
    RegisterMonoClasses();
    if (setup.registerClasses != nullptr)
        setup.registerClasses();
    RegisterAllClasses();
    InitializeClassesForTests(kWithMessages);
    InitPathNamePersistentManager();
}

void StopEngine()
{
    CleanupPersistentManager();
    Object::CallClassCleanups();
    MessageDescriptor::FreeAll();
    ResetCurrentDirectory();
    StaticInitList::RunCleanups();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
}
} // namespace

// The folder must exist before the runtime starts, since its Managed path is handed over both as a
// search folder and as the managed folder.
bool StartScriptingTestEngine(const ScriptingTestSetup& setup)
{
    StartEngine(setup);
    if (!MakePlayerFolder())
        return false;
    InstallMonoScriptingBridge();
    InitializeBindings();
    if (setup.initializeBindings != nullptr)
        setup.initializeBindings();
    const std::string managed = GetScriptingTestManagedFolder();
    if (!InitializeMonoRuntime({managed, GetSystemClassLibraryFolder()}, managed))
    {
        std::fprintf(stderr, "The scripting runtime did not start\n");
        return false;
    }
    return true;
}

void StopScriptingTestEngine()
{
    CleanupMonoRuntime();
    StopEngine();
    g_Folder.reset();
}

int RunScriptingTests(int argc, char** argv, const ScriptingTestSetup& setup)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!StartScriptingTestEngine(setup))
        return 1;
    const int result = RUN_ALL_TESTS();
    StopScriptingTestEngine();
    return result;
}

const std::string& GetScriptingTestDataFolder()
{
    return g_DataFolder;
}

// Changes the string alone: the engine's current directory stays where MakePlayerFolder set it.
void UseScriptingTestDataFolder(const std::string& dataFolder)
{
    g_DataFolder = dataFolder;
}

std::string GetScriptingTestManagedFolder()
{
    return g_DataFolder + "/Managed";
}

std::vector<std::string> MakeScriptingTestAssemblyNames(const std::vector<std::string>& scriptAssemblies)
{
    std::vector<std::string> names = {MonoManager::kEngineAssemblyName, "VeltoEditor.dll"};
    names.insert(names.end(), scriptAssemblies.begin(), scriptAssemblies.end());
    return names;
}

MonoManager* CreateLoadedMonoManager(const std::vector<std::string>& assemblyNames)
{
    MonoManager* manager = ProduceObject<MonoManager>();
    manager->SetAssemblyNames(assemblyNames);
    // The names must be set by now, since this call loads the assemblies they list.
    manager->AwakeAfterLoad(kDidLoadFromDisk);
    return manager;
}

MonoClass* FindTestClass(const char* nameSpace, const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetClass(nullptr, nameSpace, name) : nullptr;
}

MonoObject* InvokeStaticTestMethod(MonoClass* klass, const char* methodName, void** arguments, MonoObject** exception)
{
    // A parameter count of -1 matches any count, so a test script should not overload a method it
    // calls this way.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    EXPECT_NE(method, nullptr) << methodName;
    if (method == nullptr)
        return nullptr;
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    if (exception != nullptr)
        *exception = thrown;
    else
        EXPECT_EQ(thrown, nullptr) << "the script threw calling " << methodName;
    return result;
}

int UnboxInt(MonoObject* boxed)
{
    EXPECT_NE(boxed, nullptr);
    // Zero stands in after the recorded failure, so the test goes on without reading through null.
    // The type is not checked: the object must hold an int.
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : 0;
}

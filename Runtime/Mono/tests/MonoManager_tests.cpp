// The scripting manager: loading the build's assemblies, its failures, the
// class lookups and caches, the tables between class IDs and managed
// classes, and the registries of scripts and script caches.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

// Engine classes of this program, free IDs below the limit.
constexpr int ClassID_ScriptTestProbe = 217;
constexpr int ClassID_ScriptTestProbeChild = 218;
constexpr int ClassID_ScriptTestLoner = 219;

/// Has a managed class of its own name in the test assembly.
class ScriptTestProbe : public Component
{
    // Takes part in the class tables under the ID above. The managed class that it maps to is
    // found by the native class name.
    REGISTER_DERIVED_CLASS(ScriptTestProbe, Component)
    ScriptTestProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};
/// Has none: it stands for its base's managed class.
class ScriptTestProbeChild : public ScriptTestProbe
{
    // Has no managed class in the test source, so the table test can check the step up to the base
    // class.
    REGISTER_DERIVED_CLASS(ScriptTestProbeChild, ScriptTestProbe)
    ScriptTestProbeChild(MemoryLabel label, ObjectCreationMode mode) : ScriptTestProbe(label, mode) {}
};
/// Its managed namesake does not derive from the managed Object.
class ScriptTestLoner : public Component
{
    REGISTER_DERIVED_CLASS(ScriptTestLoner, Component)
    ScriptTestLoner(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

// main hands the RegisterClass_ functions of these three classes to the test set-up. A class left
// out there would have no place in the class-ID tables.
IMPLEMENT_CLASS(ScriptTestProbe)
IMPLEMENT_CLASS(ScriptTestProbeChild)
IMPLEMENT_CLASS(ScriptTestLoner)

namespace
{
// C# source compiled by two tests under different assembly names. Player is a script class without
// a native class ID, ScriptTestProbe derives from the engine's Component, and ScriptTestLoner
// derives from nothing in the engine. There is deliberately no ScriptTestProbeChild.
const char* kGameSource = R"(
namespace Game
{
    public class Player : VeltoEngine.MonoBehaviour {}
}
namespace VeltoEngine
{
    public class ScriptTestProbe : Component {}
    public class ScriptTestLoner {}
}
)";

// Joins the names without checking them. The "Loading ... into" lines print this full path, while
// the failure reports use the short form "Managed/<name>".
std::string ManagedPath(const std::string& name)
{
    return GetScriptingTestManagedFolder() + "/" + name;
}

/// A manager that is destroyed with the scope.
struct LoadedManager
{
    // Builds and loads in one step, which hides the result of the load. Tests that need that
    // result create the manager themselves.
    explicit LoadedManager(const std::vector<std::string>& names) : manager(CreateLoadedMonoManager(names)) {}
    // Also runs when a failed ASSERT returns early from the test, so no manager is left over for
    // the next one.
    ~LoadedManager() { DestroyObjectAndFree(manager); }
    MonoManager* operator->() const { return manager; }
    MonoManager* manager;
};

TEST(MonoManagerLoading, LoadsTheEngineModuleThenTheScriptAssembliesWithTheStartUpLines)
{
    ASSERT_TRUE(CompileTestAssembly("GameA.dll", {{"Game.cs", kGameSource}}));
    // Started before the manager is made, as the start-up lines are printed while it loads.
    ScriptingConsoleCapture console;
    // The engine module and the editor take the first two places of the list, so GameA.dll has
    // index 2 and NotBuilt.dll index 3. The image checks below use these indices.
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameA.dll", "NotBuilt.dll"}));

    EXPECT_TRUE(console.Printed("Begin MonoManager ReloadAssembly\n"));
    EXPECT_TRUE(console.Printed("Loading " + ManagedPath("VeltoEngine.dll") + " into Velto Child Domain\n"));
    EXPECT_TRUE(console.Printed("Loading " + ManagedPath("GameA.dll") + " into Velto Child Domain\n"));
    EXPECT_TRUE(console.Printed("- Completed reload, in "));
    // A script assembly whose file is missing is left out without a word.
    EXPECT_FALSE(console.Printed("NotBuilt"));
    EXPECT_EQ(console.CountErrors(), 0) << console.Text();

    ASSERT_NE(manager->GetEngineImage(), nullptr);
    EXPECT_EQ(manager->GetScriptImage(MonoManager::kEditorAssembly), nullptr);
    // A place in the list stays with its name whether or not the load worked: index 2 has an
    // image, and index 3 stays null.
    ASSERT_NE(manager->GetScriptImage(2), nullptr);
    EXPECT_EQ(manager->GetScriptImage(3), nullptr);
    EXPECT_EQ(manager->GetImageIndex(manager->GetScriptImage(2)), 2);
    // The core library is loaded but not in the list, and -1 marks an image without a place.
    EXPECT_EQ(manager->GetImageIndex(mono_get_corlib()), -1);
    // The first argument names no real assembly, yet Player is found: this lookup searches the
    // loaded assemblies without regard to that name.
    EXPECT_NE(manager->GetClass("any", "Game", "Player"), nullptr);
}

TEST(MonoManagerLoading, EveryRequiredCommonClassIsInTheEngineModule)
{
    ScriptingConsoleCapture console;
    LoadedManager manager(MakeScriptingTestAssemblyNames({}));
    // The two texts belong to two separate ways of reporting a class that was not found, so both
    // have to be absent.
    EXPECT_FALSE(console.Printed("Unable to find")) << console.Text();
    EXPECT_FALSE(console.Printed("couldn't be found")) << console.Text();

    const CommonScriptingClasses& common = manager->GetCommonClasses();
    // The common classes must be the very objects that the lookups and the runtime return, since
    // classes are compared by pointer.
    EXPECT_EQ(common.engineObject, manager->GetEngineClass("Object", false));
    EXPECT_EQ(common.systemEnum, mono_get_enum_class());
    EXPECT_EQ(common.string, mono_get_string_class());
    EXPECT_EQ(common.floatArray, mono_array_class_get(mono_get_single_class(), 1));
    // An ASSERT, because the next line reads through this pointer.
    ASSERT_NE(common.extractStringFromException, nullptr);
    EXPECT_STREQ(mono_method_get_name(common.extractStringFromException->method), "ExtractStringFromExceptionInternal");
    EXPECT_NE(common.iEnumeratorMoveNext, nullptr);
    EXPECT_NE(common.iDisposableDispose, nullptr);
    EXPECT_EQ(common.reserved100, nullptr);
    EXPECT_EQ(common.reserved101, nullptr);
}

TEST(MonoManagerLoading, TheEditorPlaceIsNeverLoadedInThePlayer)
{
    // The editor assembly really exists in the managed folder here. If it is not loaded, the
    // reason is its place in the list and not a missing file.
    ASSERT_TRUE(CompileTestAssembly("VeltoEditor.dll", {{"Editor.cs", "namespace VeltoEditor { public class Tool {} }"}}));
    ScriptingConsoleCapture console;
    LoadedManager manager(MakeScriptingTestAssemblyNames({}));
    EXPECT_EQ(manager->GetScriptImage(MonoManager::kEditorAssembly), nullptr);
    EXPECT_FALSE(console.Printed("VeltoEditor.dll"));
}

/// The lines of this process's memory map that map the file at the path.
int MappingsOf(const std::string& path)
{
    // Linux lists the mappings of the running process here, one per line with the path at the end.
    // If it cannot be opened the loop does not run and the answer is 0.
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
    {
        // The length is tested first because the subtraction is unsigned: for a line shorter than
        // the path it would wrap to a huge offset, and compare would throw.
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
            ++count;
    }
    return count;
}

TEST(MonoManagerLoading, AScriptAssemblyIsReadInPlaceFromItsFileAndStaysMappedAfterTheLoad)
{
    // Compiled before the path is resolved, because canonical throws when the path does not exist.
    ASSERT_TRUE(CompileTestAssembly("GameM.dll", {{"Game.cs", "namespace GameM { public class Rider {} }"}}));
    // The memory map names the file with its links resolved.
    const std::string path = std::filesystem::canonical(ManagedPath("GameM.dll")).string();
    // The name is used by no other test. The runtime keeps assemblies loaded, so a shared name
    // could already be mapped here.
    ASSERT_EQ(MappingsOf(path), 0);
    {
        // The manager lives only in this block. What is counted after it is held by the runtime
        // and not by the manager.
        LoadedManager manager(MakeScriptingTestAssemblyNames({"GameM.dll"}));
        ASSERT_NE(manager->GetClass("any", "GameM", "Rider"), nullptr);
    }
    // A copy in the runtime's heap would leave no mapping; one closed with
    // the load would leave the kept image reading freed pages.
    EXPECT_EQ(MappingsOf(path), 1);
    // The image is looked up under the path it was loaded with, not under the resolved one.
    MonoImage* kept = mono_image_loaded(ManagedPath("GameM.dll").c_str());
    ASSERT_NE(kept, nullptr);
    // Looking up a class reads the image's metadata, so this touches the mapped pages after the
    // manager is gone.
    EXPECT_NE(mono_class_from_name(kept, "GameM", "Rider"), nullptr);
}

TEST(MonoManagerLoading, ABrokenScriptAssemblyIsReportedAndTheOthersStillLoad)
{
    ASSERT_TRUE(CompileTestAssembly("GameB.dll", {{"Game.cs", "namespace GameB { public class Enemy {} }"}}));
    // Begins like an executable but holds no assembly. The file exists, so this is a failed load
    // and not the silent case of a missing script assembly.
    testsupport::WriteText(ManagedPath("Broken.dll"), "MZ but not an assembly");
    ScriptingConsoleCapture console;
    // Created by hand and not through LoadedManager, because the result of LoadAndBindScripts is
    // what is tested.
    MonoManager* manager = ProduceObject<MonoManager>();
    manager->SetAssemblyNames(MakeScriptingTestAssemblyNames({"Broken.dll", "GameB.dll"}));

    // The result tells of the failure even though the remaining assemblies were loaded.
    EXPECT_EQ(manager->LoadAndBindScripts(), MonoManager::kScriptAssemblyFailed);
    EXPECT_TRUE(console.Printed("Failed loading assembly Managed/Broken.dll\n"));
    EXPECT_EQ(console.CountEntries("Loading script assembly \"Managed/Broken.dll\" failed!"), 1);
    EXPECT_TRUE(console.Printed("(Filename: Runtime/Mono/MonoManager Line: 1077)"));
    // The broken assembly leaves its own place empty, and GameB.dll keeps index 3 instead of
    // moving up.
    EXPECT_EQ(manager->GetScriptImage(2), nullptr);
    EXPECT_NE(manager->GetScriptImage(3), nullptr);
    DestroyObjectAndFree(manager);
}

TEST(MonoManagerLoading, AnAssemblyNameThatLeavesTheManagedFolderIsRefused)
{
    // A valid assembly beside the managed folder: the name reaches it only through "..".
    ASSERT_TRUE(CompileTestAssembly("Escape.dll", {{"Escape.cs", "namespace Escape { public class Out {} }"}}));
    // Moved and not copied, so the managed folder holds no file of that name and a hit could come
    // only from outside it.
    std::filesystem::rename(ManagedPath("Escape.dll"), GetScriptingTestDataFolder() + "/Escape.dll");
    ScriptingConsoleCapture console;
    // One name climbs out with "..", the other is an absolute path. Both must be refused before
    // anything is opened.
    LoadedManager manager(MakeScriptingTestAssemblyNames({"../Escape.dll", "/etc/passwd"}));
    EXPECT_EQ(manager->GetScriptImage(2), nullptr);
    EXPECT_EQ(manager->GetScriptImage(3), nullptr);
    EXPECT_EQ(manager->GetClass(nullptr, "Escape", "Out"), nullptr);
    // Looks for the loading line only, as the refusal itself may well print the name.
    EXPECT_FALSE(console.Printed("Escape.dll into"));
    // At least one error for each of the two refused names.
    EXPECT_GE(console.CountErrors(), 2);
}

TEST(MonoManagerLoading, WithoutTheEngineModuleNoScriptAssemblyLoads)
{
    ASSERT_TRUE(CompileTestAssembly("GameC.dll", {{"Game.cs", "namespace GameC { public class Boss {} }"}}));
    ScriptingConsoleCapture console;
    MonoManager* manager = ProduceObject<MonoManager>();
    // Only the first name is wrong. GameC.dll was compiled and would load, so its absence below
    // follows from the missing engine module.
    manager->SetAssemblyNames({"Absent.dll", "VeltoEditor.dll", "GameC.dll"});

    EXPECT_EQ(manager->LoadAndBindScripts(), MonoManager::kEngineAssemblyFailed);
    EXPECT_EQ(console.CountEntries("Loading script assembly \"Managed/Absent.dll\" failed!"), 1);
    // The load stops at the first place, so the later names are not even printed.
    EXPECT_FALSE(console.Printed("GameC.dll"));
    EXPECT_FALSE(console.Printed("- Completed reload"));
    EXPECT_EQ(manager->GetEngineImage(), nullptr);
    EXPECT_EQ(manager->GetScriptImage(2), nullptr);
    // Neither the tables nor the common classes are built, so callers meet a size of 0 and null
    // pointers rather than half-filled data.
    EXPECT_EQ(manager->GetClassIDTableSize(), 0);
    EXPECT_EQ(manager->GetCommonClasses().engineObject, nullptr);
    DestroyObjectAndFree(manager);
}

TEST(MonoManagerLoading, AnEmptyAssemblyListStillBuildsTheTablesAndReportsTheEngineClasses)
{
    ScriptingConsoleCapture console;
    LoadedManager manager({});
    // An empty list is not a failure: the reload completes, unlike the case where an engine module
    // is named but missing.
    EXPECT_TRUE(console.Printed("- Completed reload, in "));
    EXPECT_EQ(manager->GetEngineImage(), nullptr);
    // The core library is searched first, so its common classes are found.
    EXPECT_EQ(manager->GetCommonClasses().string, mono_get_string_class());
    EXPECT_EQ(manager->GetCommonClasses().monoBehaviour, nullptr);
    // The engine classes are reported by two different messages, and each of these names is
    // reported once.
    EXPECT_EQ(console.CountEntries("Unable to find type [VeltoEngine.dll]VeltoEngine.MonoBehaviour"), 1);
    EXPECT_EQ(console.CountEntries("Mono Class HideInInspector couldn't be found!"), 1);
    // Without an engine module no base class has a managed class either, so the search up the
    // bases ends in null.
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID(Transform)), nullptr);
}

TEST(MonoManagerLoading, ASecondReloadIsReportedAndLoadsTheEngineModuleAgain)
{
    ASSERT_TRUE(CompileTestAssembly("GameD.dll", {{"Game.cs", "namespace GameD { public class Crate {} }"}}));
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameD.dll"}));
    // Kept to compare with the image after the second reload.
    MonoImage* engine = manager->GetEngineImage();
    ASSERT_NE(manager->GetScriptImage(2), nullptr);

    // Started after the first load, so the count below covers the second reload alone.
    ScriptingConsoleCapture console;
    MonoManager::ReloadRecord record;
    // The reload is reported as an error but still carried out, and its result is that of a normal
    // load.
    EXPECT_EQ(manager->ReloadAssembly(record), MonoManager::kAssembliesLoaded);
    EXPECT_EQ(console.CountEntries("Reload Assembly may not be called multiple times in the player"), 1);
    // The runtime keeps every assembly loaded: the same image comes back.
    EXPECT_EQ(manager->GetEngineImage(), engine);
    // ReloadAssembly on its own brings back the engine module only. The script places and the
    // common classes are empty afterwards, so pointers taken from them earlier must not be
    // expected there.
    EXPECT_EQ(manager->GetScriptImage(2), nullptr);
    EXPECT_EQ(manager->GetCommonClasses().engineObject, nullptr);
}

TEST(MonoManagerTables, ClassIDsMapToTheirManagedClassesOrTheirNearestBase)
{
    ASSERT_TRUE(CompileTestAssembly("GameE.dll", {{"Game.cs", kGameSource}}));
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameE.dll"}));
    MonoClass* probe = manager->GetClass(nullptr, "VeltoEngine", "ScriptTestProbe");
    MonoClass* loner = manager->GetClass(nullptr, "VeltoEngine", "ScriptTestLoner");
    MonoClass* component = manager->GetEngineClass("Component", false);
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(loner, nullptr);

    // A class ID maps to the managed class of the same name if that class derives from the managed
    // Object, and otherwise to the one of the nearest native base. The child has no namesake and
    // gets the probe; the loner's namesake does not qualify, so it gets Component.
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID(ScriptTestProbe)), probe);
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID(ScriptTestProbeChild)), probe);
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID(ScriptTestLoner)), component);
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID(Component)), component);
    // IDs outside the table give null: -1 lies below it, and the table size is the first ID past
    // its end.
    EXPECT_EQ(manager->ClassIDToScriptingClass(-1), nullptr);
    EXPECT_EQ(manager->ClassIDToScriptingClass(manager->GetClassIDTableSize()), nullptr);

    // Two IDs map to the probe class, but the way back gives the ID of the class that owns the
    // name and not the child's.
    EXPECT_EQ(manager->ScriptingClassToClassID(probe), ClassID(ScriptTestProbe));
    EXPECT_EQ(manager->ScriptingClassToClassID(component), ClassID(Component));
    // The way back does not climb: a managed class without an entry of its own gives -1, even
    // Player, which derives from an engine class.
    EXPECT_EQ(manager->ScriptingClassToClassID(loner), -1);
    EXPECT_EQ(manager->ScriptingClassToClassID(manager->GetClass(nullptr, "Game", "Player")), -1);

    // Wrapper creation reads the vtables by class ID.
    ASSERT_EQ(GetScriptingClassIDToVTableSize(), manager->GetClassIDTableSize());
    EXPECT_EQ(GetScriptingClassIDToVTable()[ClassID(ScriptTestProbeChild)], mono_class_vtable(mono_domain_get(), probe));
    EXPECT_EQ(GetScriptingClassIDToVTable()[ClassID(ScriptTestLoner)], mono_class_vtable(mono_domain_get(), component));
}

TEST(MonoManagerLookups, AssembliesAreChosenByTheirListedNameOrTheirLoadedName)
{
    // Three situations are set up: GameF.dll is listed and loaded, NotBuilt.dll is listed without
    // a file, and Unlisted.dll is loaded by the runtime alone.
    ASSERT_TRUE(CompileTestAssembly("GameF.dll", {{"Game.cs", "namespace GameF { public class Hero {} }"}}));
    ASSERT_TRUE(CompileTestAssembly("Unlisted.dll", {{"Kit.cs", "namespace Kit { public class Tool {} }"}}));
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameF.dll", "NotBuilt.dll"}));
    // An assembly the runtime has loaded without the manager listing it.
    ASSERT_NE(mono_domain_assembly_open(mono_domain_get(), ManagedPath("Unlisted.dll").c_str()), nullptr);

    EXPECT_NE(manager->GetClassFromAssembly("GameF.dll", "GameF", "Hero"), nullptr);
    // The assembly name counts here: Hero exists, but not in the assembly that was asked for.
    EXPECT_EQ(manager->GetClassFromAssembly("VeltoEngine.dll", "GameF", "Hero"), nullptr);
    // A listed name without an image ends the search with null; it does not fall back to the other
    // assemblies.
    EXPECT_EQ(manager->GetClassFromAssembly("NotBuilt.dll", "GameF", "Hero"), nullptr);
    EXPECT_EQ(manager->GetClassFromAssembly("mscorlib.dll", "System", "String"), mono_get_string_class());
    // Not in the manager's list, so it is found by its loaded name, with the extension given by
    // the caller.
    EXPECT_NE(manager->GetClassFromAssembly("Unlisted.dll", "Kit", "Tool"), nullptr);
    EXPECT_EQ(manager->GetClassFromAssembly("Nowhere.dll", "Kit", "Tool"), nullptr);

    EXPECT_NE(FindClassInEngineNamespaces("StackTraceUtility", "SetProjectFolder"), nullptr);
    // The class exists here but the method does not. Both have to match for the class to be
    // returned.
    EXPECT_EQ(FindClassInEngineNamespaces("StackTraceUtility", "NoSuchMethod"), nullptr);
    EXPECT_EQ(FindClassInEngineNamespaces("NoSuchClass", "SetProjectFolder"), nullptr);

    testsupport::LogCapture log;
    EXPECT_EQ(manager->GetEngineClass("NoSuchClass", true), nullptr);
    // Checked between the two calls: with true the miss is silent, with false it is logged.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(manager->GetEngineClass("NoSuchClass", false), nullptr);
    EXPECT_TRUE(log.Contains("Mono Class NoSuchClass couldn't be found! This might lead to random crashes later on!"));
}

/// Answers from a fixed table and counts the questions.
class CountingTypeProvider : public IScriptingTypeProvider
{
public:
    MonoClass* GetClass(const char*, const char* nameSpace, const char* name) override
    {
        // Counted before the search, so a miss counts as a question too.
        ++questions;
        auto found = classes.find(std::string(nameSpace) + "." + name);
        return found != classes.end() ? found->second : nullptr;
    }
    // Hands back the class it is given and holds nothing, so that only the calls to ReleaseClass
    // need counting.
    MonoClass* ProvideClass(MonoClass* klass) override { return klass; }
    void ReleaseClass(MonoClass*) override { ++releases; }

    std::map<std::string, MonoClass*> classes;
    int questions = 0;
    int releases = 0;
};

TEST(ScriptingClassCache, AnswersEachNameOnceAndRemembersMisses)
{
    CountingTypeProvider provider;
    provider.classes["System.String"] = mono_get_string_class();
    ScriptingClassCache cache(provider);

    EXPECT_EQ(cache.GetScriptingClass("mscorlib.dll", "System", "String"), mono_get_string_class());
    EXPECT_EQ(cache.GetScriptingClass("mscorlib.dll", "System", "String"), mono_get_string_class());
    EXPECT_EQ(cache.GetScriptingClass("mscorlib.dll", "System", "Missing"), nullptr);
    EXPECT_EQ(cache.GetScriptingClass("mscorlib.dll", "System", "Missing"), nullptr);
    // Four lookups but two questions: the second String and the second Missing were both answered
    // from the cache.
    EXPECT_EQ(provider.questions, 2);
    // The key holds the assembly name even though the search ignores it.
    EXPECT_EQ(cache.GetScriptingClass("other.dll", "System", "String"), mono_get_string_class());
    EXPECT_EQ(provider.questions, 3);
    // Asks the provider nothing, which the final count of 5 confirms.
    EXPECT_EQ(cache.GetScriptingClassFromRuntimeClass(mono_get_string_class()), mono_get_string_class());
    EXPECT_EQ(cache.LookupClassMapByReflectionType(nullptr), nullptr);

    testsupport::LogCapture log;
    EXPECT_EQ(cache.GetScriptingClassOrReport("A.dll", "B", "C"), nullptr);
    EXPECT_TRUE(log.Contains("Unable to find type [A.dll]B.C"));

    cache.Clear();
    // The class was answered under two assembly names and as a runtime class, yet it is released
    // once.
    EXPECT_EQ(provider.releases, 1);
    EXPECT_EQ(cache.GetScriptingClass("mscorlib.dll", "System", "Missing"), nullptr);
    // Three questions so far, one for [A.dll]B.C and one for Missing, which Clear made the cache
    // forget.
    EXPECT_EQ(provider.questions, 5);
}

// Stores just the names, so the class and its assembly need not exist. The caller has to destroy
// the script.
MonoScript* MakeScript(const char* className, const char* nameSpace, const char* assemblyName)
{
    MonoScript* script = ProduceObject<MonoScript>();
    script->Init("", className, nameSpace, assemblyName, false);
    return script;
}

TEST(MonoManagerScripts, TheRegistryFindsLiveScriptsAndForgetsDestroyedOnes)
{
    ASSERT_TRUE(CompileTestAssembly("GameG.dll", {{"Game.cs", "namespace GameG { public class Rider : VeltoEngine.MonoBehaviour {} }"}}));
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameG.dll"}));
    MonoScript* first = MakeScript("Rider", "GameG", "GameG.dll");
    // Same class name as the first but in an assembly that is never built, so it can be found by
    // its names alone.
    MonoScript* second = MakeScript("Rider", "Other", "Other.dll");
    MonoScript* gone = MakeScript("Ghost", "", "GameG.dll");
    // Binds the script to its class; the lookup by class below depends on it.
    first->RebuildFromAwake();
    DestroyObjectAndFree(gone);

    // The walk goes in instance-ID order: the first match by name wins.
    MonoScript* lowest = first->GetInstanceID() < second->GetInstanceID() ? first : second;
    // Which script has the lower ID is worked out above and not taken from the order of creation.
    EXPECT_EQ(manager->FindRuntimeScript("Rider"), lowest);
    EXPECT_EQ(manager->FindRuntimeScript("Rider", "GameG", "GameG.dll"), first);
    EXPECT_EQ(manager->FindRuntimeScript("Rider", "Other", "Other.dll"), second);
    // All three names must fit the same script: the namespace fits the second one and the assembly
    // the first, so there is no match.
    EXPECT_EQ(manager->FindRuntimeScript("Rider", "Other", "GameG.dll"), nullptr);
    EXPECT_EQ(manager->FindRuntimeScript("Ghost"), nullptr);
    MonoClass* rider = manager->GetClass(nullptr, "GameG", "Rider");
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(manager->FindRuntimeScriptByClass(rider), first);
    // A null class must find nothing, even though the second script was never bound to a class.
    EXPECT_EQ(manager->FindRuntimeScriptByClass(nullptr), nullptr);
    // The scripts go before the manager, which is destroyed at the end of the scope.
    DestroyObjectAndFree(first);
    DestroyObjectAndFree(second);
}

TEST(MonoManagerSerialization, TheAssemblyNamesAndTheScriptsComeBackFromAFile)
{
    PersistentManager& persistent = *GetPersistentManager();
    MonoManager* written = ProduceObject<MonoManager>();
    written->SetAssemblyNames(MakeScriptingTestAssemblyNames({"GameI.dll"}));
    MonoScript* script = ProduceObject<MonoScript>();
    script->Init("", "Driver", "GameI", "GameI.dll", false);
    // The order gives the IDs in the file: the manager is 1 and the script 2. Both are used below.
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "managers.assets", std::vector<Object*>{written, script}));

    ScriptingConsoleCapture console;
    auto* loaded = dynamic_cast<MonoManager*>(
        LoadObjectByInstanceID(persistent.GetInstanceIDFromPathAndFileID("managers.assets", 1)));
    ASSERT_NE(loaded, nullptr);
    // GameI.dll was never compiled, but its name must survive the round trip all the same.
    EXPECT_EQ(loaded->GetAssemblyNames(), MakeScriptingTestAssemblyNames({"GameI.dll"}));
    // Read from a file, it loads the engine module as it awakes.
    EXPECT_NE(loaded->GetEngineImage(), nullptr);
    EXPECT_TRUE(console.Printed("Begin MonoManager ReloadAssembly"));
    MonoScript* found = loaded->FindRuntimeScript("Driver", "GameI", "GameI.dll");
    ASSERT_NE(found, nullptr);
    // The original script has the same three names, so the instance ID is compared to show that
    // the registry holds the one from the file.
    EXPECT_EQ(found->GetInstanceID(), persistent.GetInstanceIDFromPathAndFileID("managers.assets", 2));

    TypeTree tree;
    GenerateTypeTree(*loaded, tree);
    // Exactly two fields, so front and back below cover the whole layout in its order.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(tree.m_Type, "MonoManager");
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Scripts");
    EXPECT_EQ(tree.m_Children.front().m_Type, "set");
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_AssemblyNames");
    EXPECT_EQ(tree.m_Children.back().m_Type, "vector");
    DestroyObjectAndFree(found);
    DestroyObjectAndFree(loaded);
}

TEST(MonoManagerScripts, ACacheLeavesTheRegistryOnlyWhenNobodyElseHoldsIt)
{
    ASSERT_TRUE(CompileTestAssembly("GameH.dll", {{"Game.cs", "namespace GameH { public class Pilot : VeltoEngine.MonoBehaviour {} }"}}));
    LoadedManager manager(MakeScriptingTestAssemblyNames({"GameH.dll"}));
    MonoScriptCache* cache = CreateMonoScriptCache(manager->GetClass(nullptr, "GameH", "Pilot"), false, nullptr);
    ASSERT_NE(cache, nullptr);
    // Read while the cache is certainly alive. After the last release only the hash may be used,
    // not the pointer.
    const UInt32 hash = cache->GetKeyHash();
    // A holder's reference registers it.
    cache->AddRef();
    EXPECT_EQ(manager->FindScriptCache(hash), cache);
    // The holder still has a reference, so this request leaves the cache in the registry.
    manager->DropScriptCache(hash);
    EXPECT_EQ(manager->FindScriptCache(hash), cache);
    // The holder lets go: only the registry's reference is left, so it goes too.
    cache->Release();
    EXPECT_EQ(manager->FindScriptCache(hash), nullptr);
    // The entry is already gone, and dropping an unknown hash must do nothing.
    manager->DropScriptCache(hash);
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    // Registration is handed over as a callback, so the set-up decides when it runs. The probe
    // comes before the child that derives from it.
    setup.registerClasses = [] {
        RegisterClass_ScriptTestProbe();
        RegisterClass_ScriptTestProbeChild();
        RegisterClass_ScriptTestLoner();
    };
    return RunScriptingTests(argc, argv, setup);
}

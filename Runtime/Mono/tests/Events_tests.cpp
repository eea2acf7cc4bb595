// Events with persistent calls stored in a builder-made scene and run-time
// listeners, on the loaded scene: the stored calls print their stored
// arguments when invoked, calls the data may not make are refused, and the
// scene writes back the bytes the builder wrote.

#include "DataBuilder/DataBuilder.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/PersistentManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
const char* const kSceneFile = "eventScene";
const int kSceneObjectIDs[] = {1, 2, 10, 11, 12, 20, 21, 22, 30, 31};
const int kProbeID = 12;
const int kSwitchID = 30;

std::string ReadFileText(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(ReadFileToString(path, text)) << path;
    return text;
}

std::string FixturePath(const char* name)
{
    return std::string(VELTO_EVENT_SCRIPTS_DIR) + "/" + name;
}

/// The scene built from the fixture and loaded, its probe behaviour at hand.
class EventScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string output;
        ASSERT_TRUE(CompileTestAssembly("EventScripts.dll",
                                        {{"EventScripts.cs", ReadFileText(FixturePath("EventScripts.cs"))}}, {},
                                        &output))
            << output;
        // An assembly the runtime could load from the Managed folder, which
        // no type name in data may make it load.
        ASSERT_TRUE(CompileTestAssembly("EvilAssembly.dll",
                                        {{"Evil.cs", "namespace Evil { public class Payload : VeltoEngine.Object {} }"}},
                                        {}, &output))
            << output;
        m_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"EventScripts.dll"}));
        ASSERT_NE(m_Manager, nullptr);
        std::ofstream(m_Sources / "eventScene.json") << ReadFileText(FixturePath("sources/eventScene.json"));
        ASSERT_TRUE(DataBuilder::BuildDataFolder(m_Sources.Path(), GetScriptingTestDataFolder()));
        m_Built = ReadFileText(BuiltPath());
        ASSERT_FALSE(m_Built.empty());
        {
            ScriptingConsoleCapture console;
            LoadScene();
            m_LoadEntries = console.Entries();
        }
        ASSERT_NE(m_Probe, nullptr);
        ASSERT_NE(m_Probe->GetInstance(), nullptr);
    }

    void TearDown() override
    {
        // Components before their game objects, which would take them along.
        // A test may have destroyed some already: look them up by ID.
        for (auto id = m_LoadedIDs.rbegin(); id != m_LoadedIDs.rend(); ++id)
        {
            if (Object* object = Object::FindObjectByInstanceID(*id))
                DestroyObjectAndFree(object);
        }
        if (m_Manager != nullptr)
            DestroyObjectAndFree(m_Manager);
    }

    std::string BuiltPath() const { return GetScriptingTestDataFolder() + "/" + kSceneFile; }

    int SceneID(int localID) const
    {
        return GetPersistentManager()->GetInstanceIDFromPathAndFileID(kSceneFile, localID);
    }

    void LoadScene()
    {
        for (int localID : kSceneObjectIDs)
        {
            Object* object = PPtr<Object>::Deref(SceneID(localID));
            EXPECT_NE(object, nullptr) << "object " << localID;
            if (object != nullptr)
            {
                m_Loaded.push_back(PersistentManager::WriteObject{object, localID});
                m_LoadedIDs.push_back(object->GetInstanceID());
            }
        }
        m_Probe = dynamic_cast<MonoBehaviour*>(Object::FindObjectByInstanceID(SceneID(kProbeID)));
    }

    /// A static method of EventChecks called with the probe; its text, or
    /// the exception's class.
    std::string Check(const char* name)
    {
        MonoClass* checks = FindTestClass("EventTests", "EventChecks");
        if (checks == nullptr)
            return "no EventChecks";
        void* arguments[] = {m_Probe->GetInstance()};
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(checks, name, arguments, &exception);
        if (exception != nullptr)
            return std::string("threw ") + mono_class_get_name(mono_object_get_class(exception));
        return result != nullptr ? ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)) : "";
    }

    /// The messages of the plain log entries, in order.
    static std::vector<std::string> LogMessages(const ScriptingConsoleCapture& console)
    {
        std::vector<std::string> messages;
        for (const CapturedLogEntry& entry : console.Entries())
        {
            if (entry.type == kLogTypeLog)
                messages.push_back(entry.message);
        }
        return messages;
    }

    testsupport::TempFolder m_Sources;
    MonoManager* m_Manager = nullptr;
    std::string m_Built;
    MonoBehaviour* m_Probe = nullptr;
    std::vector<PersistentManager::WriteObject> m_Loaded;
    std::vector<int> m_LoadedIDs;
    /// What the loading logged.
    std::vector<CapturedLogEntry> m_LoadEntries;
};

TEST_F(EventScene, StoredCallsPrintTheirStoredArgumentsAfterTheSceneLoads)
{
    GameObject* switchObject = dynamic_cast<GameObject*>(Object::FindObjectByInstanceID(SceneID(kSwitchID)));
    ASSERT_NE(switchObject, nullptr);
    ASSERT_TRUE(switchObject->IsSelfActive());

    ScriptingConsoleCapture console;
    EXPECT_EQ(Check("FireScene"), "");
    const std::vector<std::string> expected = {
        // onPing: every stored argument kind; an inactive entry, a protected
        // method and two entries of a mode no call has (a bool for PrintBool
        // and for SetActive) bind nothing.
        "target void",
        "target int 7",
        "target float 2.5",
        "target string hello \"world\"",
        "target object Target/GameObject",
        "target target null",
        // onScore: the event's own argument, then the stored one.
        "target int 42",
        "target int -5",
        // onPair: both of the event's arguments.
        "target pair pair 5",
        // onRefused: what is left after the refused entries.
        "target string still runs",
    };
    EXPECT_EQ(LogMessages(console), expected);
    EXPECT_TRUE(switchObject->IsSelfActive()) << "an entry of an unknown mode called GameObject.SetActive";
}

TEST_F(EventScene, TheLoadedSceneWritesTheBytesTheBuilderWrote)
{
    PersistentManager& persistent = *GetPersistentManager();
    persistent.UnloadStream(kSceneFile);
    const std::string rewritten = m_Sources / "rewritten";
    persistent.SetPathRemap(kSceneFile, rewritten);
    ASSERT_TRUE(persistent.WriteFile(kSceneFile, m_Loaded));
    persistent.SetPathRemap(kSceneFile, std::string());
    EXPECT_TRUE(ReadFileText(rewritten) == m_Built) << "the stored calls changed on their way through the engine";
}

TEST_F(EventScene, CallsTheDataMayNotMakeAreRefusedOnceWithoutLoadingAnything)
{
    // The refusals were reported while the scene loaded; bind and fire again.
    ScriptingConsoleCapture console;
    EXPECT_EQ(Check("RebindRefused"), "");
    EXPECT_EQ(Check("FireScene"), "");
    EXPECT_EQ(console.CountEntries("refused"), 0) << "a refusal is reported once";
    EXPECT_EQ(console.CountEntries("hidden ran"), 0);
    EXPECT_EQ(console.CountEntries("count ran"), 0);
    EXPECT_EQ(console.CountEntries("target string still runs"), 1);
    EXPECT_EQ(Check("LoadedAssemblyNames").find("EvilAssembly"), std::string::npos);
}

TEST_F(EventScene, RefusedCallsAreReportedOnceWhileTheSceneLoads)
{
    auto count = [this](const std::string& fragment) {
        int found = 0;
        for (const CapturedLogEntry& entry : m_LoadEntries)
            found += entry.type == kLogTypeWarning && entry.message.find(fragment) != std::string::npos ? 1 : 0;
        return found;
    };
    EXPECT_EQ(count("refused"), 4);
    EXPECT_EQ(count("The persistent call to EventTests.EventTarget.Marked is refused: the method is not public"), 1);
    EXPECT_EQ(count("The persistent call to EventTests.EventTarget.Hidden is refused: the method is not public"), 1);
    EXPECT_EQ(count("The persistent call to EventTests.EventTarget.PrintObject is refused: its argument type "
                    "\"Evil.Payload, EvilAssembly\" names an assembly that is not loaded"),
              1);
    // Binding it fails in the runtime's delegate creation; the entry after it still binds.
    EXPECT_EQ(count("The persistent call to EventTests.EventTarget.Count is refused: "), 1);
}

TEST_F(EventScene, PersistentCallsRunBeforeRuntimeListeners)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(Check("PersistentBeforeRuntime"), "4");
    const std::vector<std::string> expected = {"target int 3", "target int -5", "runtime C 3", "runtime D 3"};
    EXPECT_EQ(LogMessages(console), expected);
}

struct CheckCase
{
    const char* method;
    const char* expected;
};

void PrintTo(const CheckCase& check, std::ostream* out)
{
    *out << check.method;
}

class EventCheck : public EventScene, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(EventCheck, GivesTheExpectedTrace)
{
    EXPECT_EQ(Check(GetParam().method), GetParam().expected);
}

const CheckCase kChecks[] = {
    {"AddAndRemoveRuntimeListeners", "A,B,A|B|B||0"},
    {"RemovingRuntimeListenersLeavesPersistentCalls", "2,2,2"},
    {"ListenersChangedDuringInvocation", "self,second,remover,adder,added#4|second,remover,adder,added,added"},
    {"ClearedDuringInvocation", "clear,after|after|1"},
    // Ten entries: one inactive, one protected, two of an unknown mode.
    {"RebindingAndDisabling", "6,6,5,6"},
    {"RegisteredEntriesBindAtTheNextRebinding", "0,3,2,1,True,0,True"},
    // The last: a delegate over a method of another arity, refused by the runtime.
    {"ArgumentChecks",
     "ArgumentException,ArgumentException,NullReferenceException,ArgumentException,ok,ok,ArgumentNull:target,"
     "ArgumentNull:function,ArgumentNull:target,TargetParameterCountException|x9,none"},
    {"MethodLookup", "Leaf,-,Root,Root,-,-,-,-,EventTarget,Object"},
    {"ObjectValueRecordsItsType", "True,True,True,True"},
    {"TypeNamesLoadNothing", "1,1,1,0,0,0,1,1|0|0"},
    // The destroyed target's wrapper still binds and is called: the listener
    // touching its engine object throws and ends the pass.
    {"TargetDestroyedBeforeInvocation", "True,True,3,NullReferenceException,3|"},
    {"AccessorsAreSynchronized", "sync,sync,sync,sync,sync,sync"},
};

INSTANTIATE_TEST_SUITE_P(Events, EventCheck, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.method); });
} // namespace

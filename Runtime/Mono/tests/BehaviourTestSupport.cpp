/*
 * Builds the world a script behaviour test runs in. The suite compiles the script sources into one
 * assembly and loads it into a scripting manager its tests share, while each test gets its own
 * delayed-call and time managers, put into manager slots. RunFrame then drives these and the
 * behaviour managers by hand, and tells the managed Trace class the frame number, so that a test
 * can compare what its scripts did as text. Teardown keeps a strict order: objects first, then a
 * collection and the releases it queued, then the managers.
 */
#include "Runtime/Mono/tests/BehaviourTestSupport.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/managers/TimeManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Scripts' delayed destruction goes through the player's immediate one.
class DestroyingPlayerLoop : public PlayerLoopInterface
{
public:
    void DestroyObjectImmediately(Object* object, bool force) override { ::DestroyObjectImmediately(object, force); }
};
// Has static storage because SetPlayerLoop is handed its address and the pointer stays installed
// until TearDownTestSuite puts null in its place.
DestroyingPlayerLoop g_Loop;

// Reads the directory flat, without subfolders, in whatever order the file system gives; the
// sources go into one assembly together, so their order does not matter.
std::vector<TestAssemblySource> ReadScriptSources()
{
    namespace fs = std::filesystem;
    std::vector<TestAssemblySource> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(VELTO_BEHAVIOUR_SCRIPTS_DIR))
    {
        if (entry.path().extension() != ".cs")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        // An empty file inserts no characters, which sets the stream's fail bit, but str() still
        // returns the empty text.
        text << file.rdbuf();
        sources.push_back({entry.path().filename().string(), text.str()});
    }
    return sources;
}

void RunDelayedCalls(int mask)
{
    // Without a delayed-call manager the pass does nothing.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}
} // namespace

// s_Manager lasts for the suite; the other two are made and destroyed with each test and are null
// in between.
MonoManager* BehaviourTest::s_Manager = nullptr;
GameManager* BehaviourTest::s_DelayedCalls = nullptr;
TimeManager* BehaviourTest::s_Time = nullptr;

void BehaviourTest::SetUpTestSuite()
{
    std::string output;
    // A failed assertion returns from here at once and leaves s_Manager null, which
    // TearDownTestSuite allows for.
    ASSERT_TRUE(CompileTestAssembly(kBehaviourScriptsAssembly, ReadScriptSources(), {}, &output)) << output;
    s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({kBehaviourScriptsAssembly}));
    SetPlayerLoop(&g_Loop);
}

void BehaviourTest::TearDownTestSuite()
{
    SetPlayerLoop(nullptr);
    if (s_Manager != nullptr)
        DestroyObjectAndFree(s_Manager);
    s_Manager = nullptr;
}

void BehaviourTest::SetUp()
{
    s_DelayedCalls = CreateGameManagerFromCode(ClassID(DelayedCallManager));
    SetManagerInSlot(kDelayedCallManagerSlot, s_DelayedCalls);
    s_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(ClassID(TimeManager)));
    ASSERT_NE(s_Time, nullptr);
    SetManagerInSlot(kTimeManagerSlot, s_Time);
    // Rounds to the nearest whole rate: 1 / 0.1 + 0.5 is about 10.5, cut to 10 frames per second.
    // Without the half, a quotient just under 10 would become 9.
    s_Time->SetCaptureFramerate(static_cast<int>(1.0F / kTestFrameSeconds + 0.5F));
    s_Time->SetFixedTimestep(kTestFixedStepSeconds);
    int frame = 0;
    // The scripts' assembly stays loaded between tests, so the trace goes back to frame 0 and
    // whatever it still holds is taken and dropped.
    CallStatic("Trace", "SetFrame", {&frame});
    TakeTrace();
    // m_Log is a member and records from before SetUp; entries logged while the managers were made
    // must not count for the test.
    m_Log.Clear();
}

void BehaviourTest::TearDown()
{
    // Whatever the test left behind goes before its managers do.
    std::vector<int> gameObjects;
    // Collects IDs, not pointers, since a pointer to a child would dangle once its parent is gone.
    // With Root and its child A, destroying Root takes A along, and A's ID then finds nothing and
    // is skipped.
    Object::FindObjectIDsOfClass(ClassID(GameObject), &gameObjects, true);
    for (int instanceID : gameObjects)
    {
        // Children go with their parents: look each one up again.
        if (Object* gameObject = Object::FindObjectByInstanceID(instanceID))
            ::DestroyObjectImmediately(gameObject, true);
    }
    // Behaviours on game objects went with them above, so this catches those that were never added
    // to one.
    std::vector<Object*> behaviours;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &behaviours, true);
    for (Object* behaviour : behaviours)
        DestroyObjectAndFree(behaviour);
    // Script assets the test made or loaded.
    std::vector<Object*> scripts;
    Object::FindObjectsOfClass(ClassID(MonoScript), &scripts, true);
    for (Object* script : scripts)
        DestroyObjectAndFree(script);
    // What the test's managed objects held goes back now, not at the runtime's end.
    CallStatic("Collector", "CollectAndFinalize", {});
    // Runs the releases that the forced collection queued for the main thread while the time and
    // delayed-call managers are still in their slots.
    RunQueuedMainThreadReleases();
    // Each slot is emptied before its manager is freed, so that no slot points at a destroyed
    // object.
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DestroyObjectAndFree(s_Time);
    s_Time = nullptr;
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(s_DelayedCalls);
    s_DelayedCalls = nullptr;
}

MonoClass* BehaviourTest::ScriptClass(const char* name)
{
    MonoClass* klass = FindTestClass(kBehaviourScriptsNamespace, name);
    // Has to be EXPECT: gtest's ASSERT macros return without a value and do not compile here. A
    // missing class is reported and null still goes to the caller.
    EXPECT_NE(klass, nullptr) << "no test script " << name;
    return klass;
}

GameObject* BehaviourTest::MakeGameObject(const char* name)
{
    return CreateGameObjectWithTransform(name);
}

MonoBehaviour* BehaviourTest::AddScript(GameObject& gameObject, const char* className, bool enabled)
{
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    // The script and the enabled flag come before AddComponentInternal, because adding awakes the
    // behaviour on an active game object and it must find both in place.
    behaviour->SetScriptByClass(ScriptClass(className));
    if (!enabled)
        behaviour->SetEnabled(false);
    gameObject.AddComponentInternal(*behaviour);
    return behaviour;
}

void BehaviourTest::RunFrame()
{
    // The clock moves first: the frame number for the trace and the fixed steps granted below both
    // come from it.
    s_Time->Update();
    int frame = s_Time->GetFrameCount();
    CallStatic("Trace", "SetFrame", {&frame});
    RunDelayedCalls(kDelayedCallFrameStart);
    RunQueuedMainThreadReleases();
    // Grants one step per call until the fixed clock has caught up. At time scale 1 a 0.1 s frame
    // covers two steps of 0.05 s.
    while (s_Time->GrantFixedStep())
    {
        GetFixedBehaviourManager().Update();
        RunDelayedCalls(kDelayedCallFixedStep);
    }
    GetBehaviourManager().Update();
    // The same mask runs again after the late pass, so a test that counts these calls has to
    // reckon with two runs per frame.
    RunDelayedCalls(kDelayedCallUpdate);
    GetLateBehaviourManager().Update();
    RunDelayedCalls(kDelayedCallUpdate);
    RunDelayedCalls(kDelayedCallEndOfFrame);
}

void BehaviourTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}

int BehaviourTest::FrameCount()
{
    return s_Time->GetFrameCount();
}

void BehaviourTest::SetTimeScale(float scale)
{
    s_Time->SetTimeScale(scale);
}

std::string BehaviourTest::TakeTrace()
{
    return ToStdString(CallStatic("Trace", "Take", {}));
}

MonoObject* BehaviourTest::CallScript(MonoBehaviour& behaviour, const char* method, std::vector<void*> arguments)
{
    MonoObject* instance = behaviour.GetInstance();
    EXPECT_NE(instance, nullptr) << "the behaviour has no script instance";
    if (instance == nullptr)
        return nullptr;
    MonoMethod* found = nullptr;
    // Mono's lookup covers only the methods a class declares itself, so the loop climbs to the
    // parents and stops at the most derived match. Overloads are told apart by argument count
    // alone.
    for (MonoClass* klass = mono_object_get_class(instance); klass != nullptr && found == nullptr;
         klass = mono_class_get_parent(klass))
        found = mono_class_get_method_from_name(klass, method, static_cast<int>(arguments.size()));
    EXPECT_NE(found, nullptr) << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    // Given a place for the exception, Mono stores it there instead of treating it as unhandled,
    // and the check below can report it.
    MonoObject* result = mono_runtime_invoke(found, instance, arguments.data(), &exception);
    EXPECT_EQ(exception, nullptr) << "the script threw calling " << method;
    return result;
}

MonoObject* BehaviourTest::CallStatic(const char* className, const char* method, std::vector<void*> arguments)
{
    // The argument count is not passed on, so the vector must hold as many entries as the method
    // has parameters.
    return InvokeStaticTestMethod(ScriptClass(className), method, arguments.data());
}

MonoString* BehaviourTest::String(const char* text)
{
    return CreateScriptingString(text);
}

MonoObject* BehaviourTest::BoxInt(int value)
{
    // Boxing copies the value into a new managed object, so the address of a parameter is good
    // enough.
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

MonoObject* BehaviourTest::BoxFloat(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

void BehaviourTest::DestroyNow(Object* object)
{
    ::DestroyObjectImmediately(object, false);
}

int CountEntries(const LogRecorder& log, const std::string& fragment, int mode)
{
    // Matching returns a copy, so entries logged during the loop do not disturb it.
    int count = 0;
    for (const LogRecorder::Entry& entry : log.Matching(fragment))
        count += entry.mode == mode ? 1 : 0;
    return count;
}

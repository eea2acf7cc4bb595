// The script behaviour component on real game objects, driven frame by frame
// on the scripted clock: the order of the life-cycle calls, the update
// passes, delayed calls by name, calls by name with an argument, engine
// messages, what it tells the cameras, script assets, the serialized form
// and the animation binding of the enabled flag.
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/behaviours/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/BehaviourTestSupport.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/ObjectCloning.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include <gtest/gtest.h>

namespace
{
using MonoBehaviourTest = BehaviourTest;

// What a behaviour told the cameras, in order, as "<hook>:<class>".
std::vector<std::string> g_CameraCalls;

// The three hooks of the camera test all forward here, so one list shows the order between
// different hooks, such as "join:CameraScript" before "filter:CameraScript". The list outlives a
// single case, so it has to be cleared before the next one is recorded.
void NoteCameraCall(const char* hook, MonoBehaviour& behaviour)
{
    g_CameraCalls.push_back(std::string(hook) + ":" + behaviour.GetScriptClassName());
}

TEST_F(MonoBehaviourTest, TheLifeCycleOfTwoObjectsOverThreeFramesRunsInThePassOrder)
{
    // The number before each traced call is the frame it ran in; 0 means before the first frame.
    // TakeTrace empties the trace as it returns it, so each expectation sees just the calls made
    // since the one before.
    GameObject* first = MakeGameObject("First");
    MonoBehaviour* a = AddScript(*first, "LifeA");
    GameObject* second = MakeGameObject("Second");
    AddScript(*second, "LifeB");
    // Created at run time: Awake and OnEnable at once, Start at the first pass.
    EXPECT_EQ(TakeTrace(), "0:LifeA.Awake 0:LifeA.OnEnable 0:LifeB.Awake 0:LifeB.OnEnable");

    // The first frame catches the fixed clock up from 0 to 0.1: three steps.
    RunFrame();
    // A pass visits both objects before the next pass begins: both Starts, then A and B for each
    // fixed step, then Update, then LateUpdate. Later frames show two fixed steps instead of
    // three, as a step of 0.05 s would give: 0, 0.05 and 0.1 in frame 1, then 0.15 and 0.2 in
    // frame 2.
    EXPECT_EQ(TakeTrace(), "1:LifeA.Start 1:LifeB.Start 1:LifeA.FixedUpdate 1:LifeB.FixedUpdate 1:LifeA.FixedUpdate "
                           "1:LifeB.FixedUpdate 1:LifeA.FixedUpdate 1:LifeB.FixedUpdate 1:LifeA.Update "
                           "1:LifeB.Update 1:LifeA.LateUpdate 1:LifeB.LateUpdate");

    // Disabled and enabled again between frames: no second Awake or Start,
    // and it rejoins its passes behind the others.
    a->SetEnabled(false);
    a->SetEnabled(true);
    RunFrame();
    // OnDisable and OnEnable still carry frame 1, because they run inside SetEnabled and do not
    // wait for a pass.
    EXPECT_EQ(TakeTrace(), "1:LifeA.OnDisable 1:LifeA.OnEnable 2:LifeB.FixedUpdate 2:LifeA.FixedUpdate "
                           "2:LifeB.FixedUpdate 2:LifeA.FixedUpdate 2:LifeB.Update 2:LifeA.Update "
                           "2:LifeB.LateUpdate 2:LifeA.LateUpdate");

    // The behaviour is still enabled at this point, so its end shows as OnDisable followed by
    // OnDestroy.
    DestroyNow(second);
    EXPECT_EQ(TakeTrace(), "2:LifeB.OnDisable 2:LifeB.OnDestroy");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "3:LifeA.FixedUpdate 3:LifeA.FixedUpdate 3:LifeA.Update 3:LifeA.LateUpdate");
    // Calling front() on an empty list would be undefined, but the text after << is evaluated only
    // when the expectation fails, and then there is an entry to print.
    EXPECT_TRUE(m_Log.Entries().empty()) << m_Log.Entries().front().text;
}

TEST_F(MonoBehaviourTest, AnObjectActivatedLaterIsAwokenAtActivationAndStoppedByDeactivation)
{
    GameObject* gameObject = MakeGameObject("Loaded");
    // This has to come before the script is added. On an active object AddScript would run Awake
    // and OnEnable straight away, and the late activation could not be seen.
    gameObject->Deactivate(0);
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeA");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "") << "an inactive game object's scripts are not awoken";
    EXPECT_FALSE(behaviour->DidAwake());

    gameObject->Activate();
    // Activation itself makes both calls, so they are traced with frame 1, before the next frame
    // runs.
    EXPECT_EQ(TakeTrace(), "1:LifeA.Awake 1:LifeA.OnEnable");
    RunFrame();
    // Start waits for the first pass after activation. There are two fixed steps and not three,
    // because frame 1 had already moved the fixed clock on while the object was inactive.
    EXPECT_EQ(TakeTrace(), "2:LifeA.Start 2:LifeA.FixedUpdate 2:LifeA.FixedUpdate 2:LifeA.Update 2:LifeA.LateUpdate");

    gameObject->Deactivate(0);
    // Deactivation ends with OnDisable alone: the behaviour still exists, so there is no
    // OnDestroy.
    EXPECT_EQ(TakeTrace(), "2:LifeA.OnDisable");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(MonoBehaviourTest, ADisabledBehaviourIsAwokenButNotEnabledOrStartedUntilItIsEnabled)
{
    GameObject* gameObject = MakeGameObject("Holder");
    // The last argument adds the behaviour with its enabled flag off, on an object that is active.
    // That separates the two conditions: Awake needs the active object, OnEnable and Start also
    // need the flag.
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeA", false);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "0:LifeA.Awake");

    behaviour->SetEnabled(true);
    // The flag is already set here, so this call changes nothing and must not reach the script.
    behaviour->SetEnabled(true);
    EXPECT_EQ(TakeTrace(), "1:LifeA.OnEnable") << "enabling twice calls once";
    RunFrame();
    EXPECT_EQ(TakeTrace(), "2:LifeA.Start 2:LifeA.FixedUpdate 2:LifeA.FixedUpdate 2:LifeA.Update 2:LifeA.LateUpdate");
}

TEST_F(MonoBehaviourTest, DisablingBeforeTheFirstPassPutsStartOffUntilItIsEnabledAgain)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeA");
    // Still in frame 0, before any pass has run, so the pending Start has to be held back while
    // the flag is off.
    behaviour->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "0:LifeA.Awake 0:LifeA.OnEnable 0:LifeA.OnDisable");
    EXPECT_FALSE(behaviour->DidStart());

    // Enabled in frame 1, the behaviour gets its put-off Start in the next pass, which is frame 2.
    // The second pair of SetEnabled calls then checks that rejoining does not queue another Start.
    behaviour->SetEnabled(true);
    RunFrame();
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    RunFrame();
    const std::string trace = TakeTrace();
    // The first and the last match are the same position when "Start" occurs once, but also when
    // it does not occur at all, as both are then npos. The next expectation rules that out and
    // fixes the frame.
    EXPECT_EQ(trace.find("Start"), trace.rfind("Start")) << "Start runs once: " << trace;
    EXPECT_NE(trace.find("2:LifeA.Start"), std::string::npos) << trace;
}

TEST_F(MonoBehaviourTest, AnAwakeThatThrowsDisablesTheBehaviourWithItsOnDisableAndNothingElse)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = AddScript(*gameObject, "ThrowsInAwake");
    RunFrames(2);
    // OnDisable follows although OnEnable was never called. The two frames add no Start or Update,
    // since the flag is now off.
    EXPECT_EQ(TakeTrace(), "0:ThrowsInAwake.Awake 0:ThrowsInAwake.OnDisable");
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(CountEntries(m_Log, "awake fails", kLogModeScriptException), 1);
    // An ASSERT, because the next line indexes the result and must not run on an empty one.
    ASSERT_EQ(m_Log.Matching("awake fails").size(), 1u);
    EXPECT_EQ(m_Log.Matching("awake fails")[0].instanceID, behaviour->GetInstanceID());
}

TEST_F(MonoBehaviourTest, AnExceptionInUpdateIsLoggedAgainstItsBehaviourAndTheNextBehaviourStillRuns)
{
    GameObject* gameObject = MakeGameObject("Holder");
    // The throwing script is added first, so it comes earlier in the pass. If its exception ended
    // the pass, UpdateOnly would be missing from the trace.
    MonoBehaviour* throwing = AddScript(*gameObject, "ThrowsInUpdate");
    AddScript(*gameObject, "UpdateOnly");
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "1:ThrowsInUpdate.Update 1:UpdateOnly.Update 2:ThrowsInUpdate.Update 2:UpdateOnly.Update");
    const std::vector<LogRecorder::Entry> entries = m_Log.Matching("update fails");
    // One entry per frame: the behaviour stays in the update list and throws again in frame 2.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].mode, kLogModeScriptException);
    EXPECT_EQ(entries[0].instanceID, throwing->GetInstanceID());
    EXPECT_TRUE(throwing->GetEnabled()) << "only Awake disables on an exception";
}

TEST_F(MonoBehaviourTest, AScriptWithOnlyACoroutineStartJoinsNoUpdateListAndRunsStartAsACoroutine)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = AddScript(*gameObject, "CoroutineStart");
    EXPECT_FALSE(behaviour->GetMethod(kScriptMethodUpdate));
    // A registered count of zero means that no behaviour is in an update list, yet Start is traced
    // in frame 1. Start therefore does not depend on the script having an update method.
    EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), 0);
    RunFrames(3);
    // Start runs up to its yield in frame 1 and is resumed in frame 2, where it ends. The third
    // frame adds nothing and leaves no coroutine active.
    EXPECT_EQ(TakeTrace(), "1:CoroutineStart.Start 2:CoroutineStart.Resumed");
    EXPECT_FALSE(behaviour->HasActiveCoroutines());
}

TEST_F(MonoBehaviourTest, ChangingTheClassDisablesTheOldInstanceAndEnablesTheNewOneWithoutASecondAwake)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeA");
    // Taken before the class changes, since GetInstance answers with the new object afterwards.
    MonoObject* oldInstance = behaviour->GetInstance();
    // Drops the Awake and OnEnable of the first class, so that the next trace holds the change
    // alone.
    TakeTrace();
    behaviour->SetScriptByClass(ScriptClass("LifeB"));
    EXPECT_EQ(TakeTrace(), "0:LifeA.OnDisable 0:LifeB.OnEnable");
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(oldInstance), nullptr) << "the old instance is unbound";
    // The link runs both ways: the behaviour knows its managed instance, and that instance's
    // wrapper points back to the behaviour. A change of class has to move both ends.
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(behaviour->GetInstance()), behaviour);
    EXPECT_EQ(behaviour->GetScriptClassName(), "LifeB");
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "BehaviourTests.LifeB");
}

TEST_F(MonoBehaviourTest, ABehaviourWithoutUsableClassHasNoInstanceAndTakesPartInNothing)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    // The class exists but is no script class, so the behaviour keeps a class without getting an
    // instance. Lookups and calls by name must then answer null or false instead of failing.
    behaviour->SetScriptByClass(ScriptClass("NotAScript"));
    gameObject->AddComponentInternal(*behaviour);
    EXPECT_FALSE(behaviour->HasInstance());
    EXPECT_EQ(behaviour->FindMethod("Add"), nullptr);
    EXPECT_FALSE(behaviour->CallMethodByName("Take"));
    EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), 0);
    ASSERT_EQ(m_Log.Count("not derived from MonoBehaviour"), 1) << "warned once, while the game runs";
    EXPECT_EQ(m_Log.Matching("not derived from MonoBehaviour")[0].mode, kLogModeWarning);

    // Clears the unusable-class warning, so that the counts below concern the missing-script
    // message only.
    m_Log.Clear();
    behaviour->CheckMissingScript();
    EXPECT_EQ(m_Log.Count("The referenced script on this Behaviour is missing!"), 0) << "a class, if unusable";
    // Setting no class must not raise the missing-script message by itself; CheckMissingScript is
    // not called again here.
    behaviour->SetScriptByClass(nullptr);
    EXPECT_EQ(m_Log.Count("The referenced script on this Behaviour is missing!"), 0);
}

TEST_F(MonoBehaviourTest, InvokesRunOnTheGameClockUntilCancelledEvenWhileDisabled)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* callee = AddScript(*gameObject, "Callee");
    // Returns the name of the exception that the script caught, or an empty string when there was
    // none. The floats are passed by address and the string as the object itself, which is the
    // argument form of mono_runtime_invoke.
    auto schedule = [&](const char* name, float time, float rate) {
        return ToStdString(CallScript(*callee, "Schedule", {String(name), &time, &rate}));
    };
    // A null name asks whether anything at all is pending on this behaviour.
    auto pending = [&](MonoString* name) { return UnboxBool(CallScript(*callee, "Pending", {name})); };

    // A rate of 0 makes a one-shot call, while Pong below repeats every 0.2 s after its first run.
    EXPECT_EQ(schedule("Ping", 0.25F, 0.0F), "");
    EXPECT_EQ(schedule("Pong", 0.05F, 0.2F), "");
    EXPECT_TRUE(pending(String("Ping")));
    EXPECT_TRUE(pending(nullptr));
    EXPECT_FALSE(pending(String("Other")));
    callee->SetEnabled(false);
    // Frame 1 ends at 0.1 and runs Pong (0.05). Frame 3 ends at 0.3 and runs both calls due at
    // 0.25. Frame 5 ends at 0.5 and runs Pong (0.45). Frames 2 and 4 have nothing due.
    RunFrames(5);
    // Frames end at 0.1 s steps; Pong is due at 0.05, 0.25, 0.45, Ping at 0.25.
    EXPECT_EQ(TakeTrace(), "1:Pong 3:Ping 3:Pong 5:Pong");
    EXPECT_FALSE(pending(String("Ping"))) << "a one-shot invoke is done";

    CallScript(*callee, "Cancel", {String("Pong")});
    // Ping has already run and Pong is cancelled, so the question for any pending call is answered
    // with no.
    EXPECT_FALSE(pending(nullptr));
    EXPECT_EQ(schedule("Ping", 0.0F, 0.1F), "");
    EXPECT_EQ(schedule("Pong", 0.0F, 0.1F), "");
    // A null name cancels everything. Two repeating calls are scheduled first to show that both go
    // and not just one.
    CallScript(*callee, "Cancel", {nullptr});
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "");

    // Due at 0.75 and every 0.1 s after: once in frame 8 (which ends at 0.8).
    EXPECT_EQ(schedule("Ping", 0.05F, 0.1F), "");
    RunFrame();
    // The next Ping would be due at 0.85, inside the frame that follows. It can be missing from
    // the trace only because the behaviour is gone.
    DestroyNow(gameObject);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "8:Ping") << "destroying the behaviour ends its invokes";
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(MonoBehaviourTest, ARepeatRateAtOrBelowTheMinimumOtherThanZeroIsRefusedWithTheEngineException)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* callee = AddScript(*gameObject, "Callee");
    struct Case
    {
        float rate;
        const char* raised;
    };
    // The two refused rates lie on both sides of zero. The limit is at or above 0.00001 and below
    // 0.0001, as the last case is accepted; zero is accepted because it means no repetition.
    const Case cases[] = {
        {0.00001F, "VeltoException"}, {-1.0F, "VeltoException"}, {0.0F, ""}, {0.0001F, ""},
    };
    for (const Case& testCase : cases)
    {
        float time = 1.0F;
        float rate = testCase.rate;
        MonoObject* result = CallScript(*callee, "Schedule", {String("Ping"), &time, &rate});
        // Invoke is the form with rate 0; the others go through InvokeRepeating.
        EXPECT_EQ(ToStdString(result), testCase.raised) << "rate " << testCase.rate;
    }
    // The two accepted rates left Ping pending. Its delay is 1 s and no frame is run here, so
    // nothing has used it up.
    EXPECT_TRUE(callee->IsInvoking("Ping"));
    // Without a name every pending call goes, including both Pings.
    callee->CancelInvoke();
    EXPECT_FALSE(callee->IsInvoking());
}

TEST_F(MonoBehaviourTest, ACallByNameConvertsItsArgumentToTheParameterOrReportsTheMismatch)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* callee = AddScript(*gameObject, "Callee");
    struct Case
    {
        const char* method;
        MonoObject* argument;
        const char* trace;
    };
    // Numbers are converted in both directions: an int widens to float or double, and 5.75 is cut
    // to 5 for an int parameter. Ping takes no parameter, so its argument is dropped and the call
    // still goes through.
    const Case cases[] = {
        {"TakesFloat", BoxInt(3), "0:Float3"},
        {"TakesDouble", BoxInt(4), "0:Double4"},
        {"TakesInt", BoxFloat(5.75F), "0:Int5"},
        {"TakesInt", BoxInt(6), "0:Int6"},
        {"TakesString", reinterpret_cast<MonoObject*>(String("text")), "0:Stringtext"},
        {"Ping", BoxInt(1), "0:Ping"},
    };
    for (const Case& testCase : cases)
    {
        ScriptingObjectHandle argument(testCase.argument);
        callee->InvokeMethodOrCoroutine(callee->FindMethod(testCase.method), argument.Get());
        EXPECT_EQ(TakeTrace(), testCase.trace) << testCase.method;
    }
    // A conversion that works must leave the log empty; printing each entry shows what was
    // reported otherwise.
    for (const LogRecorder::Entry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.text;

    // A string for an int goes through reflection, which refuses it.
    callee->InvokeMethodOrCoroutine(callee->FindMethod("TakesInt"),
                                    reinterpret_cast<MonoObject*>(String("not a number")));
    // The method body is never entered, so the refusal shows in the log and not in the trace.
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(m_Log.Entries().size(), 1u);

    m_Log.Clear();
    // A null argument counts as no argument, which is why the message speaks of "no parameters"
    // and not of a wrong type.
    callee->InvokeMethodOrCoroutine(callee->FindMethod("TakesInt"), nullptr);
    callee->InvokeMethodOrCoroutine(callee->FindMethod("TakesTwo"), BoxInt(1));
    // Both calls must have logged before the entries are read by index.
    ASSERT_EQ(m_Log.Entries().size(), 2u);
    EXPECT_EQ(m_Log.Entries()[0].text, "Failed to call function TakesInt of class Callee\n"
                                       "Calling function TakesInt with no parameters but the function requires 1.");
    EXPECT_EQ(m_Log.Entries()[1].text, "Failed to call function TakesTwo of class Callee\n"
                                       "Calling function TakesTwo with 1 parameter but the function requires 2.");
    EXPECT_EQ(m_Log.Entries()[0].instanceID, callee->GetInstanceID());
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(MonoBehaviourTest, AnEngineMessageReachesTheScriptWithItsArgumentAndMayRunAsACoroutine)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* listener = AddScript(*gameObject, "LevelListener");
    // A negative index would mean that the message has no number yet, and the calls below would be
    // meaningless.
    ASSERT_GE(kOnLevelWasLoaded.index, 0);
    EXPECT_TRUE(listener->CanHandleMessage(kOnLevelWasLoaded.index));
    // The script handles one message and lacks a method for the other, so the answer depends on
    // the script and not just on the message being known.
    EXPECT_FALSE(listener->CanHandleMessage(kOnApplicationQuit.index));

    MessageData data = MessageData::FromInt(3);
    gameObject->SendEngineMessage(kOnLevelWasLoaded, data);
    // The first part runs inside SendEngineMessage, in frame 0. The part after the yield comes in
    // frame 1 and still has the argument 3.
    EXPECT_EQ(TakeTrace(), "0:LevelListener.Loaded3");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "1:LevelListener.After3");
}

TEST_F(MonoBehaviourTest, AScriptAssetIsAwokenAndEnabledAtLoadAndDisabledWhenDestroyed)
{
    // Created before the behaviour takes the class, because SetScriptByClass looks for a script
    // already registered for that class.
    MonoScript* script = CreateMonoScriptForClass(ScriptClass("Settings"));
    ASSERT_NE(script, nullptr);
    // It is never added to a game object, and that makes it an asset: there is no active state and
    // no pass to wait for.
    MonoBehaviour* asset = ProduceObject<MonoBehaviour>();
    asset->SetScriptByClass(ScriptClass("Settings"));
    EXPECT_EQ(asset->GetScriptObject(), script) << "the class's registered script is taken";
    asset->SetName("Tuning");
    EXPECT_TRUE(asset->IsScriptableObject());
    EXPECT_STREQ(asset->GetName(), "Tuning");
    // Stands in for the end of a load. Awake and OnEnable run inside this call.
    asset->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(TakeTrace(), "0:Settings.Awake 0:Settings.OnEnable");
    RunFrame();
    // An asset takes no part in the frame passes, so there is no Start or Update.
    EXPECT_EQ(TakeTrace(), "");

    EXPECT_TRUE(asset->CallOnDisableForAsset());
    EXPECT_EQ(TakeTrace(), "1:Settings.OnDisable");
    DestroyNow(asset);
    // OnDisable appears a second time: the explicit call above does not stop the destruction from
    // making its own.
    EXPECT_EQ(TakeTrace(), "1:Settings.OnDisable 1:Settings.OnDestroy");
}

TEST_F(MonoBehaviourTest, ACloneGetsItsOwnInstanceOfTheScriptWithTheFieldsCopiedBeforeAwake)
{
    GameObject* gameObject = MakeGameObject("Original");
    MonoBehaviour* original = AddScript(*gameObject, "Counter");
    MonoClassField* count = mono_class_get_field_from_name(ScriptClass("Counter"), "count");
    ASSERT_NE(count, nullptr);
    // Mono sets a value-type field from the address of the value. Writing to the managed instance
    // means that the clone can get 41 only if the managed fields are copied.
    int value = 41;
    mono_field_set_value(original->GetInstance(), count, &value);
    TakeTrace();

    Object* clone = CloneObject(*gameObject);
    ASSERT_NE(clone, nullptr);
    MonoBehaviour* copy = static_cast<GameObject*>(clone)->QueryComponent<MonoBehaviour>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetInstance(), original->GetInstance());
    EXPECT_EQ(copy->GetScriptClass(), original->GetScriptClass());
    // Counter traces its count within Awake. "Awake41" therefore shows the copy was made first,
    // and a single entry shows that the original was not awoken again.
    EXPECT_EQ(TakeTrace(), "0:Counter.Awake41");
    EXPECT_EQ(m_Log.Entries().size(), 0u);
}

TEST_F(MonoBehaviourTest, ABehaviourLoadedFromAFileReadsItsScriptAndFieldsAndItsInstancesAwakeWithThem)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptClass("Counter"));
    ASSERT_NE(script, nullptr);
    GameObject* gameObject = MakeGameObject("Saved");
    MonoBehaviour* saved = ProduceObject<MonoBehaviour>();
    saved->SetScript(PPtr<MonoScript>(script));
    int value = 12;
    // Set before the behaviour joins the game object, so the value is in place whatever joining
    // triggers.
    mono_field_set_value(saved->GetInstance(), mono_class_get_field_from_name(ScriptClass("Counter"), "count"), &value);
    gameObject->AddComponentInternal(*saved);
    TakeTrace();
    PersistentManager& persistent = *GetPersistentManager();
    // The position in this list gives the ID within the file: game object 1, transform 2,
    // behaviour 3, script 4. The lookup below relies on the 3.
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "savedScene",
                                       std::vector<Object*>{gameObject, static_cast<Object*>(gameObject->GetTransformPtr()), saved, script}));
    TakeTrace();
    m_Log.Clear();

    const int behaviourID = persistent.GetInstanceIDFromPathAndFileID("savedScene", 3);
    // Dereferencing the instance ID is what loads the object from the file.
    MonoBehaviour* loaded = PPtr<MonoBehaviour>::Deref(behaviourID);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetScriptObject(), nullptr);
    EXPECT_EQ(loaded->GetScriptClassName(), "Counter");
    ASSERT_TRUE(loaded->HasInstance());
    // Starts at 0, so 12 can come only from the field that was read.
    int readBack = 0;
    mono_field_get_value(loaded->GetInstance(), mono_class_get_field_from_name(ScriptClass("Counter"), "count"),
                         &readBack);
    EXPECT_EQ(readBack, 12);
    EXPECT_EQ(TakeTrace(), "") << "a game object of a data file is an asset: never active, never awoken";
    EXPECT_FALSE(loaded->DidAwake());

    // Its instance is: with the fields that were read.
    ASSERT_NE(CloneObject(*loaded->GetGameObjectPtr()), nullptr);
    // The clone is awoken although its source never was, and its Awake already sees the value from
    // the file.
    EXPECT_EQ(TakeTrace(), "0:Counter.Awake12");
    for (const LogRecorder::Entry& entry : m_Log.Entries())
        ADD_FAILURE() << entry.text;
}

TEST_F(MonoBehaviourTest, TheTypeTreeHoldsTheBehaviourFieldsThenTheScriptAndTheName)
{
    GameObject* gameObject = MakeGameObject("Holder");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Callee");
    TypeTree tree;
    TypeTreeTransfer transfer(tree, kNoTransferInstructionFlags);
    behaviour->BuildTypeTree(transfer);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.emplace_back(std::string(child.m_Name.c_str()), std::string(child.m_Type.c_str()));
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "MonoBehaviour");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"m_GameObject", "PPtr<GameObject>"},
        {"m_Enabled", "UInt8"},
        {"m_Script", "PPtr<MonoScript>"},
        {"m_Name", "string"},
    };
    // Fields of the script may follow the four fixed ones, hence "at least". The check also
    // protects resize, which would fill a shorter list with empty pairs.
    ASSERT_GE(fields.size(), expected.size());
    fields.resize(expected.size());
    EXPECT_EQ(fields, expected);
}
TEST_F(MonoBehaviourTest, ABehaviourTellsTheCamerasWhenItJoinsAndLeavesOnlyForTheMethodsItHas)
{
    MonoBehaviourCameraHooks hooks;
    hooks.joinRenderObjects = [](MonoBehaviour& behaviour) { NoteCameraCall("join", behaviour); };
    hooks.addImageFilter = [](MonoBehaviour& behaviour) { NoteCameraCall("filter", behaviour); };
    hooks.leave = [](MonoBehaviour& behaviour) { NoteCameraCall("leave", behaviour); };
    // The hooks stay set beyond this test, so the end of the test has to put the empty set back.
    SetMonoBehaviourCameraHooks(hooks);
    g_CameraCalls.clear();
    struct Case
    {
        const char* script;
        bool disableAfterwards;
        std::vector<std::string> calls;
    } const cases[] = {
        // Joined for OnRenderObject, a filter once awake and enabled, left when disabled.
        {"CameraScript", true, {"join:CameraScript", "filter:CameraScript", "leave:CameraScript"}},
        // Destroyed while in the lists: left once.
        {"CameraScript", false, {"join:CameraScript", "filter:CameraScript", "leave:CameraScript"}},
        // Disabled by its own Awake: never a filter, and nothing to leave.
        {"ShyFilter", false, {}},
        {"PlainScript", false, {}},
    };
    // Each case goes through a whole life: create, perhaps disable, destroy. In the first case the
    // disabling already causes "leave", so the destruction must not add another.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        GameObject* gameObject = MakeGameObject("Holder");
        MonoBehaviour* behaviour = AddScript(*gameObject, c.script);
        if (c.disableAfterwards)
            behaviour->SetEnabled(false);
        DestroyNow(gameObject);
        EXPECT_EQ(g_CameraCalls, c.calls);
        g_CameraCalls.clear();
    }
    // Restores the empty hooks; otherwise behaviours of later tests would still write to the list.
    SetMonoBehaviourCameraHooks(MonoBehaviourCameraHooks());
    TakeTrace();
}
} // namespace

TEST_F(MonoBehaviourTest, AnAnimationCurveOnTheEnabledFlagReadsAndSetsItThroughTheBehaviour)
{
    AnimationBindingCache& cache = GetAnimationBindingCache();
    ASSERT_EQ(cache.FindCustomType(ClassID(MonoBehaviour)), kMonoBehaviourBindingType);
    IAnimationBinding* binding = cache.GetCustomBinding(kMonoBehaviourBindingType);
    ASSERT_NE(binding, nullptr);

    GenericBinding generic;
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled", true, generic)) << "no object-reference curve";
    // The name is compared with case, and the next line shows that a sub-property of the flag is
    // refused as well.
    EXPECT_FALSE(binding->GenerateBinding("m_enabled", false, generic));
    EXPECT_FALSE(binding->GenerateBinding("m_Enabled.x", false, generic));
    // An ASSERT, because every bind below uses the generic binding filled in here.
    ASSERT_TRUE(binding->GenerateBinding("m_Enabled", false, generic));

    GameObject* gameObject = MakeGameObject("Animated");
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeA");
    RunFrame();
    TakeTrace();
    BoundCurve bound;
    EXPECT_EQ(binding->BindValue(*gameObject, generic, bound), kBindFailed) << "not a script behaviour";
    // The answer is the kind of the bound value. The binding and the target are filled in by hand
    // below, before the curve is used.
    ASSERT_EQ(binding->BindValue(*behaviour, generic, bound), kBindBool);
    bound.binding = binding;
    bound.targetObject = behaviour;
    EXPECT_EQ(binding->GetFloatValue(bound), 1.0F);

    // The flag follows the value's distance from zero, past a small margin.
    struct Case
    {
        float value;
        bool enabled;
        const char* trace;
    };
    // The cases share one behaviour and depend on their order, starting from enabled. 0.0005
    // switches it off, -0.0005 finds it off and calls nothing, and 0.002 switches it on. After the
    // 0.0 case, -0.5 switches it on again because only the distance from zero counts, and 1.0
    // changes nothing.
    const Case cases[] = {
        {0.0005F, false, "1:LifeA.OnDisable"}, {-0.0005F, false, ""},  {0.002F, true, "1:LifeA.OnEnable"},
        {0.0F, false, "1:LifeA.OnDisable"},    {-0.5F, true, "1:LifeA.OnEnable"}, {1.0F, true, ""},
    };
    for (const Case& c : cases)
    {
        binding->SetFloatValue(bound, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled) << c.value;
        EXPECT_EQ(binding->GetFloatValue(bound), c.enabled ? 1.0F : 0.0F) << c.value;
        EXPECT_EQ(TakeTrace(), c.trace) << c.value;
    }
    // The flag takes no object references: the write is ignored, the read gives 0, and the enabled
    // state from the last case stays.
    binding->SetPPtrValue(bound, gameObject->GetInstanceID());
    EXPECT_EQ(binding->GetPPtrValue(bound), 0);
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_TRUE(m_Log.Entries().empty()) << m_Log.Entries().front().text;
}

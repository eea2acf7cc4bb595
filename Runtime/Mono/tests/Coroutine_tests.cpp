// Coroutines of script behaviours on the scripted clock: every way of
// waiting, waiting for other coroutines and for operations, stopping, the
// owner disabled, deactivated or destroyed, and the release of records
// that managed Coroutine objects held.
#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/BehaviourTestSupport.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/streaming/AsyncOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
using CoroutineTest = BehaviourTest;

// Each way of waiting, started by name in frame 0 (the coroutine's first
// step runs at once), then three frames. Every frame traces "n:Update"
// first, so the trace shows on which side of Update a step resumed.
TEST_F(CoroutineTest, EachYieldResumesAtItsPassOfTheFrame)
{
    struct Case
    {
        // Name of the coroutine method, passed to the script as text. It also decides whether
        // `seconds` is used: the other rows leave it at zero and get a null argument.
        const char* method;
        float seconds;
        const char* trace;
    };
    const Case cases[] = {
        {"NextFrame", 0.0F, "0:Next.Begin 1:Update 1:Next.1 2:Update 2:Next.2 3:Update"},
        // Frames end at 0.1, 0.2, 0.3: a quarter second is reached in frame 3.
        {"Seconds", 0.25F, "0:Seconds.Begin 1:Update 2:Update 3:Update 3:Seconds.End"},
        // Zero seconds still waits for the next frame.
        {"Seconds", 0.0F, "0:Seconds.Begin 1:Update 1:Seconds.End 2:Update 3:Update"},
        {"FixedStep", 0.0F, "0:Fixed.Begin 1:Fixed.End 1:Update 2:Update 3:Update"},
        {"EndOfFrame", 0.0F, "0:EndOfFrame.Begin 1:Update 1:EndOfFrame.End 2:Update 3:Update"},
        {"Outer", 0.0F, "0:Outer.Begin 0:Inner.Begin 1:Update 1:Inner.End 1:Outer.End 2:Update 3:Update"},
    };
    for (const Case& testCase : cases)
    {
        // A fresh clock and fresh managers for each case.
        if (&testCase != cases)
        {
            // The test framework calls SetUp before the first case and TearDown after the last
            // one. The pair is run by hand between cases, in this order, so each set-up is still
            // matched by one tear-down and the frame numbers start from 0 again.
            TearDown();
            SetUp();
        }
        GameObject* gameObject = MakeGameObject("Waiter");
        MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
        const bool withSeconds = std::string(testCase.method) == "Seconds";
        MonoObject* argument = withSeconds ? BoxFloat(testCase.seconds) : nullptr;
        CallScript(*waiter, "Begin", {String(testCase.method), argument});
        RunFrames(3);
        // TakeTrace hands over the trace and empties it. This one therefore covers the start in
        // frame 0 and all three frames.
        EXPECT_EQ(TakeTrace(), testCase.trace) << testCase.method << " " << testCase.seconds;
        EXPECT_TRUE(m_Log.Entries().empty());
    }
}

// A frame lasts 0.1 s on the test clock, so at half speed it adds 0.05 s of game time. Nine frames
// give 0.45 s, short of the 0.48 s asked for. The tenth gives 0.50 s, and the coroutine resumes
// there.
TEST_F(CoroutineTest, WaitForSecondsCountsScaledGameTime)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    SetTimeScale(0.5F);
    CallScript(*waiter, "Begin", {String("Seconds"), BoxFloat(0.48F)});
    RunFrames(9);
    // Taking the trace here also throws away frames 1 to 9, which is why the last check sees frame
    // 10 alone.
    EXPECT_EQ(TakeTrace().find("Seconds.End"), std::string::npos) << "half speed: 0.45 s of game time so far";
    RunFrame();
    EXPECT_EQ(TakeTrace(), "10:Update 10:Seconds.End");
}

TEST_F(CoroutineTest, AFinishedCoroutineIsNullAndYieldingOneThatFinishedGoesOnInTheSameFrame)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "Begin", {String("Finished"), nullptr});
    // The two adjacent literals join to "Finished.NullTrue". Immediate ran to its end inside its
    // own start call, so the script got null back for it instead of a Coroutine object.
    EXPECT_EQ(TakeTrace(), "0:Immediate 0:Finished.Null" "True");
    RunFrames(2);
    // OneFrame has ended in frame 1. Finished.Resumed falls in frame 2, not in a later frame,
    // although the coroutine it yielded was already over by then.
    EXPECT_EQ(TakeTrace(), "1:Update 1:OneFrame.End 2:Update 2:Finished.Resumed");
    EXPECT_FALSE(waiter->HasActiveCoroutines());
}

TEST_F(CoroutineTest, OneCoroutineCanWaitForAnotherAndEndsWhenThatOneIsStopped)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "ShareOne", {});
    // The second coroutine that tries to wait for the shared one is turned down with a message. A
    // coroutine has room for a single waiter.
    EXPECT_EQ(m_Log.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                          "can wait for another coroutine!"),
              1);
    // The refusal is reported as a plain log entry, not as an error or an exception.
    EXPECT_EQ(m_Log.Matching("Another coroutine")[0].mode, kLogModeLog);
    // Ends whatever the first half started and drops its trace, so the second half begins with no
    // active coroutine and an empty trace. The clock is not reset, and since no frame has run, the
    // next steps still carry frame number 0.
    StopAllCoroutines(*waiter);
    EXPECT_FALSE(waiter->HasActiveCoroutines());
    TakeTrace();

    CallScript(*waiter, "WaitOnLoop", {});
    // Stops the inner coroutine by its name. The waiter is not named here, yet it must end as
    // well, because nothing would be left to resume it.
    StopCoroutine(*waiter, "Loop");
    EXPECT_FALSE(waiter->HasActiveCoroutines()) << "the waiter ended with the coroutine it waited for";
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "0:Awaited0 1:Update 2:Update") << "never resumed";
}

TEST_F(CoroutineTest, StoppingByNameReachesOnlyCoroutinesStartedByName)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    // The script method takes its second argument as a plain object. A managed string is one, so
    // the cast changes the pointer's type and nothing else.
    CallScript(*waiter, "Begin", {String("Loop"), reinterpret_cast<MonoObject*>(String("Named"))});
    CallScript(*waiter, "BeginKeepingEnumerator", {String("Kept")});
    EXPECT_EQ(TakeTrace(), "0:Named0 0:Kept0");

    // Both coroutines run the same kind of loop, but a stop by name compares the name given at the
    // start. Kept was started from an enumerator and carries none, so it steps on in frame 1.
    StopCoroutine(*waiter, "Loop");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "1:Update 1:Kept1") << "the one started from an enumerator has no name";

    // Reaches the coroutine that the name could not. Frame 2 then shows Update alone.
    CallScript(*waiter, "StopLast", {});
    RunFrame();
    EXPECT_EQ(TakeTrace(), "2:Update");
    EXPECT_FALSE(waiter->HasActiveCoroutines());

    // One coroutine of each kind is started, since StopAllCoroutines has to end both, named or
    // not. Their first steps run at once and carry frame number 2, the last frame that ran.
    CallScript(*waiter, "BeginFromEnumerator", {String("Loop"), String("A")});
    CallScript(*waiter, "Begin", {String("Loop"), reinterpret_cast<MonoObject*>(String("B"))});
    StopAllCoroutines(*waiter);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "2:A0 2:B0 3:Update");
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(CoroutineTest, CoroutinesSurviveDisablingButStopWithDeactivationAndDestruction)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "Begin", {String("Loop"), reinterpret_cast<MonoObject*>(String("L"))});
    // A disabled behaviour gets no Update, which is why frame 1 shows the loop's step without
    // "1:Update" before it.
    waiter->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "0:L0 1:L1") << "a disabled behaviour's coroutine goes on";

    // The object is active again before the next frame, so a coroutine that had merely been paused
    // would step in frame 2. The behaviour is still disabled, so there is no Update either and the
    // trace stays empty.
    gameObject->Deactivate(0);
    gameObject->Activate();
    RunFrame();
    EXPECT_EQ(TakeTrace(), "") << "deactivation stopped it";

    // Enabled again, so frame 3 has both Update and M1. M0 carries frame number 2 because the
    // coroutine starts before frame 3 runs.
    waiter->SetEnabled(true);
    CallScript(*waiter, "Begin", {String("Loop"), reinterpret_cast<MonoObject*>(String("M"))});
    RunFrame();
    // Two more frames follow the destruction. Neither an Update nor an M2 may turn up in them.
    DestroyNow(gameObject);
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "2:M0 3:Update 3:M1");
    // The message is evaluated only when the check fails, that is when there is at least one
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(m_Log.Entries().empty()) << m_Log.Entries().front().text;
}

TEST_F(CoroutineTest, DeactivationThatKeepsCoroutinesLeavesThemRunning)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "Begin", {String("Loop"), reinterpret_cast<MonoObject*>(String("L"))});
    // Called on the behaviour itself, not on its game object, so the flag reaches it directly. The
    // second call passes 0 and shows that the flag alone made the difference.
    waiter->Deactivate(kDeactivateKeepCoroutines);
    EXPECT_TRUE(waiter->HasActiveCoroutines());
    waiter->Deactivate(0);
    EXPECT_FALSE(waiter->HasActiveCoroutines());
}

TEST_F(CoroutineTest, AnExceptionInAStepIsLoggedAndEndsTheCoroutine)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "Begin", {String("Throws"), nullptr});
    RunFrames(3);
    // The Updates of frames 1 to 3 show that the exception ended the coroutine and left the
    // behaviour running.
    EXPECT_EQ(TakeTrace(), "0:Throws.Begin 1:Update 2:Update 3:Update");
    // ASSERT rather than EXPECT: the lines below index the first match, which has to exist.
    ASSERT_EQ(m_Log.Count("step fails"), 1);
    EXPECT_EQ(m_Log.Matching("step fails")[0].mode, kLogModeScriptException);
    // The entry carries the behaviour's instance ID, so the log can be traced back to the object
    // whose coroutine failed.
    EXPECT_EQ(m_Log.Matching("step fails")[0].instanceID, waiter->GetInstanceID());
    EXPECT_FALSE(waiter->HasActiveCoroutines());
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectOrAMissingMethodIsLoggedAndGivesNull)
{
    GameObject* gameObject = MakeGameObject("Sleeper");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    // Tried while the object is still active, so the unknown name is the one possible cause of the
    // failure.
    EXPECT_EQ(StartCoroutineManaged(*waiter, "NoSuchMethod", nullptr), nullptr);
    EXPECT_EQ(m_Log.Count("Coroutine 'NoSuchMethod' couldn't be started!"), 1);
    gameObject->Deactivate(0);
    EXPECT_EQ(StartCoroutineManaged(*waiter, "NextFrame", nullptr), nullptr);
    EXPECT_EQ(m_Log.Count("Coroutine 'NextFrame' couldn't be started because the the game object 'Sleeper' is "
                          "inactive!"),
              1);
    // The by-name entry returns null for an inactive object too, just as the managed one does. The
    // empty trace below confirms that no first step ran in any of the attempts.
    EXPECT_EQ(StartCoroutineByName(*waiter, "NextFrame", nullptr), nullptr);
    EXPECT_EQ(TakeTrace(), "");
}

// An engine operation that completes when the test says so.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return done; }
    float GetProgress() override { return done ? 1.0F : 0.0F; }
    // Setting this resumes nobody. The test must also call RunContinuation, which wakes the
    // waiting coroutine.
    bool done = false;
};

TEST_F(CoroutineTest, ACoroutineWaitingForAnOperationResumesWhenItCompletes)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    // Static: the managed handles' references go back whenever their finalizers
    // run, and the creator's reference keeps it from ever being deleted.
    static TestOperation s_Operation;
    TestOperation* operation = &s_Operation;
    // The managed object takes over one reference and gives it back from its finalizer. The extra
    // Retain pays for that and leaves the creator's own reference untouched.
    operation->Retain();
    ScriptingObjectHandle managed(CreateScriptingAsyncOperation(operation));
    ASSERT_FALSE(managed.IsEmpty());
    // The comma expression retains once more before passing the pointer on, since this second
    // managed object gives back a reference of its own.
    ScriptingObjectHandle second(CreateScriptingAsyncOperation((operation->Retain(), operation)));

    CallScript(*waiter, "Begin", {String("Operation"), managed.Get()});
    EXPECT_TRUE(operation->HasContinuation());
    // A second coroutine yielding the same operation is refused and goes on next frame.
    CallScript(*waiter, "Begin", {String("Operation"), second.Get()});
    EXPECT_EQ(m_Log.Count("This asynchronous operation is already being yielded from another coroutine."), 1);
    RunFrames(2);
    // The End in frame 1 belongs to the refused coroutine, which went on as after a plain
    // one-frame wait. The first one is still waiting after frame 2.
    EXPECT_EQ(TakeTrace(), "0:Operation.Begin 0:Operation.Begin 1:Update 1:Operation.End 2:Update");

    operation->done = true;
    // Resumes the coroutine inside this call. No frame runs in between, so its End carries frame
    // number 2.
    operation->RunContinuation();
    EXPECT_EQ(TakeTrace(), "2:Operation.End");
    EXPECT_FALSE(operation->HasContinuation());
    EXPECT_FALSE(waiter->HasActiveCoroutines());
    managed.Reset();
    second.Reset();
}

TEST_F(CoroutineTest, StoppingACoroutineThatWaitsForAnOperationDropsItsContinuation)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    // Static: the managed handles' references go back whenever their finalizers
    // run, and the creator's reference keeps it from ever being deleted.
    static TestOperation s_Operation;
    TestOperation* operation = &s_Operation;
    operation->Retain();
    ScriptingObjectHandle managed(CreateScriptingAsyncOperation(operation));
    CallScript(*waiter, "Begin", {String("Operation"), managed.Get()});
    // Taken while the coroutine waits, so the count includes the reference the coroutine holds.
    // Comparing against it avoids relying on an absolute number.
    const int held = operation->GetReferenceCount();
    StopAllCoroutines(*waiter);
    EXPECT_FALSE(operation->HasContinuation());
    EXPECT_EQ(operation->GetReferenceCount(), held - 1) << "the coroutine's reference went";
    operation->done = true;
    // With the continuation dropped this call has nothing to run. The trace ends at
    // Operation.Begin even though the operation is now done.
    operation->RunContinuation();
    EXPECT_EQ(TakeTrace(), "0:Operation.Begin");
    managed.Reset();
}

// The managed Coroutine object's finalizer runs on the runtime's finalizer
// thread: it only queues the release, which the main thread runs.
TEST_F(CoroutineTest, TheFinalizerOfAManagedCoroutineQueuesItsReleaseForTheMainThread)
{
    GameObject* gameObject = MakeGameObject("Waiter");
    MonoBehaviour* waiter = AddScript(*gameObject, "Waiter");
    CallScript(*waiter, "Begin", {String("NextFrame"), nullptr});
    // The script got a Coroutine object and keeps it. That object holds the native record after
    // the coroutine itself has ended.
    EXPECT_FALSE(UnboxBool(CallScript(*waiter, "LastIsNull", {})));
    RunFrames(3);
    EXPECT_FALSE(waiter->HasActiveCoroutines()) << "ended; the managed object still holds the record";

    // The script's reference has to go first, or the collection below would find the object still
    // reachable and not finalize it.
    CallScript(*waiter, "DropLast", {});
    CallStatic("Collector", "CollectAndFinalize", {});
    // At least one, not exactly one: the same collection may finalize other managed objects that
    // queue releases of their own.
    EXPECT_GE(GetQueuedMainThreadReleaseCount(), 1) << "the finalizer only queued the release";
    EXPECT_GE(RunQueuedMainThreadReleases(), 1);
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0);
}

// Made and dropped in a frame of its own, so no stale copy of the reference
// stays on the stack the collector scans.
__attribute__((noinline)) void MakeAndDropManagedOperation(AsyncOperation* operation)
{
    // The handle lets go of the managed object when this function returns. From then on nothing
    // but the collector decides when the operation's reference comes back.
    ScriptingObjectHandle managed(CreateScriptingAsyncOperation(operation));
    EXPECT_FALSE(managed.IsEmpty());
}

// Zeros the stack where frames that returned were: the sanitized build's
// larger frames leave the reference there often enough to keep it alive.
__attribute__((noinline)) void ClearDeadStack()
{
    // Volatile, because the area is not read afterwards and the compiler could otherwise leave the
    // writes out.
    volatile unsigned char area[64 * 1024];
    for (size_t i = 0; i < sizeof(area); ++i)
        area[i] = 0;
}

TEST_F(CoroutineTest, TheFinalizerOfAManagedOperationGivesItsReferenceBackOnTheMainThread)
{
    TestOperation* operation = new TestOperation();
    operation->Retain();
    MakeAndDropManagedOperation(operation);
    ClearDeadStack();
    CallStatic("Collector", "CollectAndFinalize", {});
    // One reference is the creator's and one the managed object's. The finalizer has run by now,
    // but the count may not drop until the main thread drains the queue.
    EXPECT_EQ(operation->GetReferenceCount(), 2) << "the finalizer only queued the release";
    EXPECT_GE(RunQueuedMainThreadReleases(), 1);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    // Gives up the creator's reference, the last one, which ends the heap-allocated operation.
    operation->Release();
}

TEST(MainThreadReleaseQueue, AReleaseAskedOffTheMainThreadWaitsForTheMainThread)
{
    // Static, so the lambda below needs no captures and can be passed as a plain function pointer.
    static std::atomic<int> released{0};
    static std::atomic<bool> onMain{false};
    auto release = [](void*) {
        released.fetch_add(1);
        onMain = CurrentThreadIsMainThread();
    };
    // The release function ignores its argument. A real variable is used because a null object is
    // treated differently, as the end of the test shows.
    int state = 0;
    QueueReleaseOnMainThread(release, &state);
    EXPECT_EQ(released.load(), 1) << "on the main thread it runs at once";

    std::thread other([&] { QueueReleaseOnMainThread(release, &state); });
    // After the join the other thread's call is complete, so the checks can tell "queued but not
    // run" from "not yet asked".
    other.join();
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 1);
    EXPECT_EQ(RunQueuedMainThreadReleases(), 1);
    EXPECT_EQ(released.load(), 2);
    // The flag holds the value of the latest run, which was the queued one. It shows that the
    // release ran on the main thread although another thread had asked for it.
    EXPECT_TRUE(onMain.load());
    // A release asked for on the main thread runs at once, so a null function has to be turned
    // away before it is called. A null object leaves nothing queued either.
    QueueReleaseOnMainThread(nullptr, &state);
    QueueReleaseOnMainThread(release, nullptr);
    EXPECT_EQ(GetQueuedMainThreadReleaseCount(), 0);
}
} // namespace

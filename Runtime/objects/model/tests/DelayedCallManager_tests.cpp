/*
 * Drives a DelayedCallManager through simulated frames and compares which calls ran, and when,
 * with an expected log. Scheduling files a record against m_Target, SetFrame moves the scripted
 * clock, and RunPasses offers the manager each pass of the frame in turn; a logging callback that
 * comes due appends its frame and pass to g_Calls and may run g_OnCall to schedule or cancel from
 * inside the pass. The callbacks are plain functions, so this state is global and SetUp resets it.
 * Other tests count cleanups, cancellations and pools, and follow scheduled destruction through
 * the manager slot.
 */
#include "Runtime/objects/model/DelayedCallManager.h"

#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/utilities/BlockPool.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// The player loop's passes of one frame, in order; a log entry
// "frame:pass" names the frame and the position in this list.
constexpr int kFramePasses[] = {kDelayedCallFrameStart, kDelayedCallFixedStep, kDelayedCallUpdate,
                                kDelayedCallUpdate, kDelayedCallEndOfFrame};
// A quarter second is exact in binary, so frame times such as 3 * 0.25 = 0.75 carry no rounding
// and a call can be due exactly at a frame.
constexpr double kFrameTime = 0.25;

int g_Frame;
// Position in kFramePasses, not a pass bit. RunPasses leaves it at 5 after its loop, and a test
// that calls Update directly logs whatever value it holds, 0 after SetUp.
int g_Pass;
Log g_Calls;
std::function<void(const char* tag)> g_OnCall;

// User data is the record's tag.
void RecordCall(Object*, void* userData)
{
    const char* tag = static_cast<const char*>(userData);
    g_Calls.push_back(std::to_string(g_Frame) + ":" + std::to_string(g_Pass) + (tag ? std::string(" ") + tag : ""));
    if (g_OnCall)
        g_OnCall(tag);
}

void OtherCall(Object* target, void* userData)
{
    RecordCall(target, userData);
}

bool SameTag(void* callUserData, void* cancelUserData)
{
    return std::strcmp(static_cast<const char*>(callUserData), static_cast<const char*>(cancelUserData)) == 0;
}

// User data is a counter.
void CountCleanup(void* userData)
{
    ++*static_cast<int*>(userData);
}

void Nothing(Object*, void*)
{
}

class DelayedCallFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Calls.clear();
        g_OnCall = nullptr;
        g_Frame = 0;
        g_Pass = 0;
        m_Manager = ProduceObject<DelayedCallManager>();
        m_Target = ProduceObject<EditorExtension>();
    }

    void TearDown() override
    {
        // The hook may hold a lambda that captured this fixture, so it must not outlast the test.
        g_OnCall = nullptr;
        DestroyObjectAndFree(m_Manager);
        // Looked up by ID because a test may have had the target destroyed. TargetID reads through
        // m_Target first, so such a test has to set m_Target to null.
        DestroyObjectAndFree(Object::FindObjectByInstanceID(TargetID()));
    }

    int TargetID() const { return m_Target ? m_Target->GetInstanceID() : 0; }

    void SetFrame(int frame)
    {
        g_Frame = frame;
        m_Clock.Set(frame * kFrameTime, frame);
    }

    void RunPasses()
    {
        // g_Pass itself is the loop variable, so a callback logs the position being run; the two
        // update passes thus appear as 2 and 3.
        for (g_Pass = 0; g_Pass < static_cast<int>(std::size(kFramePasses)); ++g_Pass)
            m_Manager->Update(kFramePasses[g_Pass]);
    }

    void RunFrames(int first, int last)
    {
        for (int frame = first; frame <= last; ++frame)
        {
            SetFrame(frame);
            RunPasses();
        }
    }

    void Schedule(const char* tag, float delay, float repeatRate, int mode)
    {
        m_Manager->ScheduleCall(&RecordCall, m_Target, delay, const_cast<char*>(tag), repeatRate, nullptr, mode);
    }

    ScriptedClock m_Clock;
    DelayedCallManager* m_Manager = nullptr;
    EditorExtension* m_Target = nullptr;
};

TEST(DelayedCallManager, IsRegisteredAsConcreteGlobalManager)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(DelayedCallManager));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "DelayedCallManager");
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, ClassID(GlobalGameManager));
    EXPECT_FALSE(info->isAbstract);

    Object* made = Object::CreateByClassID(ClassID(DelayedCallManager));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassID(), ClassID(DelayedCallManager));
    EXPECT_EQ(static_cast<DelayedCallManager*>(made)->GetScheduledCallCount(), 0u);
    DestroyObjectAndFree(made);
}

// Frames 0..5 at 0.25 s each; the call is scheduled before the passes of its frame.
TEST_F(DelayedCallFixture, RunsByTimeAndPass)
{
    struct Case
    {
        const char* name;
        int scheduleFrame;
        float delay;
        float repeatRate;
        // Bits as the cases below use them: 1 fixed step, 2 update, 4 frame start, 32 end of
        // frame. Adding 8 keeps the call out of the frame in which it was scheduled. A call runs
        // in the first pass that shares a bit with it once it is due.
        int mode;
        Log expected;
    };
    // The times worked out: a delay of 0.5 set in frame 1 is due at 0.25 + 0.5 = 0.75, which is
    // frame 3. A delay of 0.3 falls between frames 1 and 2 and runs in frame 2, at 0.5. A delay of
    // 2.0 lies beyond frame 5, at 1.25.
    const Case cases[] = {
        {"at once, fixed or update", 0, 0.0F, 0.0F, 3, {"0:1"}},
        {"at once, update only", 0, 0.0F, 0.0F, 2, {"0:2"}},
        {"at once, frame start", 0, 0.0F, 0.0F, 4, {"0:0"}},
        {"at once, end of frame", 0, 0.0F, 0.0F, 32, {"0:4"}},
        {"start-up call", 2, -10.0F, 0.0F, 1 | 2 | 4, {"2:0"}},
        {"next frame", 0, 0.0F, 0.0F, 2 | 8, {"1:2"}},
        {"due exactly at a frame", 0, 0.5F, 0.0F, 3, {"2:1"}},
        {"delay counts from scheduling", 1, 0.5F, 0.0F, 2, {"3:2"}},
        {"between frames", 0, 0.3F, 0.0F, 32, {"2:4"}},
        {"never due in time", 0, 2.0F, 0.0F, 3, {}},
        {"mask never run", 0, 0.0F, 0.0F, 16, {}},
        {"repeating", 0, 0.5F, 0.5F, 2, {"2:2", "4:2"}},
        {"every frame until cancelled", 0, 0.0F, -1.0F, 2 | 8, {"1:2", "2:2", "3:2", "4:2", "5:2"}},
        {"every end of frame", 3, 0.0F, -1.0F, 32 | 8, {"4:4", "5:4"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Calls.clear();
        m_Manager->ClearAll();
        RunFrames(0, c.scheduleFrame - 1);
        SetFrame(c.scheduleFrame);
        m_Manager->ScheduleCall(&RecordCall, m_Target, c.delay, nullptr, c.repeatRate, nullptr, c.mode);
        RunPasses();
        RunFrames(c.scheduleFrame + 1, 5);
        EXPECT_EQ(g_Calls, c.expected);
    }
}

TEST_F(DelayedCallFixture, ScheduledDuringAPassWaitsForTheNextWithItsBit)
{
    // The new record sorts after "other", which the pass has still to reach.
    SetFrame(0);
    Schedule("outer", 0.0F, 0.0F, kDelayedCallUpdate);
    Schedule("other", 0.0F, 0.0F, kDelayedCallUpdate);
    g_OnCall = [this](const char* tag) {
        if (std::strcmp(tag, "outer") == 0)
            Schedule("inner", 0.0F, 0.0F, kDelayedCallUpdate);
    };
    RunPasses();
    // inner is due at once, yet the pass at 2 that created it does not run it; it waits for the
    // second update pass, at 3.
    EXPECT_EQ(g_Calls, (Log{"0:2 outer", "0:2 other", "0:3 inner"}));
}

TEST_F(DelayedCallFixture, EqualTimesRunInSchedulingOrderAndCancellingTheNextSkipsIt)
{
    SetFrame(0);
    for (const char* tag : {"a", "b", "c"})
        Schedule(tag, 0.0F, 0.0F, kDelayedCallUpdate);
    // b is the record that would run next, so the manager must not go on from a position it
    // remembered before the callback.
    g_OnCall = [this](const char* tag) {
        if (std::strcmp(tag, "a") == 0)
            m_Manager->CancelScheduledCalls(m_Target, &RecordCall, &SameTag, const_cast<char*>("b"));
    };
    m_Manager->Update(kDelayedCallUpdate);
    EXPECT_EQ(g_Calls, (Log{"0:0 a", "0:0 c"}));
    EXPECT_EQ(m_Manager->GetScheduledCallCount(), 0u);
}

TEST_F(DelayedCallFixture, LaggingRepeatCatchesUpOnePassAtATimeOnItsGrid)
{
    SetFrame(0);
    Schedule("r", 0.25F, 0.25F, kDelayedCallUpdate);
    // One jump from 0 to 1.0 leaves the call due at 0.25, 0.5, 0.75 and 1.0. SetFrame is not used
    // because it would give frame 1 the time 0.25.
    m_Clock.Set(1.0, 1);
    g_Frame = 1;
    RunPasses();
    EXPECT_EQ(g_Calls, (Log{"1:2 r", "1:3 r"}));
    ASSERT_EQ(m_Manager->GetScheduledCallCount(), 1u);
    // The next time is the last due time plus the rate, not the clock plus the rate: 0.25 and 0.5
    // have run, leaving 0.75, where counting from the clock would give 1.25.
    EXPECT_EQ(m_Manager->GetScheduledCalls().begin()->time, 0.75F);

    g_Calls.clear();
    m_Clock.Set(1.0, 2);
    g_Frame = 2;
    RunPasses();
    EXPECT_EQ(g_Calls, (Log{"2:2 r", "2:3 r"}));
    EXPECT_EQ(m_Manager->GetScheduledCalls().begin()->time, 1.25F);

    g_Calls.clear();
    RunPasses();
    EXPECT_EQ(g_Calls, Log{});
}

TEST_F(DelayedCallFixture, RepeatFiledBehindTheResumePositionRunsAgainInThePass)
{
    SetFrame(0);
    Schedule("r", 0.25F, 0.25F, kDelayedCallUpdate);
    Schedule("s", 0.375F, 0.0F, kDelayedCallUpdate);
    Schedule("t", 0.625F, 0.0F, kDelayedCallUpdate);
    m_Clock.Set(0.6, 0);
    // r runs at 0.25 and is filed at 0.5, after s: reached again; filed at
    // 0.75 behind t, which is not due: the pass ends.
    m_Manager->Update(kDelayedCallUpdate);
    EXPECT_EQ(g_Calls, (Log{"0:0 r", "0:0 s", "0:0 r"}));
    EXPECT_EQ(m_Manager->GetScheduledCallCount(), 2u);
}

TEST_F(DelayedCallFixture, DestroyedTargetEndsItsCallWithOneCleanup)
{
    int cleanups = 0;
    SetFrame(0);
    m_Manager->ScheduleCall(&Nothing, m_Target, 0.5F, &cleanups, 0.5F, &CountCleanup, kDelayedCallUpdate);
    // Runs once in frame 2, at 0.5, and is filed again for 1.0, which is frame 4.
    RunFrames(0, 2);
    EXPECT_EQ(cleanups, 0);
    // Destroying the target does not touch the record; the manager finds the target gone only when
    // the call comes due, and cleans up then instead of calling.
    DestroyObjectAndFree(m_Target);
    m_Target = nullptr;

    RunFrames(3, 3);
    EXPECT_EQ(cleanups, 0) << "not due yet";
    RunFrames(4, 4);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(m_Manager->GetScheduledCallCount(), 0u);
    m_Manager->ClearAll();
    EXPECT_EQ(cleanups, 1);
}

TEST_F(DelayedCallFixture, RecordsEndWithExactlyOneCleanup)
{
    int ranOnce = 0;
    int cancelled = 0;
    int cleared = 0;
    int repeating = 0;
    SetFrame(0);
    m_Manager->ScheduleCall(&Nothing, m_Target, 0.0F, &ranOnce, 0.0F, &CountCleanup, kDelayedCallUpdate);
    m_Manager->ScheduleCall(&Nothing, m_Target, 0.0F, &repeating, 0.25F, &CountCleanup, kDelayedCallUpdate);
    m_Manager->ScheduleCall(&OtherCall, m_Target, 0.0F, &cancelled, 0.0F, &CountCleanup, kDelayedCallFixedStep);
    m_Manager->ScheduleCall(&Nothing, m_Target, 5.0F, &cleared, 0.0F, &CountCleanup, kDelayedCallUpdate);
    // CountCleanup would write through this null, so the manager has to skip the cleanup when
    // there is no user data. The next record has data but no cleanup function and so must leave
    // cleared at 1.
    m_Manager->ScheduleCall(&Nothing, m_Target, 5.0F, nullptr, 0.0F, &CountCleanup, kDelayedCallUpdate);
    m_Manager->ScheduleCall(&Nothing, m_Target, 5.0F, &cleared, 0.0F, nullptr, kDelayedCallUpdate);

    m_Manager->CancelScheduledCalls(m_Target, &OtherCall);
    m_Manager->Update(kDelayedCallUpdate);
    m_Manager->Update(kDelayedCallUpdate);
    EXPECT_EQ(ranOnce, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(repeating, 0) << "repetition keeps the user data";

    m_Manager->ClearAll();
    EXPECT_EQ(m_Manager->GetScheduledCallCount(), 0u);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(cleared, 1);
    m_Manager->ClearAll();
    EXPECT_EQ(ranOnce + cancelled + repeating + cleared, 4);
}

TEST_F(DelayedCallFixture, CancelSelectsByObjectFunctionAndUserData)
{
    EditorExtension* other = ProduceObject<EditorExtension>();
    struct Case
    {
        const char* name;
        std::function<void(DelayedCallManager&, Object*)> cancel;
        // Four records are filed per case: target with RecordCall x and y, target with OtherCall
        // x, and other with RecordCall x. Object and function remove two, the tag x narrows that
        // to one, and either function removes three.
        size_t remaining;
    };
    const Case cases[] = {
        {"object and function", [](DelayedCallManager& m, Object* t) { m.CancelScheduledCalls(t, &RecordCall); }, 2},
        {"with user data",
         [](DelayedCallManager& m, Object* t) {
             m.CancelScheduledCalls(t, &RecordCall, &SameTag, const_cast<char*>("x"));
         },
         3},
        {"either function",
         [](DelayedCallManager& m, Object* t) { m.CancelScheduledCallsOfEither(t, &RecordCall, &OtherCall); }, 1},
        {"no match", [](DelayedCallManager& m, Object* t) { m.CancelScheduledCalls(t, &Nothing); }, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Manager->ClearAll();
        m_Manager->ScheduleCall(&RecordCall, m_Target, 1.0F, const_cast<char*>("x"));
        m_Manager->ScheduleCall(&RecordCall, m_Target, 1.0F, const_cast<char*>("y"));
        m_Manager->ScheduleCall(&OtherCall, m_Target, 1.0F, const_cast<char*>("x"));
        m_Manager->ScheduleCall(&RecordCall, other, 1.0F, const_cast<char*>("x"));
        c.cancel(*m_Manager, m_Target);
        EXPECT_EQ(m_Manager->GetScheduledCallCount(), c.remaining);
        EXPECT_TRUE(m_Manager->HasScheduledCall(other, &RecordCall));
    }

    m_Manager->ClearAll();
    m_Manager->ScheduleCall(&RecordCall, m_Target, 1.0F, const_cast<char*>("y"));
    EXPECT_TRUE(m_Manager->HasScheduledCall(m_Target, &RecordCall));
    EXPECT_TRUE(m_Manager->HasScheduledCall(m_Target, &RecordCall, &SameTag, const_cast<char*>("y")));
    EXPECT_FALSE(m_Manager->HasScheduledCall(m_Target, &RecordCall, &SameTag, const_cast<char*>("x")));
    EXPECT_FALSE(m_Manager->HasScheduledCall(m_Target, &OtherCall));
    EXPECT_FALSE(m_Manager->HasScheduledCall(other, &RecordCall));
    DestroyObjectAndFree(other);
}

TEST_F(DelayedCallFixture, ScheduleDestroyObjectDestroysWhenDue)
{
    // ScheduleDestroyObject takes no manager, so it finds the one in this slot. The slot is
    // emptied before the test ends, because TearDown destroys the manager.
    SetManagerInSlot(kDelayedCallManagerSlot, m_Manager);
    ASSERT_EQ(GetDelayedCallManagerPtr(), m_Manager);
    const int targetID = m_Target->GetInstanceID();
    SetFrame(0);
    ScheduleDestroyObject(m_Target, 0.5F);
    ScheduleDestroyObject(nullptr, 0.0F);

    RunFrames(0, 1);
    EXPECT_NE(Object::FindObjectByInstanceID(targetID), nullptr);
    EXPECT_EQ(m_Manager->GetScheduledCallCount(), 1u) << "the call without a target ends quietly";
    SetFrame(2);
    // The destruction is due at 0.5, which is this frame, but the frame start pass leaves it
    // alone; the fixed step pass is the first to carry it out.
    m_Manager->Update(kDelayedCallFrameStart);
    EXPECT_NE(Object::FindObjectByInstanceID(targetID), nullptr);
    m_Manager->Update(kDelayedCallFixedStep);
    EXPECT_EQ(Object::FindObjectByInstanceID(targetID), nullptr);
    m_Target = nullptr;
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
}

TEST_F(DelayedCallFixture, AScriptsDestroyRunsAsWorkTheScriptAskedFor)
{
    // The steady frames' heap counts put a script's Destroy beside its
    // Instantiate; the engine's own scheduled destructions stay its own.
    SetManagerInSlot(kDelayedCallManagerSlot, m_Manager);
    struct Case
    {
        bool askedByScript;
    };
    for (const Case c : {Case{true}, Case{false}})
    {
        SCOPED_TRACE(c.askedByScript ? "asked by a script" : "the engine's own");
        EditorExtension* target = ProduceObject<EditorExtension>();
        const int targetID = target->GetInstanceID();
        std::vector<bool> inRequest;
        // The callback is told of the destruction while it is under way, so it notes whether the
        // script request state is set at that moment.
        target->AddEventCallback(
            [](void* seen, Object*, int) {
                static_cast<std::vector<bool>*>(seen)->push_back(scriptobjects::InScriptRequest());
            },
            &inRequest);
        SetFrame(0);
        ScheduleDestroyObject(target, 0.0F, c.askedByScript);
        RunFrames(1, 1);
        EXPECT_EQ(Object::FindObjectByInstanceID(targetID), nullptr);
        ASSERT_FALSE(inRequest.empty()) << "the destruction told its listeners";
        for (const bool seen : inRequest)
            EXPECT_EQ(seen, c.askedByScript);
        // The state must end with the destruction, or later engine work would count as the
        // script's.
        EXPECT_FALSE(scriptobjects::InScriptRequest());
    }
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
}

TEST_F(DelayedCallFixture, RecordsShareOnePool)
{
    SetFrame(0);
    // Files a record first so that the pool exists before the pools are counted.
    Schedule("first", 1.0F, 0.0F, kDelayedCallUpdate);
    const int pools = GetRegisteredBlockPoolCount();
    DelayedCallManager* second = ProduceObject<DelayedCallManager>();
    // i % 7 spreads the records over times 0 to 6, with many sharing one time, and none may be
    // lost as a duplicate.
    for (int i = 0; i < 2000; ++i)
        second->ScheduleCall(&Nothing, m_Target, static_cast<float>(i % 7));
    EXPECT_EQ(GetRegisteredBlockPoolCount(), pools);
    EXPECT_EQ(second->GetScheduledCallCount(), 2000u);
    DestroyObjectAndFree(second);
}

} // namespace

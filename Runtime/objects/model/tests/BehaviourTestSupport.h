#pragma once
// Shared pieces of the behaviour and delayed-call tests: a behaviour that logs
// its calls and registrations, and a clock whose time and frame the test sets.

#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/GameClockInterface.h"

#include <functional>
#include <string>
#include <vector>

// Free class ID, below the limit and absent from the engine's table.
constexpr int ClassID_TestBehaviour = 202;

/// Which managers a TestBehaviour joins.
enum TestBehaviourManagers
{
    kJoinsBehaviourManager = 1,
    kJoinsFixedBehaviourManager = 2,
    kJoinsLateBehaviourManager = 4,
    kJoinsUpdateManager = 8,
};

/// Appends "<label>.<call>" to BehaviourCallLog() for every pass call and
/// counts its joins and leaves.
class TestBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(TestBehaviour, Behaviour)

    TestBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~TestBehaviour() override;

    void Update() override { Called("Update"); }
    void FixedUpdate() override { Called("FixedUpdate"); }
    void LateUpdate() override { Called("LateUpdate"); }
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    std::string m_Label;
    int m_Order = 0;
    int m_Managers = kJoinsBehaviourManager;
    int m_Joins = 0;
    int m_Leaves = 0;
    /// Runs after every logged call.
    std::function<void(TestBehaviour&)> m_OnCall;

private:
    void Called(const char* what);

    ListNode m_UpdateNode;
    ListNode m_FixedNode;
    ListNode m_LateNode;
    ListNode m_GeneralNode;
};

void RegisterClass_TestBehaviour();

std::vector<std::string>& BehaviourCallLog();

/// Installed for its lifetime.
class ScriptedClock : public GameClockInterface
{
public:
    ScriptedClock() { SetGameClock(this); }
    ~ScriptedClock() override { SetGameClock(nullptr); }

    double GetCurTime() const override { return m_Time; }
    int GetFrameCount() const override { return m_Frame; }
    void Set(double time, int frame)
    {
        m_Time = time;
        m_Frame = frame;
    }

    double m_Time = 0.0;
    int m_Frame = 0;
};

/*
 * Implements a behaviour that records how managers treat it: joining queues one node per manager
 * selected in m_Managers, and every pass call adds a line to one shared log before the test's hook
 * runs.
 */
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"

IMPLEMENT_CLASS(TestBehaviour)

TestBehaviour::TestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this), m_GeneralNode(this)
{
}

// Leaving here still reaches this class's override, and happens before the nodes are destroyed.
TestBehaviour::~TestBehaviour()
{
    if (IsAddedToManager())
        LeaveUpdateManager();
}

void TestBehaviour::JoinUpdateManager()
{
    ++m_Joins;
    if (m_Managers & kJoinsBehaviourManager)
        GetBehaviourManager().QueueBehaviour(m_UpdateNode, m_Order);
    if (m_Managers & kJoinsFixedBehaviourManager)
        GetFixedBehaviourManager().QueueBehaviour(m_FixedNode, m_Order);
    if (m_Managers & kJoinsLateBehaviourManager)
        GetLateBehaviourManager().QueueBehaviour(m_LateNode, m_Order);
    if (m_Managers & kJoinsUpdateManager)
        GetUpdateManager().QueueBehaviour(m_GeneralNode, m_Order);
}

// Unlinks all four nodes whatever m_Managers holds now, so changing the mask after joining strands
// none.
void TestBehaviour::LeaveUpdateManager()
{
    ++m_Leaves;
    GetBehaviourManager().UnlinkBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().UnlinkBehaviour(m_FixedNode);
    GetLateBehaviourManager().UnlinkBehaviour(m_LateNode);
    GetUpdateManager().UnlinkBehaviour(m_GeneralNode);
}

void TestBehaviour::Called(const char* what)
{
    BehaviourCallLog().push_back(m_Label + "." + what);
    if (m_OnCall)
    {
        // Copied out: the hook may replace itself or destroy this behaviour.
        auto hook = m_OnCall;
        hook(*this);
    }
}

std::vector<std::string>& BehaviourCallLog()
{
    static std::vector<std::string> log;
    return log;
}

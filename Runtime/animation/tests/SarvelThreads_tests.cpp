// State machines evaluated on worker threads: 64 controllers sharing one
// constant, on one worker and on six, give the same bytes step for step.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"
#include "Runtime/core/threads/JobScheduler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace sarvel;

namespace
{
// The count fixes how many rigs RunAll builds and the size of the job group it opens, so one job
// is queued for each machine.
constexpr int kMachines = 64;
constexpr int kSteps = 600;

// One job's input and output together. Each job gets its own Run and writes its results only
// there, while the ControllerConstant is the part the rigs have in common.
struct Run
{
    std::unique_ptr<sarvel_rig::ControllerRig> rig;
    int seed = 0;
    std::vector<uint8_t> bytes;
};

// Copies the value's raw bytes to the end of the buffer. RunSteps passes single fields instead of
// whole structs, so padding between members never enters the comparison. Floats are compared by
// bits: 0.0f and -0.0f would count as different.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// The job body. Parameters are set before each step, and every state machine is recorded after it,
// so a difference that later fades still shows in the bytes.
uint32_t RunSteps(void* data)
{
    Run& run = *static_cast<Run*>(data);
    sarvel_rig::ControllerRig& rig = *run.rig;
    for (int step = 0; step < kSteps; ++step)
    {
        rig.DriveParameters(step, run.seed);
        // Steps 200 to 259 are twice as long, so a run covers 540/60 + 60/30 = 11 seconds and
        // changes its step length twice.
        rig.Step(step >= 200 && step < 260 ? 1.0f / 30.0f : 1.0f / 60.0f);
        for (uint32_t s = 0; s < rig.Controller().m_StateMachineCount; ++s)
        {
            const StateMachineMemory& m = *rig.Memory().m_StateMachineMemory[s];
            const StateMachineOutput& out = *rig.Workspace().m_StateMachineOutput[s];
            Append(run.bytes, m.m_CurrentStateIndex);
            Append(run.bytes, m.m_NextStateIndex);
            Append(run.bytes, m.m_TransitionId);
            Append(run.bytes, m.m_InTransition);
            Append(run.bytes, m.m_CurrentStatePreviousTime);
            Append(run.bytes, m.m_NextStatePreviousTime);
            Append(run.bytes, m.m_TransitionTime);
            Append(run.bytes, out.m_BlendFactor);
            Append(run.bytes, out.m_Left.m_StateNormalizedTime);
            Append(run.bytes, out.m_Right.m_StateNormalizedTime);
        }
    }
    return 0;
}

std::vector<std::vector<uint8_t>> RunAll(const ControllerConstant* controller, int workers, std::set<uint32_t>& states)
{
    const std::vector<float> lengths(sarvel_rig::LeafClipIDs(*controller).size(), 1.25f);
    std::vector<Run> runs(kMachines);
    for (int i = 0; i < kMachines; ++i)
    {
        runs[i].rig = std::make_unique<sarvel_rig::ControllerRig>(controller, lengths);
        runs[i].seed = i;
    }
    JobScheduler scheduler(workers, 4, -1);
    const JobGroupID group = scheduler.OpenGroup(kMachines);
    EXPECT_GE(group, 0);
    // The jobs hold pointers to elements of runs, so the vector must keep its size until the group
    // has finished.
    for (Run& run : runs)
        EXPECT_TRUE(scheduler.QueueJob(group, RunSteps, &run, nullptr));
    // The jobs fill run.bytes, so this must come before the loop that moves those buffers out.
    scheduler.FinishGroup(group);
    std::vector<std::vector<uint8_t>> bytes;
    for (Run& run : runs)
    {
        bytes.push_back(std::move(run.bytes));
        // Records where the first state machine of each rig ended; the test needs more than one
        // distinct state across the rigs.
        states.insert(run.rig->Memory().m_StateMachineMemory[0]->m_CurrentStateIndex);
    }
    return bytes;
}
} // namespace

TEST(SarvelThreads, StateMachinesOnOneWorkerAndOnSixGiveTheSameBytes)
{
    sarvel_rig::Image image;
    std::string error;
    const ControllerConstant* controller = sarvel_rig::LoadValid(
        SarvelTestImage("controller.controller"), image, ValidateController, error);
    ASSERT_NE(controller, nullptr) << error;
    std::set<uint32_t> states;
    const std::vector<std::vector<uint8_t>> one = RunAll(controller, 1, states);
    const std::vector<std::vector<uint8_t>> six = RunAll(controller, 6, states);
    ASSERT_EQ(one.size(), six.size());
    for (size_t i = 0; i < one.size(); ++i)
    {
        // Two empty buffers would compare equal, so an empty recording has to fail by itself.
        ASSERT_FALSE(one[i].empty());
        EXPECT_TRUE(one[i] == six[i]) << "machine " << i;
    }
    // The seeds drive the machines apart, so the test compares real work.
    EXPECT_GT(states.size(), 1u);
    EXPECT_FALSE(one[0] == one[1]);
}

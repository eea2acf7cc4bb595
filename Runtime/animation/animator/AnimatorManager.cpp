/*
 * Turns player loop callbacks into batched animator evaluation. Static hook functions forward to
 * the one global manager, which picks a list, works out the time step and hands both to
 * UpdateAnimators. That function alternates job batches, each finished before the next step, with
 * main-thread loops that call scripts and write transforms, so a loop can rely on the results of
 * the batch before it. Jobs and loops communicate through each animator's records: the input's
 * delta time and the controller workspace's two flags. List membership lives in the animators' own
 * slot indices, which must change together with the lists.
 */
#include "Runtime/animation/animator/AnimatorManager.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorJobs.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"

#include <cmath>

namespace
{
// Null before InitializeAnimatorManager and after CleanupAnimatorManager, hence the test in each
// hook function.
AnimatorManager* g_AnimatorManager = nullptr;

/// One job per animator of the list, in one group, finished before it
/// returns. Without a scheduler, or when no group is free (the scheduler
/// reports it), the jobs run here in list order.
void RunAnimatorJobs(const dynamic_array<Animator*>& animators, AnimatorJobFunction job)
{
    if (animators.empty())
        return;
    JobGroupID group = -1;
    // With no worker threads a group would gain nothing, so group stays -1 and the serial path
    // below runs.
    if (HasJobScheduler() && GetJobScheduler().GetWorkerCount() > 0)
        group = GetJobScheduler().OpenGroup(static_cast<int>(animators.size()));
    if (group == -1)
    {
        for (Animator* animator : animators)
            job(animator);
        return;
    }
    for (Animator* animator : animators)
        GetJobScheduler().QueueJob(group, job, animator, nullptr);
    // Waits for the whole group. Callers read the records straight afterwards, and the next batch
    // depends on this one's output.
    GetJobScheduler().FinishGroup(group);
}

// With a time scale of 0.5 and a 0.02 s real frame, a kUnscaledTime animator steps by 0.02 and the
// others by 0.01.
float StepDelta(const Animator& animator, float deltaTime, float unscaledDeltaTime)
{
    return animator.GetUpdateMode() == Animator::kUnscaledTime ? unscaledDeltaTime : deltaTime;
}

void RunFixedPassA()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->FixedUpdatePassA();
}
void RunFixedPassB()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->FixedUpdatePassB();
}
void RunPassA()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->UpdatePassA();
}
void RunPassB()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->UpdatePassB();
}

// Fills both frame steps and tells whether the frame pass should run at all. With a time scale of
// 0 and 0.016 s of real time it returns true: scaled animators then step by 0, unscaled ones by
// 0.016. Without a time manager it returns false and leaves the outputs untouched.
bool FrameDeltas(float& deltaTime, float& unscaledDeltaTime)
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return false;
    deltaTime = time->GetDeltaTime();
    const double unscaled = time->GetUnscaledDeltaTime();
    unscaledDeltaTime = static_cast<float>(unscaled);
    // A paused game still moves the animators that run on real time.
    return deltaTime > 0.0f || (std::fabs(time->GetTimeScale()) < 1e-6f && unscaled > 0.0);
}
} // namespace

AnimatorManager* GetAnimatorManager()
{
    return g_AnimatorManager;
}

void InitializeAnimatorManager()
{
    // A repeated call keeps the existing manager and its lists, and only sets the hooks again.
    if (g_AnimatorManager == nullptr)
        g_AnimatorManager = VELTO_NEW(AnimatorManager, kMemAnimation)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.AnimatorFixedUpdate2 = &RunFixedPassB;
    hooks.AnimatorUpdate2 = &RunPassB;
    hooks.AnimatorUpdate1 = &RunPassA;
    hooks.AnimatorFixedUpdate1 = &RunFixedPassA;
}

// Clears the hooks before deleting the manager, so the loop has no path left to it. Animators
// still listed are not touched; their slot indices keep their values.
void CleanupAnimatorManager()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.AnimatorFixedUpdate1 = nullptr;
    hooks.AnimatorFixedUpdate2 = nullptr;
    hooks.AnimatorUpdate1 = nullptr;
    hooks.AnimatorUpdate2 = nullptr;
    if (g_AnimatorManager != nullptr)
        VELTO_DELETE(g_AnimatorManager, kMemAnimation);
    g_AnimatorManager = nullptr;
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    GameObject* gameObject = animator.GetGameObjectPtr();
    // An animator that fails a test is left out silently and keeps its slot of -1, so whoever
    // changes one of these conditions has to call AddAnimator again.
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || !animator.HasController())
        return;
    if (animator.GetUpdateMode() == Animator::kAnimatePhysics)
    {
        // The slot is the size before the push, which is the index the animator is about to take.
        animator.m_FixedManagerIndex = static_cast<int>(m_FixedList.size());
        m_FixedList.push_back(&animator);
    }
    else
    {
        animator.m_ManagerIndex = static_cast<int>(m_FrameList.size());
        m_FrameList.push_back(&animator);
    }
}

namespace
{
// Removes in constant time by moving the last entry into the freed slot, so list order is not
// kept. From [A, B, C], removing A gives [C, B] and C's slot becomes 0.
void RemoveFrom(dynamic_array<Animator*>& list, int& slot, int Animator::*slotOf)
{
    if (slot == -1)
        return;
    Animator* last = list.back();
    list[slot] = last;
    last->*slotOf = slot;
    list.pop_back();
    // Has to come last: when the animator is itself the last entry, the line that updates the
    // moved entry has just written the old slot back into this same field.
    slot = -1;
}
} // namespace

// Tries both lists, because the update mode may have changed since the animator was added; a slot
// of -1 makes the call a no-op.
void AnimatorManager::RemoveAnimator(Animator& animator)
{
    RemoveFrom(m_FrameList, animator.m_ManagerIndex, &Animator::m_ManagerIndex);
    RemoveFrom(m_FixedList, animator.m_FixedManagerIndex, &Animator::m_FixedManagerIndex);
}

void AnimatorManager::FixedUpdatePassA()
{
    const float dt = GetGameClock().GetFixedDeltaTime();
    // Animators in kAnimatePhysics mode step by deltaTime, so the unscaled step is passed as 0.
    if (!m_FixedList.empty() && dt != 0.0f)
        UpdateAnimators(m_FixedList.data(), m_FixedList.size(), dt, true, false, 0.0f);
}

void AnimatorManager::FixedUpdatePassB()
{
    const float dt = GetGameClock().GetFixedDeltaTime();
    if (!m_FixedList.empty() && dt != 0.0f)
        UpdateAnimators(m_FixedList.data(), m_FixedList.size(), dt, false, true, 0.0f);
}

void AnimatorManager::UpdatePassA()
{
    float dt = 0.0f, unscaled = 0.0f;
    if (!m_FrameList.empty() && FrameDeltas(dt, unscaled))
        UpdateAnimators(m_FrameList.data(), m_FrameList.size(), dt, true, false, unscaled);
}

void AnimatorManager::UpdatePassB()
{
    float dt = 0.0f, unscaled = 0.0f;
    if (!m_FrameList.empty() && FrameDeltas(dt, unscaled))
        UpdateAnimators(m_FrameList.data(), m_FrameList.size(), dt, false, true, unscaled);
}

// Pass A advances time and state, pass B builds and writes poses; the caller may ask for either or
// both.
void AnimatorManager::UpdateAnimators(Animator* const* animators, size_t count, float deltaTime, bool passA,
                                      bool passB, float unscaledDeltaTime)
{
    // Scripts run between the stages and may change the manager's lists;
    // the passes walk their own copies and test each animator again.
    if (passA)
    {
        dynamic_array<Animator*> listA(kMemTempAlloc);
        listA.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsInitialized())
                listA.push_back(animators[i]);
        for (Animator* animator : listA)
        {
            const float dt = StepDelta(*animator, deltaTime, unscaledDeltaTime);
            // A recording animator with negative speed walks back through its recorded frames.
            // With the cursor at 2.0, speed -1 and a step of 0.1, it seeks 1.9.
            const bool rewinding = animator->m_RecorderMode == 2 && animator->m_Speed < 0.0f;
            if (rewinding)
                animator->SeekRecording(animator->m_Playback.GetCursorTime() + animator->m_Speed * dt);
            else
                animator->m_Records.input->m_DeltaTime = dt * animator->m_Speed;
            // Playing back: only the time left past the chosen frame, once.
            if (animator->IsInPlayback() && animator->IsBound())
            {
                // If time 1.25 was sought and the frame found lies at 1.2, this evaluation
                // advances 0.05. The reset then holds the pose still until the next seek.
                animator->m_Records.input->m_DeltaTime = animator->m_PlaybackDeltaTime;
                animator->m_PlaybackDeltaTime = 0.0f;
            }
        }
        RunAnimatorJobs(listA, &RunStateMachineJob);
        // An event handler can unbind animators later in the list, so the test is made per
        // animator and not once for the batch.
        for (Animator* animator : listA)
            if (animator->IsBound())
                animator->FireAnimationEvents();
        for (Animator* animator : listA)
            if (animator->IsBound())
                animator->ApplyRootMotion();
    }
    if (!passB)
        return;

    dynamic_array<Animator*> visible(kMemTempAlloc);
    dynamic_array<Animator*> human(kMemTempAlloc);
    visible.reserve(count);
    human.reserve(count);
    uint32_t layerBound = 0;
    for (size_t i = 0; i < count; ++i)
    {
        Animator* animator = animators[i];
        // An animator that is not visible still advanced in pass A; here it gets no pose, no IK
        // callback and no recorded frame.
        if (!animator->IsInitialized() || !animator->m_Visible)
            continue;
        visible.push_back(animator);
        AnimatorRecords& records = animator->m_Records;
        const uint32_t layers = records.controllerConstant->m_LayerCount;
        // The highest layer count among the visible animators bounds the IK loop below; with
        // counts of 1 and 3 it runs three times.
        layerBound = layers > layerBound ? layers : layerBound;
        sarvel::ControllerWorkspace& workspace = *records.workspace->m_ControllerWorkspace;
        const bool isHuman = records.avatarConstant->IsHuman();
        workspace.m_IKPassRequested = isHuman;
        // Set for every visible animator. Human ones use the flag up in the first pose write
        // batch, the others in the last one.
        workspace.m_RebuildSkeletonPose = true;
        if (isHuman)
            human.push_back(animator);
    }
    // The goals and the skeleton need the human pose, and the first OnAnimatorIK callback needs a
    // skeleton to read, so these three batches run in this order before the layer loop.
    RunAnimatorJobs(human, &RunHumanPoseJob);
    RunAnimatorJobs(human, &RunIKJob);
    RunAnimatorJobs(human, &RunPoseWriteJob);
    for (uint32_t layer = 0; layer < layerBound && !human.empty(); ++layer)
    {
        for (Animator* animator : human)
        {
            if (!animator->IsBound())
                continue;
            AnimatorRecords& records = animator->m_Records;
            const sarvel::ControllerConstant& controller = *records.controllerConstant;
            sarvel::ControllerWorkspace& workspace = *records.workspace->m_ControllerWorkspace;
            // The range test comes first because the loop may run past this animator's own layers;
            // both flags then end up false and its jobs do nothing for that layer.
            const bool ikPass = layer < controller.m_LayerCount && controller.m_LayerArray[layer]->m_IKPass;
            if (ikPass)
            {
                GameObject* gameObject = animator->GetGameObjectPtr();
                if (gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsAnimatorIK) != 0)
                {
                    MessageData data = MessageData::FromInt(static_cast<int>(layer));
                    gameObject->SendEngineMessage(kOnAnimatorIK, data);
                }
            }
            // The handler may have unbound the animator.
            if (!animator->IsBound())
                continue;
            // Set after the callback, so the jobs below solve with the goals the script has just
            // changed. A layer without an IK pass skips both the solve and the skeleton rebuild.
            workspace.m_IKPassRequested = ikPass;
            workspace.m_RebuildSkeletonPose = ikPass;
        }
        RunAnimatorJobs(human, &RunIKJob);
        RunAnimatorJobs(human, &RunPoseWriteJob);
    }
    // Serves the animators that are not human; a human one's flag was already cleared by an
    // earlier batch.
    RunAnimatorJobs(visible, &RunPoseWriteJob);
    for (Animator* animator : visible)
    {
        GameObject* gameObject = animator->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive() || !animator->IsBound())
            continue;
        WriteAnimatorPose(*animator);
        // Recorded time advances by the same scaled step as pass A used: a step of 0.02 at speed
        // 0.5 adds 0.01. Negative speed is excluded because pass A was rewinding then.
        if (animator->m_RecorderMode == 2 && animator->m_Speed >= 0.0f)
            animator->m_Playback.RecordFrame(StepDelta(*animator, deltaTime, unscaledDeltaTime) * animator->m_Speed,
                                             *animator->m_Records.memory, animator->m_Records.inPlaceMemorySize);
        sarvel::AvatarMemory& memory = *animator->m_Records.memory;
        // The first-evaluation mark survives steps of zero length and falls at the first written
        // pose with a nonzero deltaTime.
        memory.m_FirstEval = memory.m_FirstEval && deltaTime == 0.0f;
    }
}

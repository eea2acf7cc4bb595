#pragma once
// Every active animator in one of two lists: update modes 0 and 2 in the
// frame list, mode 1 in the fixed list; each animator keeps its slot. The
// player loop's four animator hooks run each list in two passes: the first
// advances time and the state machines, fires the clips' events and applies
// root motion; the second makes the pose (human pose, IK with the scripts'
// "OnAnimatorIK" per layer, skeleton) and writes it to the hierarchy. The
// per-animator work runs as job groups; everything that reaches scripts or
// the scene stays on the main thread, in list order.

#include "Runtime/core/memory/dynamic_array.h"

class Animator;

class AnimatorManager
{
public:
    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);
    const dynamic_array<Animator*>& GetFrameList() const { return m_FrameList; }
    const dynamic_array<Animator*>& GetFixedList() const { return m_FixedList; }

    void FixedUpdatePassA();
    void FixedUpdatePassB();
    void UpdatePassA();
    void UpdatePassB();

    /// Each animator steps by unscaledDeltaTime in update mode 2, else by
    /// deltaTime.
    static void UpdateAnimators(Animator* const* animators, size_t count, float deltaTime, bool passA, bool passB,
                                float unscaledDeltaTime);

private:
    dynamic_array<Animator*> m_FrameList{kMemDynamicArray};
    dynamic_array<Animator*> m_FixedList{kMemDynamicArray};
};

/// Makes the manager and fills the player loop's animator hooks.
void InitializeAnimatorManager();
void CleanupAnimatorManager();
AnimatorManager* GetAnimatorManager();

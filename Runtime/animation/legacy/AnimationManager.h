#pragma once
// The legacy animation components that play: list 0 animates in the frame,
// list 1 in the fixed step. A pass moves its whole list aside and takes
// the components back one at a time, updating each as it goes back, so a
// component that leaves during the pass (destroyed by an event, say) is
// simply not visited.

#include "Runtime/objects/model/BehaviourManager.h"

class Animation;

class AnimationManager
{
public:
    enum List
    {
        kFrameList = 0,
        kFixedStepList = 1,
    };

    AnimationManager();
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    /// Unlinks the component first.
    void Link(Animation& animation, List list);
    /// One pass over a list at the given time.
    void Update(List list, double time);
    int GetCount(List list) const;

private:
    ListLinks m_Lists[2];
};

/// Null outside the class's lifetime.
AnimationManager* GetAnimationManager();
void CreateAnimationManager();
void DestroyAnimationManager();
/// The player loop's pass: list 1 inside a fixed step, else list 0, at the
/// game clock's current time.
void UpdateLegacyAnimation();

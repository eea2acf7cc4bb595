/*
 * Keeps legacy animation components in two circular lists and updates one list per pass. The link
 * nodes live inside the components, so linking allocates nothing and the manager does not own what
 * it lists. UpdateLegacyAnimation picks the list and time from the game clock, and does nothing
 * unless CreateAnimationManager has run.
 */
#include "Runtime/animation/legacy/AnimationManager.h"

#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/GameClockInterface.h"

namespace
{
AnimationManager* g_Manager = nullptr;

void MakeEmpty(ListLinks& head)
{
    head.m_Prev = &head;
    head.m_Next = &head;
}

void PushBack(ListLinks& head, ListLinks& node)
{
    // Unlinking first keeps a node that changes lists from being left in both.
    node.RemoveFromList();
    node.m_Prev = head.m_Prev;
    node.m_Next = &head;
    head.m_Prev->m_Next = &node;
    head.m_Prev = &node;
}
} // namespace

AnimationManager::AnimationManager()
{
    MakeEmpty(m_Lists[0]);
    MakeEmpty(m_Lists[1]);
}

AnimationManager::~AnimationManager()
{
    for (ListLinks& head : m_Lists)
    {
        // Components may outlive the manager, so their nodes are unlinked, not deleted.
        while (head.m_Next != &head)
            head.m_Next->RemoveFromList();
    }
}

void AnimationManager::Link(Animation& animation, List list)
{
    PushBack(m_Lists[list], animation.GetManagerNode());
}

int AnimationManager::GetCount(List list) const
{
    int count = 0;
    for (const ListLinks* node = m_Lists[list].m_Next; node != &m_Lists[list]; node = node->m_Next)
        ++count;
    return count;
}

void AnimationManager::Update(List list, double time)
{
    ListLinks& head = m_Lists[list];
    // An empty head points to itself; moving it would make the loop below treat the head as a
    // component's node.
    if (head.m_Next == &head)
        return;
    // The whole list moves to a local head; each component goes back
    // before its update.
    ListLinks local;
    local.m_Next = head.m_Next;
    local.m_Prev = head.m_Prev;
    local.m_Next->m_Prev = &local;
    local.m_Prev->m_Next = &local;
    MakeEmpty(head);
    while (local.m_Next != &local)
    {
        AnimationManagerNode& node = static_cast<AnimationManagerNode&>(*local.m_Next);
        PushBack(head, node);
        // The node is not touched after this call, since the update may destroy its component.
        // Components linked during the pass join head and wait for the next one.
        node.GetOwner().UpdateAnimation(time);
    }
    local.m_Next = nullptr;
    local.m_Prev = nullptr;
}

AnimationManager* GetAnimationManager()
{
    return g_Manager;
}

void CreateAnimationManager()
{
    if (g_Manager == nullptr)
        g_Manager = VELTO_NEW(AnimationManager, kMemAnimation)();
}

void DestroyAnimationManager()
{
    if (g_Manager != nullptr)
        VELTO_DELETE(g_Manager, kMemAnimation);
    g_Manager = nullptr;
}

void UpdateLegacyAnimation()
{
    if (g_Manager == nullptr)
        return;
    const GameClockInterface& clock = GetGameClock();
    g_Manager->Update(clock.IsInFixedStep() ? AnimationManager::kFixedStepList : AnimationManager::kFrameList,
                      clock.GetCurTime());
}

#include "Runtime/animation/animator/AvatarRootSearch.h"

#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/objects/model/Transform.h"

Transform* FindChildByPathHash(Transform& transform, uint32_t parentHash, bool parentIsRoot, uint32_t wanted,
                               uint32_t& childHash, int start)
{
    const int count = transform.GetChildCount();
    for (int k = 0; k < count; ++k)
    {
        // Visits each child once from start on: with 4 children and start 2 the order is 2, 3, 0,
        // 1.
        Transform* child = transform.GetChild((start + k) % count);
        if (child == nullptr)
            continue;
        const uint32_t hash = AppendPathHash(parentHash, parentIsRoot, child->GetName());
        if (hash == wanted)
        {
            childHash = hash;
            return child;
        }
    }
    return nullptr;
}

int CountMatchingSkeletonNodes(Transform& transform, const sarvel::Skeleton& skeleton, uint32_t node, uint32_t hash,
                               bool isRoot)
{
    if (node >= skeleton.m_Count)
        return 0;
    int matched = 0;
    int start = 0;
    // Starting at the node itself relies on the skeleton storing children after their parents.
    for (uint32_t k = node; k < skeleton.m_Count; ++k)
    {
        if (skeleton.m_Node[k].m_ParentId != static_cast<int32_t>(node))
            continue;
        uint32_t childHash = 0;
        if (Transform* child = FindChildByPathHash(transform, hash, isRoot, skeleton.m_ID[k], childHash, start))
        {
            // A child's subtree is searched only if the child itself matched, so one missing
            // transform hides all the nodes below it.
            matched += 1 + CountMatchingSkeletonNodes(*child, skeleton, k, childHash, false);
            // Moves the next search one child on. When transforms and skeleton list siblings in
            // the same order, each search then hits at its first try.
            ++start;
        }
    }
    return matched;
}

int CountMatchingChildNames(Transform& transform, const sarvel::Skeleton& skeleton, const uint32_t* nameIDs,
                            uint32_t nameIDCount)
{
    // Caps the loop at the shorter of the two counts, so it never reads past the name IDs.
    const uint32_t names = nameIDCount < skeleton.m_Count ? nameIDCount : skeleton.m_Count;
    int matched = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const uint32_t hash = AppendPathHash(0, true, child->GetName());
        for (uint32_t n = 0; n < names; ++n)
            matched += nameIDs[n] == hash ? 1 : 0;
    }
    return matched;
}

void CollectTransformsDepthFirst(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectTransformsDepthFirst(*child, out);
}

Transform* FindAvatarRoot(const sarvel::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& root, bool hasTransformHierarchy)
{
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    candidates.reserve(2 * skeleton.m_Count);
    CollectTransformsDepthFirst(root, candidates);
    Transform* best = nullptr;
    int bestScore = 0;
    // The loop can end early: with 10 candidates and a best score of 6, it stops at i = 3, as 10 -
    // 3 - 1 = 6 are left.
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        Transform& candidate = *candidates[i];
        const int score = hasTransformHierarchy
                              ? CountMatchingSkeletonNodes(candidate, skeleton, 0, 0, true)
                              : CountMatchingChildNames(candidate, skeleton, nameIDs, nameIDCount);
        // A strict comparison keeps the earlier of two equal candidates, and a score of 0 never
        // wins.
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        // No candidate left could score more than there are of them.
        if (static_cast<size_t>(bestScore) >= candidates.size() - i - 1)
            break;
    }
    return best;
}

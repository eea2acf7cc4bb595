#pragma once
// The search for the transform that stands for an avatar skeleton's root
// below an animator: every transform of the hierarchy is scored by how many
// skeleton nodes (or, without a hierarchy, skeleton names) its children
// match, and the best one wins. Paths are hashed as the bindings hash them:
// relative to the candidate, "/" between names, the candidate itself the
// empty path.

#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>

class Transform;
namespace sarvel
{
struct Skeleton;
}

/// The first child, from start on and wrapping around, whose path hash
/// (from the parent's, parentIsRoot for the empty path) is wanted; its hash
/// goes to childHash. Null when none matches.
Transform* FindChildByPathHash(Transform& transform, uint32_t parentHash, bool parentIsRoot, uint32_t wanted,
                               uint32_t& childHash, int start);
/// How many skeleton nodes below node match transforms below transform by
/// path hash, transform standing for node with path hash hash.
int CountMatchingSkeletonNodes(Transform& transform, const sarvel::Skeleton& skeleton, uint32_t node, uint32_t hash,
                               bool isRoot);
/// How many (direct child, name ID) pairs have the child's name hash equal
/// to the ID, for the first skeleton-count entries of nameIDs.
int CountMatchingChildNames(Transform& transform, const sarvel::Skeleton& skeleton, const uint32_t* nameIDs,
                            uint32_t nameIDCount);
/// The transform, then each child's subtree in child order.
void CollectTransformsDepthFirst(Transform& transform, dynamic_array<Transform*>& out);
/// The best-scoring transform of root's hierarchy (ties keep the one met
/// first), scored by skeleton nodes with a hierarchy and by child names
/// without; null when nothing matches.
Transform* FindAvatarRoot(const sarvel::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& root, bool hasTransformHierarchy);

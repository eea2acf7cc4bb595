#pragma once
// An animator's hierarchy taken away and given back, below the transform
// that stands for its avatar's root. Optimising moves every skinned mesh to
// its root bone's pose, flattens the hierarchy right under the avatar root
// (world poses kept) and destroys the transforms that hold no other
// component and are not exposed by their path; skinned meshes lose their
// bone lists and read the animator's skeleton, and the animator stops
// writing transforms. Deoptimising builds the skeleton's transforms again
// in the avatar's default pose, moves the kept ones back to their places
// and gives skinned meshes their bones by the mesh's bone hashes. Both
// return quietly (false) when there is no animator with a valid avatar or
// the hierarchy is already in the state asked for.

#include <string>
#include <vector>

class GameObject;
class Transform;

bool OptimizeTransformHierarchy(GameObject& root, const std::vector<std::string>& exposed);
bool DeoptimizeTransformHierarchy(GameObject& root);
/// Every descendant of transform moves right under root, world pose kept.
void FlattenTransformHierarchy(Transform& transform, Transform& root);
/// Destroys the transforms below gameObject that hold no other component
/// and are neither exposed (a path from gameObject) nor above one that is.
void RemoveUnnecessaryTransforms(GameObject& gameObject, const std::vector<std::string>& exposed);

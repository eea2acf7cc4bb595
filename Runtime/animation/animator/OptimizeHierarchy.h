#pragma once
// An animator's hierarchy taken away and given back. Optimising moves the
// exposed transforms (by name) and every game object holding other
// components right under the animator, keeping their world pose, and
// destroys the other transforms below it; skinned meshes lose their bone
// lists and read the animator's skeleton, and the animator stops writing
// transforms. Deoptimising builds the skeleton's transforms again in the
// avatar's default pose, moves the exposed ones back to their places and
// gives skinned meshes their bones by the mesh's bone hashes.

#include <string>
#include <vector>

class GameObject;

/// False, with an error, when the object has no animator with a valid avatar.
bool OptimizeTransformHierarchy(GameObject& root, const std::vector<std::string>& exposed);
bool DeoptimizeTransformHierarchy(GameObject& root);

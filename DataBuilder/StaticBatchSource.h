#pragma once
// The combined mesh of a "staticBatch" entry (described in DataSource.cpp):
// the meshes of the static renderers under the entry's root, combined into
// it the way the player's static batching combines them at run time, so a
// built scene draws them batched without a script. Renderers sharing a
// material sit next to each other in the mesh, so each material's run of
// subsets is one device batch. Only meshes and transforms are touched here:
// the builder writes what each renderer draws into its fields.

#include "Runtime/core/math/Vector4f.h"

#include <string>
#include <vector>

class Mesh;
class Transform;

/// One static renderer, as its sources give it.
struct StaticBatchMember
{
    /// Its game object's name, for reports.
    std::string name;
    Transform* transform = nullptr;
    /// Readable, not the target.
    Mesh* mesh = nullptr;
    int materialCount = 0;
    /// The first material's instance ID (0 without); orders the batch.
    int firstMaterialID = 0;
    int lightmapIndex = -1;
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    /// Out: the subset of the combined mesh each material slot draws.
    std::vector<int> subsets;
};

/// Combines members (under root) into target, which ends non-readable with
/// its indices kept, in the root's space; fills each member's subsets. False
/// with error, nothing changed, when fewer than two members are given, one
/// has more materials than its mesh has submeshes, or the vertices do not
/// fit one mesh.
bool CombineStaticBatch(Mesh& target, const Transform& root, std::vector<StaticBatchMember>& members,
                        std::string& error);

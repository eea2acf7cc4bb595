/*
 * Merges the meshes of several static renderers into one target mesh in the root's space.
 * CombineStaticBatch checks the counts, sorts a list of indices by material and light map, then
 * builds two lists in that order: one instance per member for CombineVertices and one per material
 * slot for CombineIndices. Each member gets back the numbers of its subsets, so the caller can
 * tell which parts of the target belong to it. The members vector itself is not reordered.
 */
#include "DataBuilder/StaticBatchSource.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// As the run-time builder: 16-bit indices reach 65,536 vertices.
constexpr int kMaxVerticesInBatch = 64000;
} // namespace

bool CombineStaticBatch(Mesh& target, const Transform& root, std::vector<StaticBatchMember>& members,
                        std::string& error)
{
    if (members.size() < 2)
    {
        error = FormatString("\"staticBatch\": %zu static renderer(s) under the root; a batch needs two",
                             members.size());
        return false;
    }
    int vertices = 0;
    for (const StaticBatchMember& member : members)
    {
        // Each material slot is used below as a submesh index, so it needs a submesh. Fewer
        // materials than submeshes is allowed; the extra submeshes get no subset.
        if (member.materialCount > member.mesh->GetSubMeshCount())
        {
            error = FormatString("\"staticBatch\": \"%s\" has more materials (%d) than its mesh has submeshes (%d)",
                                 member.name.c_str(), member.materialCount, member.mesh->GetSubMeshCount());
            return false;
        }
        vertices += static_cast<int>(member.mesh->GetVertexCount());
    }
    if (vertices > kMaxVerticesInBatch)
    {
        error = FormatString("\"staticBatch\": %d vertices do not fit one batch of at most %d", vertices,
                             kMaxVerticesInBatch);
        return false;
    }

    // One material (then one light map) next to each other; the sources'
    // order kept among equals, so that builds are reproducible.
    std::vector<size_t> order(members.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const StaticBatchMember& first = members[a];
        const StaticBatchMember& second = members[b];
        if (first.firstMaterialID != second.firstMaterialID)
            return first.firstMaterialID < second.firstMaterialID;
        return first.lightmapIndex < second.lightmapIndex;
    });

    Matrix4x4f rootInverse;
    root.GetWorldToLocalMatrix(rootInverse);
    std::vector<CombineInstance> meshes;
    std::vector<CombineInstance> subsets;
    int vertexOffset = 0;
    for (size_t index : order)
    {
        StaticBatchMember& member = members[index];
        Matrix4x4f world;
        member.transform->GetLocalToWorldMatrix(world);
        CombineInstance instance;
        instance.mesh = member.mesh;
        // Takes a vertex to world space, then into the root's: with an unrotated, unscaled root at
        // x 10, a member at x 13 lands at 3.
        instance.transform = rootInverse * world;
        instance.lightmapTilingOffset = member.lightmapTilingOffset;
        meshes.push_back(instance);
        // Cleared so that numbers from an earlier call do not remain. They follow the sorted
        // order: a first member with two materials gets 0 and 1, the next starts at 2.
        member.subsets.clear();
        for (int slot = 0; slot < member.materialCount; ++slot)
        {
            CombineInstance subset = instance;
            subset.subMeshIndex = slot;
            subset.vertexOffset = vertexOffset;
            member.subsets.push_back(static_cast<int>(subsets.size()));
            subsets.push_back(subset);
        }
        // Advances by the whole mesh, even for a member without materials, because its vertices
        // are in the meshes list too: after meshes of 100 and 50 vertices the third starts at 150.
        vertexOffset += static_cast<int>(member.mesh->GetVertexCount());
    }
    const std::string name = target.GetName();
    if (!CombineVertices(meshes, name.c_str(), target, true))
    {
        error = "\"staticBatch\": the renderers' vertices do not fit one mesh";
        return false;
    }
    // Each place and scale fits a float; their product may not.
    const VertexData& combined = target.GetVertexData();
    const StrideIterator<Vector3f> positions = combined.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    // This reads the combined result, so target has already been written when the check fails.
    for (UInt32 v = 0; v < combined.GetVertexCount(); ++v)
    {
        const Vector3f& p = positions[v];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            error = "\"staticBatch\": the renderers' vertices, placed by their transforms, lie outside the float "
                    "range";
            return false;
        }
    }
    CombineIndices(subsets, target, false, true);
    target.SetIsReadable(false);
    target.SetKeepIndices(true);
    return true;
}

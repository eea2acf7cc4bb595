/*
 * Turns a ray hit into a texture coordinate. Terrain colliders are passed to a registered
 * function, which works from the world point. For mesh colliders the face index picks three
 * vertices of the shared mesh, and their coordinates are blended by the hit's barycentric weights.
 * Whatever cannot be resolved on that path yields (0, 0).
 */
#include "Runtime/physics/queries/RaycastTexCoord.h"

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/renderers/mesh/VertexData.h"

#include <algorithm>
#include <vector>

namespace
{
TerrainTexCoordFunction g_TerrainTexCoord = nullptr;
} // namespace

void SetTerrainTexCoordFunction(TerrainTexCoordFunction function)
{
    g_TerrainTexCoord = function;
}

Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                  UInt32 faceIndex, int channel)
{
    const Vector2f none(0.0f, 0.0f);
    if (collider != nullptr && g_TerrainTexCoord != nullptr && collider->IsDerivedFromClassID(ClassID(TerrainCollider)))
        return g_TerrainTexCoord(*collider, point);
    if (collider == nullptr || !collider->IsDerivedFromClassID(ClassID(MeshCollider)))
        return none;
    const Mesh* mesh = static_cast<const MeshCollider*>(collider)->GetSharedMesh().Resolve();
    if (mesh == nullptr)
        return none;
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    // A one-triangle mesh is cooked twice; its second face is its first.
    if (triangles.size() == 3)
        faceIndex = 0;
    // Checks the face's last index: with 12 indices, face 3 ends at 11 and passes, while face 4
    // would end at 14.
    if (static_cast<size_t>(faceIndex) * 3 + 2 >= triangles.size())
        return none;
    const UInt32 channels = mesh->GetAvailableChannels();
    // Any channel other than 1 reads the first set; -1 means the mesh has neither usable set.
    int set = -1;
    if (channel == 1 && (channels & (1u << kVertexChannelTexCoord1)) != 0)
        set = 1;
    else if ((channels & (1u << kVertexChannelTexCoord0)) != 0)
        set = 0;
    if (set < 0)
        return none;
    dynamic_array<Vector2f> uvs;
    uvs.resize_uninitialized(mesh->GetVertexCount());
    if (!mesh->GetUV(set, uvs.data()))
        return none;
    const size_t first = static_cast<size_t>(faceIndex) * 3;
    const int i0 = triangles[first];
    const int i1 = triangles[first + 1];
    const int i2 = triangles[first + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= uvs.size())
        return none;
    const float u = barycentric.x;
    const float v = barycentric.y;
    // The weights add up to 1: u = 0.25 and v = 0.5 leave 0.25 for the first vertex.
    return uvs[i0] * (1.0f - u - v) + uvs[i1] * u + uvs[i2] * v;
}

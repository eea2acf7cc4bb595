/*
 * Tracks carving obstacles and rebuilds the navmesh tiles they touch. Update first refreshes the
 * entries whose shape changed, queuing their old bounds in m_RestoreAreas, then goes through the
 * tiles: one under an obstacle or a queued area is reloaded from the stored set and cut again.
 * Removal queues bounds the same way, so its effect shows at the next update. Obstacles hold their
 * own index into the list, which has to follow when an entry moves.
 */
#include "Runtime/navigation/carving/NavMeshCarving.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Strict, so boxes that merely touch do not overlap, and empty bounds (inf to -inf) meet nothing.
bool Overlaps(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x < bMax.x && aMax.x > bMin.x && aMin.y < bMax.y && aMax.y > bMin.y && aMin.z < bMax.z &&
           aMax.z > bMin.z;
}

float SquaredLength(const Vector3f& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

/// Cut order: by the x of the translation, then its z, then its y; the
/// larger box first when they stand at the same place.
bool CutsFirst(const CarveShape& a, const CarveShape& b)
{
    // Removal reorders the list, so sorting by place keeps the cut order independent of it. x = 1
    // cuts before x = 2 whatever z is; sizes compare the local half size, before the matrix's
    // scale.
    const Vector3f pa = a.matrix.GetPosition(), pb = b.matrix.GetPosition();
    if (pa.x != pb.x)
        return pa.x < pb.x;
    if (pa.z != pb.z)
        return pa.z < pb.z;
    if (pa.y != pb.y)
        return pa.y < pb.y;
    return SquaredLength(a.extent) > SquaredLength(b.extent);
}
} // namespace

void NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle, int& index)
{
    CarvedObstacle& entry = m_Obstacles.push_back();
    // BuildCarveHull turns down a zero matrix, so an entry that never gets a transform cuts
    // nothing.
    std::memset(static_cast<void*>(&entry.shape.matrix), 0, sizeof(entry.shape.matrix));
    entry.shape.extent = Vector3f(0, 0, 0);
    const float inf = std::numeric_limits<float>::infinity();
    entry.shape.boundsMin = Vector3f(inf, inf, inf);
    entry.shape.boundsMax = Vector3f(-inf, -inf, -inf);
    entry.obstacle = &obstacle;
    index = int(m_Obstacles.size()) - 1;
}

void NavMeshCarving::RemoveObstacle(int& index)
{
    if (index < 0 || size_t(index) >= m_Obstacles.size())
        return;
    m_RestoreAreas.push_back(CarveArea{m_Obstacles[size_t(index)].shape.boundsMin,
                                       m_Obstacles[size_t(index)].shape.boundsMax});
    // Of four entries, removing 1 moves entry 3 into its place; the last entry needs no move.
    if (size_t(index) + 1 != m_Obstacles.size())
    {
        m_Obstacles[size_t(index)] = m_Obstacles.back();
        m_Obstacles[size_t(index)].obstacle->CarvingIndex() = index;
    }
    m_Obstacles.pop_back();
    index = -1;
}

bool NavMeshCarving::Update()
{
    m_RebuiltTiles = 0;
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* asset = settings != nullptr ? settings->GetNavMesh() : nullptr;
    return asset != nullptr && Update(*asset);
}

bool NavMeshCarving::Update(NavMesh& asset)
{
    m_RebuiltTiles = 0;
    // The collecting call stands first so that it runs even when restore areas are already
    // waiting.
    if (!CollectChangedObstacles() && m_RestoreAreas.empty())
        return false;
    return RebuildTiles(asset);
}

bool NavMeshCarving::CollectChangedObstacles()
{
    bool changed = false;
    for (CarvedObstacle& entry : m_Obstacles)
    {
        if (!entry.obstacle->HasCarveShapeChanged())
            continue;
        // The old box has to be queued before it is overwritten; the new one needs no area, as
        // RebuildTiles tests the current shapes.
        m_RestoreAreas.push_back(CarveArea{entry.shape.boundsMin, entry.shape.boundsMax});
        entry.obstacle->TakeCarveShape(&entry.shape.extent);
        GameObject* owner = entry.obstacle->GetGameObjectPtr();
        Transform* transform = owner != nullptr ? owner->GetTransformPtr() : nullptr;
        if (transform != nullptr)
            entry.shape.matrix = transform->GetLocalToWorldMatrix();
        AABB bounds;
        TransformAABBCorners(AABB(Vector3f(0, 0, 0), entry.shape.extent), entry.shape.matrix, bounds);
        entry.shape.boundsMin = bounds.GetMin();
        entry.shape.boundsMax = bounds.GetMax();
        changed = true;
    }
    return changed;
}

bool NavMeshCarving::RebuildTiles(NavMesh& asset)
{
    nmNavMesh* mesh = asset.GetTiledMesh();
    if (mesh == nullptr)
    {
        m_RestoreAreas.clear();
        return false;
    }
    const dynamic_array<UInt8>& set = asset.GetMeshData();
    dynamic_array<CarveShape> shapes(kMemTempAlloc);
    shapes.reserve(m_Obstacles.size());
    for (int slot = 0; slot < mesh->SlotCount(); ++slot)
    {
        const TileHeader* header = mesh->GetTile(slot)->header;
        if (header == nullptr)
            continue;
        const float r = header->agentRadius;
        // A hull reaches past its box by the agent's radius: with a tile ending at x = 10 and
        // radius 0.5, a box starting at 10.3 still cuts from 9.8.
        const Vector3f testMin(header->boundsMin[0] - r, header->boundsMin[1], header->boundsMin[2] - r);
        const Vector3f testMax(header->boundsMax[0] + r, header->boundsMax[1] + r, header->boundsMax[2] + r);
        shapes.clear();
        for (const CarvedObstacle& entry : m_Obstacles)
            if (Overlaps(entry.shape.boundsMin, entry.shape.boundsMax, testMin, testMax))
                shapes.push_back(entry.shape);
        bool restore = !shapes.empty();
        for (size_t i = 0; !restore && i < m_RestoreAreas.size(); ++i)
            restore = Overlaps(m_RestoreAreas[i].min, m_RestoreAreas[i].max, testMin, testMax);
        if (!restore)
            continue;
        std::stable_sort(shapes.begin(), shapes.end(), CutsFirst);
        // Reloading first makes each cut start from the stored polygons instead of the last
        // result.
        mesh->LoadTileFromSet(set.data(), set.size(), slot);
        ++m_RebuiltTiles;
        if (!shapes.empty())
            CarveTile(*mesh, *mesh->GetTile(slot), shapes.data(), int(shapes.size()));
    }
    // Cleared after the loop, because one area can touch several tiles.
    m_RestoreAreas.clear();
    return m_RebuiltTiles > 0;
}

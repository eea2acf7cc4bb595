#include "Runtime/terrain/manager/TerrainNative.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"

#include <vector>

TerrainNative::TerrainNative(GameObject& gameObject) : m_GameObject(gameObject)
{
}

void TerrainNative::OnEnable()
{
    if (TerrainData* data = m_TerrainData)
        data->AddUser(&m_GameObject);
}

void TerrainNative::OnDisable()
{
    if (TerrainData* data = m_TerrainData)
        data->RemoveUser(&m_GameObject);
}

Vector3f TerrainNative::GetPosition() const
{
    const Transform* transform = m_GameObject.QueryComponentExact<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

float TerrainNative::SampleHeight(const Vector3f& position) const
{
    const TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return 0.0f;
    const Heightmap& heightmap = data->GetHeightmap();
    const Vector3f origin = GetPosition();
    const Vector3f size = heightmap.GetSize();
    return heightmap.GetInterpolatedHeight((position.x - origin.x) / size.x, (position.z - origin.z) / size.z);
}

void TerrainNative::OnTerrainChanged(int flags)
{
    if ((flags & kRebuildAll) != 0)
    {
        Flush();
        return;
    }
    m_PendingChanges |= flags;
}

void TerrainNative::ApplyPendingChanges()
{
    // The patch, tree and detail renderers take the changes when they join.
    m_PendingChanges = 0;
}

void TerrainNative::Flush()
{
    m_LastPosition = GetPosition();
}

void TerrainNative::ApplyDelayedHeightmapModification()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    std::vector<int> computed;
    data->GetHeightmap().RecomputeDeferredErrors(computed);
    if (!computed.empty())
        data->GetTreeStore().RecalculateTreePositions();
}

bool TerrainNative::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* data = m_TerrainData;
    return data != nullptr && data->GetTreeStore().AddTree(tree);
}

int TerrainNative::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* data = m_TerrainData;
    return data != nullptr ? data->GetTreeStore().RemoveTrees(position, radius, prototypeIndex) : 0;
}

void TerrainNative::SetNeighbors(TerrainNative* left, TerrainNative* top, TerrainNative* right, TerrainNative* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

void TerrainNative::SetDetailObjectDensity(float density)
{
    m_DetailObjectDensity = density < 0.0f ? 0.0f : (density < 1.0f ? density : 1.0f);
}

/*
 * Keeps one terrain's per-camera render records in step with its data, position and settings.
 * GetCameraRenderers builds a record at first use; later changes update the live records in place,
 * wait as bits in m_PendingChanges for ApplyPendingChanges, or discard all records through Flush.
 * Flushed records pass to a static list shared by all terrains and die in DestroyRetiredRenderers.
 * Pointers handed out lead into m_CameraRenderers or its records, so callers must not keep them
 * across a call that can add or drop records.
 */
#include "Runtime/terrain/manager/TerrainNative.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/player/managers/TimeManager.h"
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

// Unlike TerrainManager::SampleHeight, this neither adds the origin's y nor rejects positions
// outside: with the terrain at y 20 and a surface 5 above it, this returns 5 and the manager gives
// 25. Without terrain data the result is 0.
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
    // The database clears the patches' dirty marks as soon as its users heard them.
    if ((flags & kDetailsChanged) != 0)
        for (TerrainCameraRenderers& record : m_CameraRenderers)
            record.details->RemoveDirtyPatches();
    if ((flags & kRebuildAll) != 0)
    {
        Flush();
        return;
    }
    // Bits accumulate, so several edits between two culls cost one update.
    m_PendingChanges |= flags;
}

// Each record holds its own trees, patches, detail cache and splat materials, so the bits are
// cleared only after the loop has served every camera. A change of trees alone rebuilds the tree
// renderers and leaves the rest as it is.
void TerrainNative::ApplyPendingChanges()
{
    for (TerrainCameraRenderers& record : m_CameraRenderers)
    {
        if ((m_PendingChanges & (kHeightsChanged | kTreesChanged)) != 0 && record.trees != nullptr)
            record.trees->RebuildTrees();
        if ((m_PendingChanges & kHeightsChangedLodDeferred) != 0)
            record.heightmap->RefreshErrors();
        if ((m_PendingChanges & kHeightsChanged) != 0)
        {
            record.details->ClearCache();
            record.heightmap->Reload();
            record.splatMaterials->Cleanup();
        }
    }
    m_PendingChanges = 0;
}

namespace
{
// Created at first use and common to all terrains, so one DestroyRetiredRenderers call frees what
// any of them flushed.
std::vector<TerrainCameraRenderers>& RetiredRecords()
{
    static std::vector<TerrainCameraRenderers> retired;
    return retired;
}
} // namespace

void TerrainNative::Flush()
{
    // Moving a record hands over its unique_ptrs without moving the renderers themselves, so plain
    // pointers to them in a camera's list stay valid.
    for (TerrainCameraRenderers& record : m_CameraRenderers)
        RetiredRecords().push_back(std::move(record));
    // The moved-from records are empty shells; they have to go because other methods use heightmap
    // and details without a null test.
    m_CameraRenderers.clear();
    m_CameraRenderers.shrink_to_fit();
}

void TerrainNative::DestroyRetiredRenderers()
{
    RetiredRecords().clear();
    RetiredRecords().shrink_to_fit();
}

// Renderers receive the position when they are constructed, so a move means rebuilding them.
// m_LastPosition starts at the origin: a terrain placed elsewhere reports a move on its first
// call.
bool TerrainNative::UpdatePosition()
{
    const Vector3f position = GetPosition();
    if (position == m_LastPosition)
        return false;
    m_LastPosition = position;
    Flush();
    return true;
}

namespace
{
int CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

bool SeesLayer(const Camera& camera, const GameObject& gameObject)
{
    return (camera.GetCullingMask() & (1u << (gameObject.GetLayer() & 31))) != 0;
}
} // namespace

// Finds the record by camera instance ID, or builds one from the current data, position and
// lightmap index. Finding it also renews lastUsedFrame, which keeps CollectUnusedRenderers from
// dropping it.
TerrainCameraRenderers* TerrainNative::GetCameraRenderers(Camera& camera)
{
    if (!SeesLayer(camera, m_GameObject))
        return nullptr;
    const int frame = CurrentFrame();
    for (TerrainCameraRenderers& record : m_CameraRenderers)
    {
        if (record.cameraInstanceID != camera.GetInstanceID())
            continue;
        // Matching references are not enough, since both may name an asset that is gone; the
        // record's asset must also resolve.
        if (static_cast<TerrainData*>(record.terrainData) != nullptr && record.terrainData == m_TerrainData)
        {
            record.lastUsedFrame = frame;
            return &record;
        }
        // All cameras' records go, not just this one, as the others may be built over the old
        // asset too. The break is required: Flush has emptied the vector being iterated.
        Flush();
        break;
    }
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return nullptr;
    TerrainCameraRenderers record;
    record.cameraInstanceID = camera.GetInstanceID();
    record.terrainData = m_TerrainData;
    record.heightmap = std::make_unique<PatchQuadTree>(data->GetHeightmap(), GetPosition());
    // SetLightmapIndex reaches only records that exist, so a new one takes the stored index here
    // and in the constructors below.
    record.heightmap->SetLightmapIndex(m_LightmapIndex);
    record.splatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    record.details = std::make_unique<DetailCameraRenderer>(m_TerrainData, GetPosition(), m_LightmapIndex);
    record.trees = std::make_unique<TreeCameraRenderer>(data->GetTreeStore(), GetPosition(), m_LightmapIndex);
    record.lastUsedFrame = frame;
    m_CameraRenderers.push_back(std::move(record));
    return &m_CameraRenderers.back();
}

// A plain lookup: it does not renew lastUsedFrame or compare the asset, so it neither keeps a
// record alive nor flushes one.
PatchQuadTree* TerrainNative::GetCurrentPatchQuadTree(Camera& camera)
{
    if (!SeesLayer(camera, m_GameObject))
        return nullptr;
    for (TerrainCameraRenderers& record : m_CameraRenderers)
        if (record.cameraInstanceID == camera.GetInstanceID())
            return record.heightmap.get();
    return nullptr;
}

TreeCameraRenderer* TerrainNative::GetCurrentTreeRenderer(Camera& camera)
{
    if (!SeesLayer(camera, m_GameObject))
        return nullptr;
    for (TerrainCameraRenderers& record : m_CameraRenderers)
        if (record.cameraInstanceID == camera.GetInstanceID())
            return record.trees.get();
    return nullptr;
}

// A record last used in frame 200 survives frame 300, where its age is exactly 100, and goes in
// frame 301.
void TerrainNative::CollectUnusedRenderers()
{
    const int frame = CurrentFrame();
    std::erase_if(m_CameraRenderers, [frame](const TerrainCameraRenderers& record) {
        return Object::FindObjectByInstanceID(record.cameraInstanceID) == nullptr ||
               frame - record.lastUsedFrame > 100;
    });
}

void TerrainNative::UnloadFromGfxDevice()
{
    for (TerrainCameraRenderers& record : m_CameraRenderers)
        record.heightmap->UnloadFromGfxDevice();
}

void TerrainNative::SetLightmapIndex(int index)
{
    // Stored first so that records made later start with the same index.
    m_LightmapIndex = index;
    for (TerrainCameraRenderers& record : m_CameraRenderers)
    {
        record.heightmap->SetLightmapIndex(index);
        record.details->SetLightmapIndex(index);
        if (record.trees != nullptr)
            record.trees->SetLightmapIndex(index);
    }
}

void TerrainNative::ApplyDelayedHeightmapModification()
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    // Only whether this list is empty matters here; an empty one means no deferred errors were
    // computed and the renderers can stay as they are.
    std::vector<int> computed;
    data->GetHeightmap().RecomputeDeferredErrors(computed);
    if (computed.empty())
        return;
    // The tree store is shared by all cameras, so its positions are corrected once, before the
    // per-camera loop.
    data->GetTreeStore().RecalculateTreePositions();
    for (TerrainCameraRenderers& record : m_CameraRenderers)
    {
        record.heightmap->RefreshErrors();
        record.heightmap->RefreshBounds();
        record.details->ClearCache();
    }
}

bool TerrainNative::AddTreeInstance(const TreeInstance& tree)
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return false;
    TreeStore& store = data->GetTreeStore();
    // Has to be read before AddTree, after which the store is no longer empty.
    const bool first = store.GetInstances().empty();
    if (!store.AddTree(tree))
        return false;
    for (TerrainCameraRenderers& record : m_CameraRenderers)
    {
        // A renderer made over no trees may have stayed without cells: made again.
        if (first)
            record.trees = std::make_unique<TreeCameraRenderer>(store, GetPosition(), m_LightmapIndex);
        else if (record.trees != nullptr)
            record.trees->InsertNewTree();
    }
    return true;
}

int TerrainNative::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return 0;
    // The shared store is edited once; each camera's tree renderer is rebuilt only if something
    // was removed.
    const int removed = data->GetTreeStore().RemoveTrees(position, radius, prototypeIndex);
    if (removed > 0)
        for (TerrainCameraRenderers& record : m_CameraRenderers)
            if (record.trees != nullptr)
                record.trees->RebuildTrees();
    return removed;
}

// Sets this terrain's side only, so the neighbour needs its own call to link back. Null means no
// neighbour, and the pointers are not owned.
void TerrainNative::SetNeighbors(TerrainNative* left, TerrainNative* top, TerrainNative* right, TerrainNative* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

void TerrainNative::SetDetailObjectDensity(float density)
{
    // A NaN density counts as none.
    const float clamped = density > 0.0f ? (density < 1.0f ? density : 1.0f) : 0.0f;
    // Compared after clamping: setting 1.5 on a terrain already at 1 changes nothing and keeps the
    // detail caches.
    if (clamped == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = clamped;
    for (TerrainCameraRenderers& record : m_CameraRenderers)
        record.details->ClearCache();
}

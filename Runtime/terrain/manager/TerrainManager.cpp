/*
 * Runs the terrain cull of a camera and answers height queries about terrain assets. A cull picks
 * patch levels for every terrain it takes in, links neighbouring patch trees and enforces their
 * constraint, queues patches and details in the camera's intermediate renderers, and draws trees
 * last. It leaves the terrains that passed the layer mask in m_VisibleTerrains, which
 * CollectTreeRenderers reads afterwards. The per-camera records belong to the terrains; the
 * manager holds plain pointers that RemoveTerrain has to take out before a terrain dies.
 */
#include "Runtime/terrain/manager/TerrainManager.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/manager/TerrainNative.h"

#include <algorithm>
#include <limits>

namespace
{
// Bits of m_EditorRenderFlags, tested with & so that they combine; ViewOf alone compares the whole
// value.
constexpr int kDrawHeightmap = 1;
constexpr int kDrawDetails = 4;
/// Trees and details this close or closer are not drawn at all.
constexpr float kLeastDrawnDistance = 0.001f;
constexpr int kDrawTrees = 2;

// Rebuilt at each cull, since the camera and the terrain's settings can change between frames.
// With flags 1 the base map distance becomes the largest float; with 5 (heightmap and details)
// m_BasemapDistance still holds.
PatchView ViewOf(Camera& camera, const TerrainNative& terrain)
{
    PatchView view;
    view.cameraPosition = camera.GetPosition();
    view.levelFactor = PatchQuadTree::ComputeLevelFactor(camera.GetFieldOfView(), camera.GetNear(),
                                                         camera.GetScreenViewportRect(true).height,
                                                         terrain.m_HeightmapPixelError);
    view.maximumLevel = terrain.m_HeightmapMaximumLOD;
    // Drawing the heightmap alone keeps every patch on its splat passes.
    view.baseMapDistance = terrain.m_EditorRenderFlags == kDrawHeightmap ? std::numeric_limits<float>::max()
                                                                         : terrain.m_BasemapDistance;
    return view;
}

// Null stands for a missing neighbour as well as for one without a record for this camera. The
// lookup creates nothing, so linking adds no records to terrains the cull skipped.
PatchQuadTree* CurrentTree(TerrainNative* terrain, Camera& camera)
{
    return terrain != nullptr ? terrain->GetCurrentPatchQuadTree(camera) : nullptr;
}
} // namespace

void TerrainManager::Create()
{
    // A repeated call keeps the installed manager and the terrains registered with it.
    if (GetITerrainManager() != nullptr)
        return;
    SetITerrainManager(new TerrainManager());
}

void TerrainManager::Destroy()
{
    // Retired records sit in a static list outside the manager, so deleting the manager alone
    // would leave them alive.
    TerrainNative::DestroyRetiredRenderers();
    delete GetITerrainManager();
    SetITerrainManager(nullptr);
}

void* TerrainManager::GetHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

int TerrainManager::GetDefaultMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

// Here position is the terrain's origin and point the world position asked about. The offset is
// scaled to 0..1 over the terrain's size, both borders included: origin x 100, size 500 and point
// x 350 give nx 0.5. On false, height keeps its old value.
bool TerrainManager::SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& point,
                                  float& height)
{
    if (!IsObjectOfClass(terrainData, ClassID(TerrainData)))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float nx = (point.x - position.x) / size.x;
    if (nx > 1.0f || nx < 0.0f)
        return false;
    const float nz = (point.z - position.z) / size.z;
    if (nz > 1.0f || nz < 0.0f)
        return false;
    height = position.y + heightmap.GetInterpolatedHeight(nx, nz);
    return true;
}

void TerrainManager::CullAllTerrains(int cullingMask)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CullTerrainsForCamera(*camera, cullingMask);
    else
        m_VisibleTerrains.clear();
}

void TerrainManager::CullTerrainsForCamera(Camera& camera, int cullingMask)
{
    // A camera rendered during a terrain's cull (the trees' imposter camera,
    // which sees no layer) must not empty the lists this cull is filling.
    if (m_Culling)
        return;
    m_Culling = true;
    CullVisibleTerrains(camera, cullingMask);
    m_Culling = false;
}

// Each stage finishes for all terrains before the next begins, because patches queued before the
// constraint would use levels it may still change. Terrains skipped for want of a record or
// because their run is still queued stay out of culled but remain in m_VisibleTerrains, so their
// trees can still be collected.
void TerrainManager::CullVisibleTerrains(Camera& camera, int cullingMask)
{
    // The cameras before this one have drawn their frames.
    TerrainNative::DestroyRetiredRenderers();
    m_VisibleTerrains.clear();
    IntermediateRenderers& list = camera.GetIntermediateRenderers();
    // The visible terrains whose patches this cull queues.
    std::vector<TerrainNative*> culled;
    for (TerrainNative* terrain : m_ActiveTerrains)
    {
        // The & 31 keeps the shift within 32 bits; layer 8 tests the bit worth 256.
        if ((std::uint32_t(cullingMask) & (1u << (terrain->GetGameObject().GetLayer() & 31))) == 0)
            continue;
        m_VisibleTerrains.push_back(terrain);
        // The order matters: a move flushes the records and stale ones are dropped first, so
        // pending changes are applied only to records that survive. A record made after that reads
        // the current data and needs none of them.
        terrain->UpdatePosition();
        terrain->CollectUnusedRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* record = terrain->GetCameraRenderers(camera);
        // The record can be null although the layer passed above: GetCameraRenderers tests the
        // camera's own mask, not cullingMask, and also needs terrain data that resolves.
        if (record == nullptr || record->IsStillQueuedIn(list))
            continue;
        culled.push_back(terrain);
        terrain->GetTerrainData()->GetSplatDatabase().RecalculateBasemapIfDirty();
        if ((terrain->m_EditorRenderFlags & kDrawHeightmap) != 0)
            record->heightmap->SelectLevels(ViewOf(camera, *terrain));
    }
    // Neighbours are linked only once every visible tree has its levels: the
    // constraint may change a neighbour tree's states.
    std::vector<PatchQuadTree*> trees;
    for (TerrainNative* terrain : culled)
    {
        PatchQuadTree* tree = CurrentTree(terrain, camera);
        // Without the heightmap bit no levels were selected in the first loop, so this tree gets
        // no links and no constraint pass.
        if (tree == nullptr || (terrain->m_EditorRenderFlags & kDrawHeightmap) == 0)
            continue;
        // The order here is top, right, bottom, left, unlike TerrainNative::SetNeighbors, which
        // starts with left. Links are set anew at each cull, so a neighbour that has lost its
        // record is passed as null.
        tree->SetNeighbors(CurrentTree(terrain->GetTopNeighbor(), camera),
                           CurrentTree(terrain->GetRightNeighbor(), camera),
                           CurrentTree(terrain->GetBottomNeighbor(), camera),
                           CurrentTree(terrain->GetLeftNeighbor(), camera));
        trees.push_back(tree);
    }
    for (PatchQuadTree* tree : trees)
        tree->EnforceNeighborLevels();
    for (TerrainNative* terrain : culled)
    {
        // Fetched again instead of kept from the first loop, because the pointer leads into a
        // vector whose elements move when it grows.
        TerrainCameraRenderers* record = terrain->GetCameraRenderers(camera);
        const int layer = int(terrain->GetGameObject().GetLayer());
        // Marks where this terrain's run starts. With 10 entries before and 34 after, the run is
        // 10 up to but not including 34; if nothing is queued the run is empty and the next cull
        // takes the terrain again.
        const int begin = list.GetCount();
        if ((terrain->m_EditorRenderFlags & kDrawHeightmap) != 0)
        {
            Material* materialTemplate = terrain->m_MaterialTemplate;
            PatchMaterials materials;
            materials.passes = record->splatMaterials->GetSplatMaterials(materialTemplate, materials.passCount);
            materials.baseMap = record->splatMaterials->GetSplatBaseMaterial(materialTemplate);
            record->heightmap->Render(materials, list, layer, terrain->m_CastShadows);
        }
        if ((terrain->m_EditorRenderFlags & kDrawDetails) != 0 && terrain->m_DrawTreesAndFoliage &&
            terrain->m_DetailObjectDistance > kLeastDrawnDistance)
            record->details->Render(camera, terrain->m_DetailObjectDistance, layer,
                                    terrain->GetDetailObjectDensity(), terrain->m_CollectDetailPatches);
        record->RememberQueued(list, begin);
    }
    // Trees wait until each run has been recorded, so nothing they add to the list can fall inside
    // one.
    for (TerrainNative* terrain : culled)
        RenderTrees(*terrain, camera);
}

void TerrainManager::RenderTrees(TerrainNative& terrain, Camera& camera)
{
    TerrainCameraRenderers* record = terrain.GetCameraRenderers(camera);
    // The negated comparison also returns for a NaN distance, which a <= test would let through.
    if (record == nullptr || record->trees == nullptr || (terrain.m_EditorRenderFlags & kDrawTrees) == 0 ||
        !terrain.m_DrawTreesAndFoliage || !(terrain.m_TreeDistance > kLeastDrawnDistance))
        return;
    const int layer = int(terrain.GetGameObject().GetLayer());
    // A member reused to keep its capacity, refilled per terrain because the layer that decides
    // which lights count can differ.
    std::vector<Light*>& lights = m_TreeLights;
    lights.clear();
    for (Light& light : GetLightManager())
        if (light.GetType() == kLightTypeDirectional && (light.GetCullingMask() & (1u << (layer & 31))) != 0)
            lights.push_back(&light);
    record->trees->Render(camera, lights, terrain.m_TreeBillboardDistance, terrain.m_TreeDistance,
                          terrain.m_TreeCrossFadeLength, layer);
}

void TerrainManager::SetLightmapIndexOnAll(int lightmapIndex)
{
    for (TerrainNative* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(lightmapIndex);
}

void TerrainManager::AddTerrain(TerrainNative& terrain)
{
    // Adding a terrain twice leaves one entry but makes it the active terrain again.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

void TerrainManager::RemoveTerrain(TerrainNative& terrain)
{
    m_ActiveTerrains.remove(&terrain);
    // The visible list outlives the cull and CollectTreeRenderers dereferences its entries, so the
    // terrain has to leave it too.
    m_VisibleTerrains.remove(&terrain);
    // No other terrain takes over; the active one stays null until the next AddTerrain.
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::UnloadFromGfxDevice()
{
    // Retired records are destroyed outright, while live ones stay and only give up their patch
    // buffers.
    TerrainNative::DestroyRetiredRenderers();
    for (TerrainNative* terrain : m_ActiveTerrains)
        terrain->UnloadFromGfxDevice();
}

void TerrainManager::ReloadToGfxDevice()
{
}

void TerrainManager::AddTreesToCulling(std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds)
{
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        CollectTreeRenderers(*camera, nodes, bounds);
}

// Reads the visible list of the last cull, whichever camera that was for; a terrain without a
// record for this camera is skipped. During a cull the list is only partly filled, hence the early
// return.
void TerrainManager::CollectTreeRenderers(Camera& camera, std::vector<RendererSceneNode>& nodes,
                                          std::vector<AABB>& bounds)
{
    if (m_Culling)
        return;
    for (TerrainNative* terrain : m_VisibleTerrains)
        if (TreeCameraRenderer* trees = terrain->GetCurrentTreeRenderer(camera))
            trees->CollectMeshTreeRenderers(nodes, bounds);
}

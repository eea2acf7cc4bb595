/*
 * Draws a terrain's detail meshes for a camera, building them patch by patch and caching them per
 * render kind. Render picks the patches near the camera, sorts them nearest first and lets
 * UpdateVisibility build and test each within one shared vertex budget, then queues the visible
 * meshes. Cache keys depend on the patch count, so a changed grid empties the caches before
 * anything is looked up.
 */
#include "Runtime/terrain/details/DetailCameraRenderer.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/// Hidden and never saved, as every material the terrain makes for itself.
constexpr int kDetailMaterialHideFlags = 13;
constexpr float kAlphaCutoff = 0.375f;

// Indexed by DetailRenderKind, like the materials, caches and property blocks, so the order here
// must follow that enum.
const char* const kDetailShaderNames[DetailCameraRenderer::kRenderKinds] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

/// The camera's screen up and right in world space: the world's up with its
/// depth in camera space dropped, and the view direction crossed with it.
void CameraDirections(const Transform& transform, Vector3f& right, Vector3f& up)
{
    // Dropping the depth projects the world's up onto the screen plane, so the result stays
    // upright when the camera rolls. Looking straight up or down leaves a zero vector, hence
    // NormalizeSafe.
    Vector3f screenUp = transform.InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
    screenUp.z = 0.0f;
    up = NormalizeSafe(transform.TransformDirection(screenUp));
    const Vector3f back = transform.TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
    // The order of the operands sets the sign: back (0, 0, -1) crossed with up (0, 1, 0) gives (1,
    // 0, 0), the right.
    right = NormalizeSafe(Cross(back, up));
}

/// A whole number of patches as an int, kept within a patch count of the
/// grid either way: a far camera or a huge (or NaN) distance would not fit
/// an int, and a range that wide takes the whole grid anyway.
int PatchesOf(float patches, int count)
{
    // Clamping would let a NaN through, and converting it to int is undefined. With 16 patches, a
    // value of 1e12 comes back as 32.
    if (std::isnan(patches))
        return 0;
    return int(std::clamp(patches, -2.0f * float(count), 2.0f * float(count)));
}

void AddVector(RendererPropertyBlock& block, const char* name, float x, float y, float z, float w)
{
    const float values[4] = {x, y, z, w};
    block.AddFloats(Tintora::GetPropertyID(name), 1, 4, values);
}
} // namespace

DetailCameraRenderer::DetailCameraRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(position)
{
    // Noting the grid's version now keeps the first Render from taking the grid for a changed one.
    if (const TerrainData* data = m_TerrainData)
        m_PatchGridVersion = data->GetDetailDatabase().GetPatchGridVersion();
    bool fellBack = false;
    const ShaderPropertyID cutoff = Tintora::GetPropertyID("_Cutoff");
    for (int kind = 0; kind < kRenderKinds; ++kind)
    {
        Shader* shader = FindShaderByName(kDetailShaderNames[kind]);
        if (shader == nullptr)
        {
            shader = FindShaderByName("Diffuse");
            fellBack = true;
        }
        m_Materials[kind].Reset(Material::CreateMaterial(shader, kDetailMaterialHideFlags));
        if (m_Materials[kind] != nullptr)
            m_Materials[kind]->SetFloat(cutoff, kAlphaCutoff);
    }
    // Reported once after the loop, however many kinds fell back to Diffuse.
    if (fellBack)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                    "shader in Graphics settings.");
}

DetailCameraRenderer::~DetailCameraRenderer()
{
    // Cleanup frees the materials and meshes but keeps the cache entries, which go afterwards.
    Cleanup();
    for (PatchCache& cache : m_Caches)
        cache.clear();
}

void DetailCameraRenderer::Erase(PatchCache& cache, PatchCache::iterator entry)
{
    entry->second.mesh.Free();
    cache.erase(entry);
}

// Tests the entries of every kind's cache. The predicate must not change the caches itself, as the
// loop already holds the next iterator.
template <class Predicate>
void DetailCameraRenderer::EraseIf(Predicate predicate)
{
    for (PatchCache& cache : m_Caches)
    {
        for (auto entry = cache.begin(); entry != cache.end();)
        {
            // Taken before the erase, which invalidates the current iterator.
            auto next = std::next(entry);
            if (predicate(entry->second))
                Erase(cache, entry);
            entry = next;
        }
    }
}

void DetailCameraRenderer::ClearCache()
{
    for (PatchCache& cache : m_Caches)
        while (!cache.empty())
            Erase(cache, cache.begin());
}

// Returns true when the caches were emptied. A key is x + y * count, so it names another patch
// once the count changes: key 21 is patch (5, 1) with 16 patches a side but (5, 2) with 8. Missing
// terrain data counts as version 0.
bool DetailCameraRenderer::DropCachesOfAnOldGrid()
{
    const TerrainData* data = m_TerrainData;
    const unsigned version = data != nullptr ? data->GetDetailDatabase().GetPatchGridVersion() : 0;
    if (version == m_PatchGridVersion)
        return false;
    ClearCache();
    m_PatchGridVersion = version;
    return true;
}

void DetailCameraRenderer::RemoveDirtyPatches()
{
    TerrainData* data = m_TerrainData;
    // Patches of an older grid may lie past the new one's end.
    if (data == nullptr || DropCachesOfAnOldGrid())
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    // Erased patches are built anew when a later Render reaches them.
    EraseIf([&details](const DetailPatchCacheEntry& entry) { return details.IsPatchDirty(entry.patchX, entry.patchY); });
}

void DetailCameraRenderer::Cleanup()
{
    for (OwnedObject<Material>& material : m_Materials)
        material.Free();
    for (PatchCache& cache : m_Caches)
    {
        for (auto& [key, entry] : cache)
        {
            entry.mesh.Free();
            // The entry stays in the cache, and the cleared flag makes GetOrCreatePatch build its
            // mesh again.
            entry.built = false;
        }
    }
}

// Density and lightmap index matter only when the mesh is built; a cached mesh keeps the values it
// was built with. The returned reference holds until the entry is erased.
DetailPatchCacheEntry& DetailCameraRenderer::GetOrCreatePatch(int x, int y, int lightmapIndex,
                                                             DetailRenderKind kind, float density)
{
    TerrainData* data = m_TerrainData;
    const int count = data != nullptr ? data->GetDetailDatabase().GetPatchCount() : 0;
    DetailPatchCacheEntry& entry = m_Caches[kind][x + y * count];
    if (!entry.built && data != nullptr)
    {
        entry.mesh.Reset(data->GetDetailDatabase().BuildMesh(x, y, m_TerrainSize, lightmapIndex, kind, density));
        // A patch without a mesh is marked as built too, so it is not tried again on every call.
        entry.empty = entry.mesh == nullptr;
        entry.patchX = x;
        entry.patchY = y;
        entry.built = true;
    }
    // Render erases entries whose stamp is older than the current call when it collects.
    entry.lastUsed = m_Frame;
    return entry;
}

// Decides, for each kind of one patch, whether it fits the budget and whether it is drawn. The
// terrain data must resolve, which Render checks first.
void DetailCameraRenderer::UpdateVisibility(int x, int y, const PatchRange& range, const Vector3f& local,
                                            float maxDistanceSqr, const Plane* planes, bool billboards,
                                            float density, bool collect, int& budget)
{
    TerrainData* data = m_TerrainData;
    const DetailDatabase& details = data->GetDetailDatabase();
    if (details.IsPatchEmpty(x, y))
        return;
    const int key = x + y * details.GetPatchCount();
    // Kind 0 is the billboard grass, skipped when its shader cannot run.
    for (int kind = billboards ? 0 : 1; kind < kRenderKinds; ++kind)
    {
        PatchCache& cache = m_Caches[kind];
        const auto cached = cache.find(key);
        const bool built = cached != cache.end() && cached->second.built;
        // A built mesh reports its own size, while an unbuilt one is counted beforehand, so a
        // patch over the budget is never built just to be thrown away.
        const int vertices = !built ? details.CountPatchVertices(x, y, DetailRenderKind(kind), density)
                             : cached->second.mesh != nullptr ? int(cached->second.mesh->GetVertexCount())
                                                              : 0;
        // With 1000 vertices left, a mesh of 1200 is dropped from the cache, but a later one of
        // 300 still fits and leaves 700.
        if (vertices > budget)
        {
            if (cached != cache.end())
                Erase(cache, cached);
            continue;
        }
        // Charged before the visibility test, because a cached mesh takes up memory even when it
        // is off screen.
        budget -= vertices;
        DetailPatchCacheEntry& entry = GetOrCreatePatch(x, y, m_LightmapIndex, DetailRenderKind(kind), density);
        // Without collect, patches beyond the view range are built and kept but not drawn.
        if (entry.mesh == nullptr || (!collect && !range.Contains(x, y)))
        {
            entry.visible = false;
            continue;
        }
        // The mesh's bounds and the local camera position are both relative to the terrain, so the
        // distance needs no shift; the frustum planes are in world space and need the moved box.
        const AABB& bounds = entry.mesh->GetBounds();
        const AABB world(bounds.GetCenter() + m_Position, bounds.GetExtent());
        entry.visible = SqrDistancePointAABB(local, bounds) <= maxDistanceSqr && AABBInsideFrustum(world, planes);
    }
}

void DetailCameraRenderer::FillPropertyBlock(DetailRenderKind kind, const Vector3f& local, float viewDistance,
                                             const Vector3f& right, const Vector3f& up)
{
    const DetailDatabase& details = static_cast<TerrainData*>(m_TerrainData)->GetDetailDatabase();
    const float maxDistanceSqr = viewDistance * viewDistance;
    RendererPropertyBlock& block = m_Properties[kind];
    // The blocks persist between calls, so the previous camera's values have to go first.
    block.Clear();
    block.AddFloats(Tintora::GetPropertyID("_maxDistanceSqr"), 1, 1, &maxDistanceSqr);
    // The fourth component is the inverse of the squared range: a view distance of 80 gives 1 /
    // 6400.
    AddVector(block, "_CameraPosition", local.x, local.y, local.z, 1.0f / maxDistanceSqr);
    // The vertex-lit meshes do not wave.
    const float amount = kind == kVertexLitMesh ? 0.0f : details.GetWavingGrassAmount() * 6.0f;
    AddVector(block, "_WaveAndDistance", m_WaveTime, details.GetWavingGrassSpeed() * 0.4f, amount, maxDistanceSqr);
    const ColorRGBAf& tint = details.GetWavingGrassTint();
    AddVector(block, "_WavingTint", tint.r, tint.g, tint.b, tint.a);
    AddVector(block, "_CameraRight", right.x, right.y, right.z, 0.0f);
    AddVector(block, "_CameraUp", up.x, up.y, up.z, 0.0f);
}

// With collect, only patches in range are visited and the other meshes are freed; without it, the
// whole grid is visited and cached as far as the budget allows.
void DetailCameraRenderer::Render(Camera& camera, float viewDistance, int layer, float density, bool collect)
{
    // A NaN density passes every comparison: it places nothing.
    density = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    if (IsGameRunning())
    {
        const TimeManager* time = GetTimeManagerPtr();
        // The waves advance only while the game runs: a frame of 0.02 seconds at strength 0.5 adds
        // 0.0005.
        m_WaveTime += (time != nullptr ? time->GetDeltaTime() : 0.0f) * details.GetWavingGrassStrength() * 0.05f;
    }
    // Counts Render calls, not the player's frames; GetOrCreatePatch stamps the entries it touches
    // with it.
    ++m_Frame;
    m_TerrainSize = data->GetHeightmap().GetSize();
    DropCachesOfAnOldGrid();
    const int count = details.GetPatchCount();
    if (count == 0)
        return;

    // Must come before the atlas is handed to the materials and before any patch is counted or
    // built, as it may change the prototypes.
    details.UpdateDetailPrototypesIfDirty();
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    for (Material* material : m_Materials)
    {
        if (material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, details.GetAtlas());
    }

    Transform* transform = camera.GetGameObject().QueryComponentExact<Transform>();
    if (transform == nullptr)
        return;
    const Vector3f local = transform->GetPosition() - m_Position;
    const float p = float(count);
    // With 16 patches over 1000 units, a camera at 400 gives floor(6.4 + 0.5) = 6. A view distance
    // of 80 covers 1.28 patches, rounded up to 2 plus 1 spare, so patches 3 to 9 are in range. A
    // camera off the terrain is clamped to the edge patches.
    const int centreX = PatchesOf(std::floor(local.x * p / m_TerrainSize.x + 0.5f), count);
    const int centreY = PatchesOf(std::floor(local.z * p / m_TerrainSize.z + 0.5f), count);
    const int radiusX = PatchesOf(std::ceil(p * viewDistance / m_TerrainSize.x), count) + 1;
    const int radiusY = PatchesOf(std::ceil(p * viewDistance / m_TerrainSize.z), count) + 1;
    const PatchRange range{std::clamp(centreX - radiusX, 0, count - 1), std::clamp(centreX + radiusX, 0, count - 1),
                           std::clamp(centreY - radiusY, 0, count - 1), std::clamp(centreY + radiusY, 0, count - 1)};

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const Material* billboard = m_Materials[kBillboardGrass];
    const bool billboards =
        billboard != nullptr && billboard->GetShader() != nullptr && billboard->GetShader()->IsSupported();
    const float maxDistanceSqr = viewDistance * viewDistance;
    const PatchRange all{0, count - 1, 0, count - 1};
    const PatchRange& visited = collect ? range : all;
    // Out of the range, a patch's meshes go before the budget is shared:
    // they would keep another budget's worth of vertices until the end.
    if (collect)
        EraseIf([&range](const DetailPatchCacheEntry& entry) { return !range.Contains(entry.patchX, entry.patchY); });
    // Nearest first, by the patch centre's distance across the ground.
    const float patchX = m_TerrainSize.x / p, patchZ = m_TerrainSize.z / p;
    // Cleared, not recreated, so the list's storage is reused from call to call.
    m_Visits.clear();
    for (int y = visited.firstY; y <= visited.lastY; ++y)
        for (int x = visited.firstX; x <= visited.lastX; ++x)
        {
            // The half step aims at the patch's centre: patch 6 of 62.5 units has its centre at
            // 406.25, which is 6.25 from a camera at 400.
            const float dx = (float(x) + 0.5f) * patchX - local.x, dz = (float(y) + 0.5f) * patchZ - local.z;
            // A NaN distance (a NaN camera) counts as the farthest, so the order stays a strict one.
            const float distanceSqr = dx * dx + dz * dz;
            m_Visits.push_back({std::isnan(distanceSqr) ? std::numeric_limits<float>::infinity() : distanceSqr, x, y});
        }
    // Equal distances keep the rows' order, as a stable sort would keep it,
    // without the buffer std::stable_sort takes from the heap on every call.
    std::sort(m_Visits.begin(), m_Visits.end(), [](const PatchVisit& a, const PatchVisit& b) {
        if (a.distanceSqr != b.distanceSqr)
            return a.distanceSqr < b.distanceSqr;
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // One budget serves all patches and kinds, so the nearest-first order leaves the shortage to
    // the farthest ones.
    int budget = kMaxDetailVertices;
    for (const PatchVisit& visit : m_Visits)
        UpdateVisibility(visit.x, visit.y, range, local, maxDistanceSqr, planes, billboards, density, collect, budget);

    // Patches that left the range go before the queue: queued, their
    // renderers would only hold a slot and hear their mesh's end.
    if (collect)
        EraseIf([this](const DetailPatchCacheEntry& entry) { return entry.lastUsed < m_Frame; });

    Vector3f right, up;
    CameraDirections(*transform, right, up);
    Matrix4x4f matrix;
    // The meshes are built relative to the terrain, so moving them to its position is all they
    // need.
    matrix.SetTranslate(m_Position);
    IntermediateRenderers& list = camera.GetIntermediateRenderers();
    for (int kind = 0; kind < kRenderKinds; ++kind)
    {
        // Filled before the loop below, which gives this block to every renderer of the kind.
        FillPropertyBlock(DetailRenderKind(kind), local, viewDistance, right, up);
        for (const auto& [key, entry] : m_Caches[kind])
        {
            if (!entry.visible || entry.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer = DrawMeshIntermediate(
                matrix, entry.mesh, PPtr<Material>(m_Materials[kind]), layer, false, true, 0, &list);
            if (renderer == nullptr)
                continue;
            renderer->SetPropertyBlock(m_Properties[kind]);
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }
}

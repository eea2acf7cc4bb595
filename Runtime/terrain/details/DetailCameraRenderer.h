#pragma once
// What one camera draws of a terrain's details: the patches near the camera,
// one mesh a patch and render kind built on first sight and cached, each
// tested against the view distance and the frustum by its bounds and queued
// as an intermediate renderer with the kind's material and the waving
// grass's values. The three materials and the patch meshes are its own, and
// the engine's end may destroy them before it. The meshes share one vertex
// budget, given to the patches nearest the camera first: a patch past it is
// neither built nor drawn.

#include "Runtime/camera/rendertextures/PoolAllocator.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/terrain/details/DetailDatabase.h"
#include "Runtime/terrain/details/DetailPrototype.h"

#include <functional>
#include <map>
#include <vector>

#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"

class Camera;
class TerrainData;

struct DetailPatchCacheEntry
{
    /// Null when the patch holds no object of the kind.
    OwnedObject<Mesh> mesh;
    bool visible = false;
    bool empty = false;
    bool built = false;
    int lastUsed = 0;
    int patchX = 0;
    int patchY = 0;
};

class DetailCameraRenderer
{
public:
    static constexpr int kRenderKinds = 3;
    /// The most vertices the cached meshes of one camera hold together.
    /// Twenty full patch meshes: a view distance of grass seldom covers more
    /// than a few dense patches, and a fine grid of full patches (a thousand
    /// patches of three kinds) would otherwise keep 150 million vertices,
    /// gigabytes; a million stays within tens of megabytes.
    static constexpr int kMaxDetailVertices = 20 * DetailDatabase::kMaxPatchMeshVertices;
    using PatchCache = std::map<int, DetailPatchCacheEntry, std::less<int>,
                                MemPoolAllocator<std::pair<const int, DetailPatchCacheEntry>>>;

    DetailCameraRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailCameraRenderer();
    DetailCameraRenderer(const DetailCameraRenderer&) = delete;
    DetailCameraRenderer& operator=(const DetailCameraRenderer&) = delete;

    /// One frame: the patches within viewDistance of the camera queued into
    /// its list. With collect, patches out of the range are destroyed at once;
    /// without, every patch is built on the first frame and kept.
    void Render(Camera& camera, float viewDistance, int layer, float density, bool collect);
    /// The kind's entry of the patch, built at the density when it is new.
    DetailPatchCacheEntry& GetOrCreatePatch(int x, int y, int lightmapIndex, DetailRenderKind kind, float density);
    /// Drops the meshes of the patches the database marks changed.
    void RemoveDirtyPatches();
    /// Drops every cached mesh.
    void ClearCache();
    /// Destroys the materials and the meshes; the entries stay, unbuilt.
    void Cleanup();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    const PatchCache& GetCache(DetailRenderKind kind) const { return m_Caches[kind]; }
    Material* GetMaterial(DetailRenderKind kind) const { return m_Materials[kind]; }
    float GetWaveTime() const { return m_WaveTime; }
    int GetFrame() const { return m_Frame; }
    /// The values the last Render gave every renderer of the kind.
    const RendererPropertyBlock& GetPropertyBlock(DetailRenderKind kind) const { return m_Properties[kind]; }

private:
    /// The patch columns and rows near the camera, clamped to the terrain.
    struct PatchRange
    {
        int firstX, lastX, firstY, lastY;
        bool Contains(int x, int y) const { return x >= firstX && x <= lastX && y >= firstY && y <= lastY; }
    };
    /// budget is what is left of kMaxDetailVertices this frame; a patch's
    /// meshes take from it, and one that does not fit goes.
    void UpdateVisibility(int x, int y, const PatchRange& range, const Vector3f& local, float maxDistanceSqr,
                          const Plane* planes, bool billboards, float density, bool collect, int& budget);
    void FillPropertyBlock(DetailRenderKind kind, const Vector3f& local, float viewDistance, const Vector3f& right,
                           const Vector3f& up);
    void Erase(PatchCache& cache, PatchCache::iterator entry);
    template <class Predicate>
    void EraseIf(Predicate predicate);
    /// Drops every cache when the database's patch grid was made anew since
    /// they were built (it tells its users nothing): their keys and patches
    /// name patches of the old grid. True when it dropped them.
    bool DropCachesOfAnOldGrid();

    /// A patch in the order of the frame's visits.
    struct PatchVisit
    {
        float distanceSqr;
        int x, y;
    };

    OwnedObject<Material> m_Materials[kRenderKinds];
    std::vector<PatchVisit> m_Visits;
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize{0.0f, 0.0f, 0.0f};
    int m_LightmapIndex;
    PatchCache m_Caches[kRenderKinds];
    Vector3f m_Position;
    int m_Frame = 0;
    float m_WaveTime = 0.0f;
    unsigned m_PatchGridVersion = 0;
    RendererPropertyBlock m_Properties[kRenderKinds];
};

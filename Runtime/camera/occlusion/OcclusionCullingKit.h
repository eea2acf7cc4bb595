#pragma once
// The seam to baked occlusion data. Without loaded data the kit is the null
// kit, which answers every query with "no data" so culling runs on the
// frustum alone; tests install a kit of their own.

#include "Runtime/core/math/Plane.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/core/math/Vector3f.h"

#include <cstddef>
#include <vector>

/// Baked data as the kit loaded them; only the kit knows what is inside.
struct OcclusionData;

enum OcclusionQueryResult
{
    kOcclusionQueryOk = 0,
    /// The query cannot run (no data, a buffer too small): cull without occlusion.
    kOcclusionQueryFailed = 5,
};

class OcclusionCullingKit
{
public:
    virtual ~OcclusionCullingKit() = default;
    /// Runs the camera's visibility query; on success visibleStatics holds the
    /// static objects (user indices) the camera may see.
    virtual int QueryCameraVisibility(const Plane* planes, int planeCount, const Vector3f& eye, int queryFlags,
                                      std::vector<int>& visibleStatics) = 0;
    /// The query's answer for a dynamic box; only valid after a successful query.
    virtual bool IsBoxVisible(const Vector3f& minimum, const Vector3f& maximum) = 0;
    /// Culling tells the kit how many of its statics stayed after the node tests.
    virtual void SetVisibleStaticCount(int count) = 0;

    // The scene settings' data. A kit that cannot read the bytes answers null,
    // and the scene is culled by the frustum alone.

    virtual OcclusionData* LoadData(const UInt8* /*bytes*/, size_t /*size*/) { return nullptr; }
    /// True for data of a format the kit reads no more.
    virtual bool IsDeprecatedData(const OcclusionData* /*data*/) { return false; }
    /// The bytes the data are written back as; the kit keeps them.
    virtual const UInt8* GetDataBytes(const OcclusionData* /*data*/, size_t& size)
    {
        size = 0;
        return nullptr;
    }
    virtual void FreeData(OcclusionData* /*data*/) {}

    // Linking the data to the renderer scene.

    /// The static objects; their nodes come first in the scene.
    virtual int GetObjectCount(const OcclusionData* /*data*/) { return 0; }
    /// Index into the scene settings' renderers; negative: no renderer.
    virtual int GetObjectUserIndex(const OcclusionData* /*data*/, int /*object*/) { return -1; }
    virtual int GetGateCount(const OcclusionData* /*data*/) { return 0; }
    /// Index into the scene settings' portals once the renderer count is subtracted.
    virtual int GetGateUserIndex(const OcclusionData* /*data*/, int /*gate*/) { return -1; }
    /// The query culling runs over the data, and its end.
    virtual void BeginQuery(const OcclusionData* /*data*/) {}
    virtual void EndQuery() {}
    /// One bit per gate, 1 = open; the buffer stays the caller's and lives until EndQuery.
    virtual void SetGateStates(const UInt8* /*bits*/) {}
};

/// The kit of no data.
class NullOcclusionCullingKit : public OcclusionCullingKit
{
public:
    int QueryCameraVisibility(const Plane*, int, const Vector3f&, int, std::vector<int>& visibleStatics) override
    {
        visibleStatics.clear();
        return kOcclusionQueryFailed;
    }
    bool IsBoxVisible(const Vector3f&, const Vector3f&) override { return true; }
    void SetVisibleStaticCount(int) override {}
};

/// The kit culling asks: the null kit unless one was installed.
OcclusionCullingKit& GetOcclusionCullingKit();
/// Null restores the null kit. The caller keeps ownership.
void SetOcclusionCullingKit(OcclusionCullingKit* kit);

#pragma once
// The seam to baked occlusion data. Without loaded data the kit is the null
// kit, which answers every query with "no data" so culling runs on the
// frustum alone; tests install a kit of their own.

#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"

#include <vector>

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

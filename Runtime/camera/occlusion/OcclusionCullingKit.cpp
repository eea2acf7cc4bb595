/*
 * Keeps one global kit pointer and falls back to a static null kit when it is null.
 */
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"

namespace
{
NullOcclusionCullingKit g_NullKit;
OcclusionCullingKit* g_Kit = nullptr;
} // namespace

OcclusionCullingKit& GetOcclusionCullingKit()
{
    return g_Kit != nullptr ? *g_Kit : g_NullKit;
}

void SetOcclusionCullingKit(OcclusionCullingKit* kit)
{
    g_Kit = kit;
}

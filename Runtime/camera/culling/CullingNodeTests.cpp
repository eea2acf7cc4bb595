/*
 * Reduces each node list to the indices of its visible nodes, either by frustum planes alone or
 * with the occlusion kit. Both passes first write candidate indices and then let
 * FilterVisibleByNodeTest compact them in place by layer, LOD and distance. The index vectors can
 * be longer than the result, so count marks the valid part. When the kit cannot answer, the
 * occlusion pass hands over to the frustum pass.
 */
#include "Runtime/camera/culling/CullingNodeTests.h"

#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/core/geometry/Intersection.h"

namespace
{
// Grows but never shrinks the vector, leaving room for a whole list so that the loops can write by
// index without checks.
void Reserve(VisibleIndices& visible, int nodeCount)
{
    visible.nodeCount = nodeCount;
    visible.count = 0;
    if (visible.indices.size() < static_cast<size_t>(nodeCount))
        visible.indices.resize(static_cast<size_t>(nodeCount));
}

// Node lists and LOD masks are only ever read inside their counts.
bool LodAllows(const RendererSceneNode& node, const SceneCullingParameters& params)
{
    // No level bits means the node is not bound to a group. A node with bits but no matching table
    // entry is hidden: with active mask 2, node mask 3 passes and node mask 1 does not.
    if (node.lodMask == 0)
        return true;
    if (params.lodMasks == nullptr || node.lodGroupIndex >= params.lodMaskCount)
        return false;
    return (params.lodMasks[node.lodGroupIndex] & node.lodMask) != 0;
}
} // namespace

bool IsNodeVisible(const RendererSceneNode& node, const AABB& bounds, const SceneCullingParameters& params)
{
    // Clamped before the shift: layer 40 is tested as layer 0.
    const int layer = ClampCullingLayer(node.layer);
    if (!(params.layerCullingMask & (1u << layer)) || node.renderer == nullptr || node.disabled)
        return false;
    if (!LodAllows(node, params))
        return false;
    const float distance = params.layerCullDistances[layer];
    if (params.layerCullMode == kLayerCullSpherical)
    {
        if (distance == 0.0f)
            return true;
        // Compares squares to avoid a root, and measures to the box's centre. At distance 10 a
        // centre exactly 10 away still passes (100 <= 100), while a large box centred further out
        // is dropped even if its near side is in range.
        return SqrMagnitude(params.eyePosition - bounds.GetCenter()) <= distance * distance;
    }
    if (params.layerCullMode == kLayerCullPlanar)
    {
        const Plane plane(params.cullPlaneNormal, distance);
        return AABBInsidePlanes(bounds, &plane, 1);
    }
    return true;
}

void FilterVisibleByNodeTest(VisibleIndices& visible, const CullingNodeListInput& list,
                             const SceneCullingParameters& params)
{
    int kept = 0;
    for (int i = 0; i < visible.count; ++i)
    {
        const int index = visible.indices[static_cast<size_t>(i)];
        // Static indices come from the occlusion kit, so one outside the list is dropped before it
        // is used to read.
        if (index < 0 || index >= list.count)
            continue;
        // Kept never runs ahead of i, so writing in place overwrites nothing unread. If 7 fails in
        // 4, 7, 9, the list becomes 4, 9 with count 2.
        if (IsNodeVisible(list.nodes[index], list.bounds[index], params))
            visible.indices[static_cast<size_t>(kept++)] = index;
    }
    visible.count = kept;
}

void CullNodeListsByFrustum(const SceneCullingParameters& params, CullingResults& results)
{
    for (int l = 0; l < kCullingNodeListCount; ++l)
    {
        const CullingNodeListInput& list = params.lists[l];
        VisibleIndices& visible = results.lists[l];
        Reserve(visible, list.count);
        for (int i = 0; i < list.count; ++i)
        {
            if (AABBInsidePlanes(list.bounds[i], params.cullingPlanes, params.cullingPlaneCount))
                visible.indices[static_cast<size_t>(visible.count++)] = i;
        }
        FilterVisibleByNodeTest(visible, list, params);
    }
}

void CullNodeListsWithOcclusion(SceneCullingParameters& params, CullingResults& results, OcclusionCullingKit& kit)
{
    std::vector<int>& statics = results.lists[kStaticRenderers].indices;
    const int answer = kit.QueryCameraVisibility(params.cullingPlanes, params.cullingPlaneCount, params.eyePosition,
                                                 2, statics);
    if (answer == kOcclusionQueryFailed)
    {
        // CullScene copies this flag back to the output, which is why the parameters are not const
        // here.
        params.useOcclusionCulling = false;
        params.useShadowOcclusion = false;
        CullNodeListsByFrustum(params, results);
        return;
    }
    VisibleIndices& staticList = results.lists[kStaticRenderers];
    staticList.nodeCount = params.lists[kStaticRenderers].count;
    // The kit fills the vector itself, so here its size is the number of candidates.
    staticList.count = static_cast<int>(statics.size());
    FilterVisibleByNodeTest(staticList, params.lists[kStaticRenderers], params);
    kit.SetVisibleStaticCount(staticList.count);

    // Starts after the static list, which the query has already settled. The box test alone picks
    // the candidates here, with no separate plane test.
    for (int l = kDynamicRenderers; l < kCullingNodeListCount; ++l)
    {
        const CullingNodeListInput& list = params.lists[l];
        VisibleIndices& visible = results.lists[l];
        Reserve(visible, list.count);
        for (int i = 0; i < list.count; ++i)
        {
            const AABB& box = list.bounds[i];
            if (kit.IsBoxVisible(box.GetMin(), box.GetMax()))
                visible.indices[static_cast<size_t>(visible.count++)] = i;
        }
        FilterVisibleByNodeTest(visible, list, params);
    }
}

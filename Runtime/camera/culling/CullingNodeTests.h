#pragma once
// Turns the node lists of a cull into lists of visible indices: the frustum
// pass, the per-node test (layer mask, pending removal, LOD masks, per-layer
// distances) and the occlusion pass.

#include "Runtime/camera/culling/CullingParameters.h"

class OcclusionCullingKit;

bool IsNodeVisible(const RendererSceneNode& node, const AABB& bounds, const SceneCullingParameters& params);
/// Keeps, in order, the visible list's indices whose node passes IsNodeVisible.
void FilterVisibleByNodeTest(VisibleIndices& visible, const CullingNodeListInput& list,
                             const SceneCullingParameters& params);
/// Every list: the nodes inside the planes, then the node test. Allocates
/// only when a list's index array must grow.
void CullNodeListsByFrustum(const SceneCullingParameters& params, CullingResults& results);
/// With occlusion: statics from the kit, dynamic boxes by its buffer. When the
/// kit cannot answer, params' occlusion flags are cleared and the frustum
/// pass runs instead.
void CullNodeListsWithOcclusion(SceneCullingParameters& params, CullingResults& results, OcclusionCullingKit& kit);

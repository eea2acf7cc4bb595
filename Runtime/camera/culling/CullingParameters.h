#pragma once
// What one cull of the renderer scene works from and what it gives back: the
// planes, layer mask and distances of a camera (or a light), the node lists,
// and one list of visible indices per node list.

#include "Runtime/camera/culling/RendererSceneNode.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"

#include <vector>

enum CullingNodeList
{
    kStaticRenderers = 0,
    kDynamicRenderers = 1,
    kSceneIntermediateRenderers = 2,
    kCameraIntermediateRenderers = 3,
    kTerrainRenderers = 4,
    kCullingNodeListCount = 5,
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

enum
{
    kMaxCullingPlanes = 10,
};

struct CullingNodeListInput
{
    const AABB* bounds = nullptr;
    const RendererSceneNode* nodes = nullptr;
    int count = 0;
};

struct SceneCullingParameters
{
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 6;
    UInt32 layerCullingMask = 0xFFFFFFFF;
    /// 0: no distance limit for the layer.
    float layerCullDistances[kCullingLayerCount] = {};
    int layerCullMode = kLayerCullNone;
    Vector3f cullPlaneNormal = Vector3f(0, 0, 0);
    Vector3f eyePosition = Vector3f(0, 0, 0);
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    /// One byte per LOD group: the group's active LOD level bits.
    const UInt8* lodMasks = nullptr;
    size_t lodMaskCount = 0;
    CullingNodeListInput lists[kCullingNodeListCount];
    bool useOcclusionCulling = false;
    bool useShadowOcclusion = false;
};

/// Visible item indices of one node list, filled in place.
struct VisibleIndices
{
    std::vector<int> indices;
    int count = 0;
    int nodeCount = 0;
};

struct CullingResults
{
    VisibleIndices lists[kCullingNodeListCount];
};

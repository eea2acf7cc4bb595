#pragma once
// A renderer's entry in the renderer scene, as culling reads it. The
// renderer itself lives in the module above and reaches the scene through
// RendererSceneClient.

#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/core/utilities/BaseTypes.h"

enum
{
    kCullingLayerCount = 32,
};

/// The layer culling uses for a node: a script may store any value, and a
/// layer outside 0..31 reads as layer 0 so that no shift by it is undefined.
inline int ClampCullingLayer(int layer)
{
    return layer >= 0 && layer < kCullingLayerCount ? layer : 0;
}

struct RendererSceneNode
{
    /// Null for an empty slot.
    RendererSceneClient* renderer = nullptr;
    int layer = 0;
    /// The object's index in the occlusion data, -1 for none.
    int occlusionIndex = -1;
    /// The node's LOD group, and its LOD level bits there (0: in no group).
    UInt32 lodGroupIndex = 0;
    UInt8 lodMask = 0;
    /// The game object wants "OnWillRenderObject".
    bool willRender = false;
    /// The world bounds are refreshed before the next cull.
    bool boundsDirty = false;
    /// Removed while the scene was locked: culled out until the removal is applied.
    bool disabled = false;
};

#pragma once
// A renderer's entry in the renderer scene, as culling reads it. The
// renderer itself lives in the module above; culling only asks whether the
// slot holds one.

#include "Runtime/core/utilities/BaseTypes.h"

class BaseRenderer;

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
    BaseRenderer* renderer = nullptr;
    int layer = 0;
    /// The node's LOD group, and its LOD level bits there (0: in no group).
    UInt32 lodGroupIndex = 0;
    UInt8 lodMask = 0;
    /// Pending removal from the scene.
    bool disabled = false;
};

#pragma once
// One drawn material slot of a visible renderer, with everything the loops'
// sorts compare copied in, so that a comparison touches only the entry and
// the material's and shader's instance IDs.

#include "Runtime/core/utilities/BaseTypes.h"

class Material;
class Shader;
struct VisibleRenderer;

enum
{
    /// Render queues up to this value are opaque, above it transparent.
    kLastOpaqueRenderQueue = 2500,
    kOpaqueRangeFirst = 0,
    kOpaqueRangeEnd = 2501,
    kTransparentRangeFirst = 2501,
    kTransparentRangeEnd = 5000,
};

struct RenderQueueEntry
{
    Material* material = nullptr;
    SInt16 renderQueue = 0;
    SInt16 subsetIndex = 0;
    /// -1: the loop chooses among the entry shader's subshaders; from 0: a
    /// fixed subshader of the replacement shader.
    SInt16 subShaderIndex = -1;
    UInt16 materialSlot = 0;
    UInt16 lightmapIndex = 255;
    SInt32 staticBatchIndex = 0;
    /// The distance key minus the renderer's sorting fudge: farther is smaller.
    float sortDistance = 0.0f;
    /// In front of the camera is positive.
    float viewDepth = 0.0f;
    const VisibleRenderer* visibleRenderer = nullptr;
    Shader* shader = nullptr;
    SInt16 sortingLayerValue = 0;
    SInt16 sortingOrder = 0;
};

#pragma once
// A directional light's shadows resolved per screen pixel: every receiver
// drawn once with its material's shadow collector pass into a screen-size
// texture (white: lit), which the lighting passes then read in screen space;
// soft shadows blur that texture with an 8-tap disc. Only devices that
// report shadow collection take this road. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"

#include <cstddef>
#include <cstdint>

class Camera;
class Light;
class RenderTexture;
struct RenderQueueEntry;

struct ShadowCollectorSortItem
{
    /// Bits 16-31 mesh, 14-15 transform kind, 0-13 depth.
    uint32_t key = 0;
    /// The material's shadow collector values.
    uint32_t materialKey = 0;
    int queueIndex = 0;
};

/// The receivers the loop draws shadows on.
struct ShadowReceivers
{
    const RenderQueueEntry* entries = nullptr;
    const int* positions = nullptr;
    size_t count = 0;
};

/// One item per receiver whose shader has a collector pass, into items
/// (room for receivers.count), sorted by material key, then key; the count.
size_t BuildShadowCollectorSortItems(Camera& camera, const ShadowReceivers& receivers, ShadowCollectorSortItem* items);

/// The collected texture (blurred for soft shadows with useScreenSpace);
/// shadowMap goes back to the pool.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const ShadowReceivers& receivers, RenderTexture* shadowMap,
                                         const Light& light, const Matrix4x4f shadowMatrices[4],
                                         const float splitDistances[5], const Vector3f splitCenters[4],
                                         const float splitRadiiSqr[4], bool useScreenSpace, bool dualLightmaps,
                                         bool clearDepth);

/// 1 up to 640 x 480 pixels, growing with the screen area up to 2.
float ShadowBlurAreaFactor(float screenWidth, float screenHeight);
/// A new temporary texture with collected blurred; collected goes back to
/// the pool. Without any blur shader the collected texture is returned as it is.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* collected, float farClip, float softness, float softnessFade);

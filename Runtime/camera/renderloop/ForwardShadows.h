#pragma once
// What the forward loop asks of the shadow code: whether shadows can be
// drawn at all, the receiver range test, a light's shadow map for a box of
// receivers, the receiver values and keywords a pass reads, and the maps'
// return to the temporary pool. The shadow code installs its functions; an
// empty entry means no shadows (no support, nothing in range, no map made).
// Main thread.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

#include <cstddef>

class RenderLoop;
class RenderTexture;
struct CullingOutput;
struct RenderQueueEntry;
struct VisibleLight;

/// What the loop hands the shadow code for one light's map.
struct ShadowMapRequest
{
    const VisibleLight* light = nullptr;
    /// Union of the receivers' world boxes.
    MinMaxAABB receiverBounds;
    bool dualLightmaps = false;
    /// The range's entries and the positions of those in shadow range, for
    /// shadows collected in screen space.
    const RenderQueueEntry* entries = nullptr;
    const int* receivers = nullptr;
    size_t receiverCount = 0;
};

/// A light's map and how its receivers read it.
struct ShadowMapResult
{
    /// Null: no shadows for the light.
    RenderTexture* shadowMap = nullptr;
    /// World space into the map.
    Matrix4x4f shadowMatrix = Matrix4x4f::identity;
    /// The map holds the light's shadows already resolved per screen pixel.
    bool screenSpace = false;
};

struct ForwardShadowHooks
{
    bool (*supportsShadows)() = nullptr;
    /// The camera's shadow distance reaches the box.
    bool (*isInShadowRange)(const CullingOutput& culling, const AABB& bounds) = nullptr;
    /// The light's shadow map over the receivers; no map when none is made.
    void (*renderLightShadowMap)(RenderLoop& loop, const ShadowMapRequest& request, ShadowMapResult& result) = nullptr;
    void (*setupShadowReceiverParams)(RenderLoop& loop, const VisibleLight& light, const ShadowMapResult& map,
                                      bool dualLightmaps) = nullptr;
    void (*setShadowKeywordsForLight)(const VisibleLight& light, bool screenSpace) = nullptr;
    void (*setNoShadowKeywords)() = nullptr;
    void (*releaseShadowMap)(RenderTexture* shadowMap) = nullptr;
};

/// Null puts back the empty table. Copied.
void SetForwardShadowHooks(const ForwardShadowHooks* hooks);
const ForwardShadowHooks& GetForwardShadowHooks();

/// An additional light whose shadows the forward loop draws.
struct ShadowedLightRecord
{
    const VisibleLight* light = nullptr;
    ShadowMapResult map;
    MinMaxAABB receiverBounds;
};

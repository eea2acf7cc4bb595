#pragma once
// What the forward loop asks of the shadow code: whether shadows can be
// drawn at all, the receiver range test, a light's shadow map for a box of
// receivers, the receiver values and keywords a pass reads, and the maps'
// return to the temporary pool. The shadow code installs its functions; an
// empty entry means no shadows (no support, nothing in range, no map made).
// Main thread.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

class RenderLoop;
class RenderTexture;
struct CullingOutput;
struct VisibleLight;

struct ForwardShadowHooks
{
    bool (*supportsShadows)() = nullptr;
    /// The camera's shadow distance reaches the box.
    bool (*isInShadowRange)(const CullingOutput& culling, const AABB& bounds) = nullptr;
    /// The light's shadow map over the receivers' box, with the matrix from
    /// world space into it; null when none is made.
    RenderTexture* (*renderLightShadowMap)(RenderLoop& loop, const VisibleLight& light, const MinMaxAABB& receivers,
                                           bool dualLightmaps, Matrix4x4f& outShadowMatrix) = nullptr;
    void (*setupShadowReceiverParams)(const VisibleLight& light, RenderTexture* shadowMap,
                                      const Matrix4x4f& shadowMatrix) = nullptr;
    void (*setShadowKeywordsForLight)(const VisibleLight& light, bool soft) = nullptr;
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
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f shadowMatrix = Matrix4x4f::identity;
    MinMaxAABB receiverBounds;
};

#pragma once
// The values receivers read of the light whose shadows they draw: the
// world-to-shadow matrices, the map as "_ShadowMapTexture", the fade, the
// sampling offsets and the cascades' splits. Set on the device's built-in
// values and the global property sheet right before the passes. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"

class Camera;
class Light;
class RenderTexture;

void SetupShadowReceiverParams(Camera& camera, const Light& light, RenderTexture* shadowMap,
                               const Matrix4x4f& worldToShadow, bool dualLightmaps);
/// "_ShadowOffsets0".."3": half a texel of the texture the receivers read
/// (the map, or the shadows collected on the screen) to each corner.
void SetShadowMapOffsets(const RenderTexture& shadows);

/// Matrices 1-3, split distances s0..s4 and the four split spheres (centre,
/// squared radius).
void SetCascadeReceiverParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                              const Vector3f splitCenters[4], const float splitRadiiSqr[4]);

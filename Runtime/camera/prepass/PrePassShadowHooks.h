#pragma once
// What the pre-pass loop asks of the shadow code: the camera's shadow fade
// values, a light's shadows for the receivers' box (its shadow map, or for a
// directional light the shadows collected on the screen), handed to the
// lighting material, and the keywords off again. The shadow code installs
// its functions; an empty entry means no shadows, and lights are drawn
// unshadowed. Main thread.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Vector4f.h"

class Camera;
class Material;
class RenderLoop;
class RenderTexture;
struct VisibleLight;

struct PrePassShadowHooks
{
    /// The fade of shadows and dual lightmaps towards the camera's shadow
    /// distance ("velto_LightmapFade"), and the fade's centre and type
    /// ("velto_ShadowFadeCenterAndType").
    void (*shadowFadeParams)(Camera& camera, Vector4f& fade, Vector4f& centreAndType) = nullptr;
    /// The light's shadows over the receivers, of that shadow type (1 hard,
    /// 2 soft), set on the lighting material as "_ShadowMapTexture" with the
    /// receiver values and keywords; the texture handed back to the pool by
    /// the loop, or null when none was made. Leaves the target unknown: the
    /// loop sets the light buffer again.
    RenderTexture* (*renderLightShadows)(RenderLoop& loop, const VisibleLight& light, int shadowType,
                                         const MinMaxAABB& receivers, Material& lightingMaterial) = nullptr;
    void (*setNoShadowKeywords)() = nullptr;
};

/// Null puts back the empty table. Copied.
void SetPrePassShadowHooks(const PrePassShadowHooks* hooks);
const PrePassShadowHooks& GetPrePassShadowHooks();

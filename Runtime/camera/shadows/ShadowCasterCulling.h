#pragma once
// Which renderers can throw a shadow into what a camera sees, for one light:
// the light's caster planes (the shadow frustum's planes that face the light
// and the planes through the frustum's silhouette edges), the scene's node
// lists culled by them and filtered per node, the casters gathered with
// their shadow caster passes, and each caster's cascades. Main thread.

#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/shadows/ShadowCullData.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/memory/dynamic_array.h"

class Light;
class Material;
class Shader;
struct ShadowCascadeInfo;

enum
{
    kMaxShadowCasterPlanes = 10,
};

struct ShadowCasterPart
{
    int subMeshIndex = 0;
    int subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

struct ShadowCaster
{
    const RendererSceneNode* node = nullptr;
    const AABB* worldAABB = nullptr;
    int partsStart = 0;
    int partsEnd = 0;
    /// Bit i: drawn into cascade i.
    UInt32 visibleCascades = 1;
};

using ShadowCasters = dynamic_array<ShadowCaster>;
using ShadowCasterParts = dynamic_array<ShadowCasterPart>;

struct ShadowCasterFilter
{
    const ShadowCullData* cullData = nullptr;
    bool excludeLightmapped = false;
    UInt32 layerMask = 0xFFFFFFFF;
};

/// The caster planes of a light against frustum planes (left, right,
/// bottom, top, near, far): for a directional light lightVector is its
/// direction, else its position. The edge corners come from clipToWorld,
/// pulled towards the eye by nearRatio and farRatio. skip (may be null)
/// leaves planes out. Returns the count (at most kMaxShadowCasterPlanes).
int ShadowCasterCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                           float nearRatio, float farRatio, bool directional, const Vector3f& lightVector,
                           Plane outPlanes[kMaxShadowCasterPlanes], const bool* skip);
/// The same for a light of that type and transform (light-to-world, no scale).
int SetupShadowCasterCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                float nearRatio, float farRatio, int lightType, const Matrix4x4f& lightToWorld,
                                Plane outPlanes[kMaxShadowCasterPlanes]);

/// The scene's node lists culled for the light's casters into out (sized
/// here).
void CullShadowCasters(const Light& light, const ShadowCullData& cullData, bool excludeLightmapped,
                       CullingResults& out);
bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const RendererSceneNode& node, const AABB& bounds);

/// The culled nodes' material slots whose shader has a shadow caster pass;
/// for a directional light, casterBounds grows by the casters inside the
/// camera's full frustum.
void GatherShadowCasters(const Light& light, const ShadowCullData& cullData, const CullingResults& visible,
                         MinMaxAABB& casterBounds, ShadowCasters& casters, ShadowCasterParts& parts);

/// Each caster's cascade bits: by the stable-fit spheres and, with several
/// cascades, by the cascades' caster planes.
void AssignCastersToCascades(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                             const Matrix4x4f& lightToWorld, const ShadowCullData& cullData);

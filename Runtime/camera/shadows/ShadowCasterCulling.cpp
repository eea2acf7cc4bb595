/*
 * Picks a light's shadow casters for the camera's view, and what to draw of each.
 * CullShadowCasters culls the scene's node lists with planes made from the camera's frustum and
 * the light, then thins the index lists in place. GatherShadowCasters reads those indices against
 * the same scene lists, without checking them again, and records casters as ranges in a shared
 * part array. AssignCastersToCascades comes last, as it needs both the casters and the fitted
 * cascades, and marks in a bit mask which cascades a caster may touch.
 */
#include "Runtime/camera/shadows/ShadowCasterCulling.h"

#include "Runtime/camera/culling/CullingNodeTests.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/camera/visiblelights/LightAccess.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/geometry/Sphere.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"

#include <cmath>

namespace
{
// Left, bottom, right, top: each side plane with its neighbour shares an edge.
const int kSideCycle[4] = {0, 2, 1, 3};
// Indexed like the frustum planes: left, right, bottom, top, near, far. The sum of three that meet
// is a clip-space corner: 0, 2 and 4 give (-1, -1, -1).
const Vector3f kClipNormals[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                  Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};

int CycleSuccessor(int plane)
{
    for (int i = 0; i < 4; ++i)
        if (kSideCycle[i] == plane)
            return kSideCycle[(i + 1) % 4];
    return plane;
}

struct EdgeContext
{
    const Matrix4x4f* clipToWorld;
    Vector3f eye;
    // These scale the eye's distance to the near and far corners, so one matrix serves for each
    // cascade's depth range.
    float nearRatio;
    float farRatio;
    bool directional;
    // The light's direction if directional, else its position.
    Vector3f lightVector;
    const Plane* frustum;
};

Vector3f EdgeCorner(const EdgeContext& context, const Vector3f& clip)
{
    const Vector4f p = *context.clipToWorld * Vector4f(clip.x, clip.y, clip.z, 1.0f);
    const Vector3f world = std::fabs(p.w) > 1e-7f ? Vector3f(p.x / p.w, p.y / p.w, p.z / p.w) : Vector3f(0, 0, 0);
    const float ratio = clip.z < 0.0f ? context.nearRatio : context.farRatio;
    // Moves the corner along its ray from the eye. With the near plane at 0.5 and a cascade
    // starting at 10, the ratio 20 puts the near corners at depth 10.
    return context.eye + (world - context.eye) * ratio;
}

// The plane through the frustum edge shared by planes a and b that holds
// the light (or runs along its direction), facing into the frustum.
bool MakeSilhouettePlane(const EdgeContext& context, int a, int b, int c, Plane& out)
{
    // Planes a and b fix the edge, c and its negation choose the two ends: left, bottom and far
    // give (-1, -1, 1) first, then the near end at (-1, -1, -1).
    const Vector3f p0 = EdgeCorner(context, kClipNormals[a] + kClipNormals[b] + kClipNormals[c]);
    const Vector3f p1 = EdgeCorner(context, kClipNormals[a] + kClipNormals[b] - kClipNormals[c]);
    Vector3f normal;
    if (context.directional)
    {
        const Vector3f edge = NormalizeSafe(p1 - p0);
        normal = Cross(edge, context.lightVector);
        // With unit vectors this is the sine of the angle between edge and light. Below 0.001 the
        // two are all but parallel and do not settle one plane, so none is made.
        const float length = Magnitude(normal);
        if (length < 0.001f)
            return false;
        normal = normal / length;
    }
    else
    {
        normal = NormalizeSafe(Cross(p1 - p0, context.lightVector - p0));
        if (SqrMagnitude(normal) == 0.0f)
            return false;
    }
    // Both frustum normals point inwards, so their sum tells which side to keep.
    if (Dot(normal, context.frustum[a].normal + context.frustum[b].normal) < 0.0f)
        normal = -normal;
    out = Plane(normal, -Dot(normal, p0));
    return true;
}

// Tests twice: the world box against the spot's frustum, then the object's own box against the
// same frustum taken into object space. The second test drops objects that passed only because a
// rotation made the world box larger than the object.
bool SpotFrustumHolds(const Light& light, const RendererSceneNode& node, const AABB& bounds)
{
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange());
    Matrix4x4f flip;
    // The light shines along its positive z, while the projection looks down negative z.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f spot = projection * flip * light.GetWorldToLocalMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(spot, planes);
    if (!AABBInsideFrustum(bounds, planes))
        return false;
    const RendererTransformInfo& info = node.renderer->GetSceneTransformInfo();
    ExtractProjectionPlanes(spot * info.worldMatrix, planes);
    return AABBInsideFrustum(info.localAABB, planes);
}

void FilterList(VisibleIndices& visible, const CullingNodeListInput& list, const Light& light,
                const ShadowCasterFilter& filter)
{
    // Survivors are written over the front of the same array; kept never passes i, so no unread
    // index is lost.
    int kept = 0;
    const int type = light.GetType();
    for (int i = 0; i < visible.count; ++i)
    {
        const int index = visible.indices[static_cast<size_t>(i)];
        if (index < 0 || index >= list.count)
            continue;
        const RendererSceneNode& node = list.nodes[index];
        const AABB& bounds = list.bounds[index];
        // Comes before the light's own tests because it also rejects a null renderer, which
        // SpotFrustumHolds uses without a check.
        if (!IsShadowCasterCandidate(filter, node, bounds))
            continue;
        if (type == kLightTypePoint &&
            !AABBOverlapsSphere(bounds, Sphere(light.GetWorldPosition(), light.GetRange())))
            continue;
        if (type == kLightTypeSpot && !SpotFrustumHolds(light, node, bounds))
            continue;
        visible.indices[static_cast<size_t>(kept++)] = index;
    }
    visible.count = kept;
}

// The replacement's subshader for the slot, else the material shader's own.
bool CasterShader(const ShadowCullData& cullData, Material& material, Shader*& shader, int& subShader)
{
    Shader* own = material.GetShader();
    if (cullData.replacementShader == nullptr)
    {
        shader = own;
        subShader = own != nullptr ? own->GetDefaultSubShaderIndex() : -1;
        return own != nullptr;
    }
    shader = cullData.replacementShader;
    if (!cullData.hasReplacementTag)
    {
        subShader = shader->GetDefaultSubShaderIndex();
        return true;
    }
    subShader = ChooseReplacementSubShader(shader, cullData.replacementTag, true, own);
    return subShader >= 0;
}
} // namespace

// Frustum normals point inwards. For a directional light a plane is kept if the light travels out
// through it, since nothing beyond it can shadow the inside; planes the light enters by are left
// out, and silhouette planes bound the volume along the edges where the two kinds meet. Light
// straight down keeps a floor plane (normal up, dot -1) and drops a ceiling (dot 1), so casters
// above stay. Returns the number of planes written; running out of room only makes the culling
// looser.
int ShadowCasterCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                           float nearRatio, float farRatio, bool directional, const Vector3f& lightVector,
                           Plane outPlanes[kMaxShadowCasterPlanes], const bool* skip)
{
    const bool noSkip[6] = {};
    if (skip == nullptr)
        skip = noSkip;
    Plane planes[6];
    bool facing[6], usable[6];
    int count = 0;
    for (int i = 0; i < 6; ++i)
    {
        // A skipped plane still gets its facing and usable flags, because the loops below pair it
        // with its neighbours.
        planes[i] = frustum[i];
        if (directional)
        {
            usable[i] = true;
            facing[i] = Dot(planes[i].normal, lightVector) < 0.0f;
            if (facing[i] && !skip[i] && count < kMaxShadowCasterPlanes)
                outPlanes[count++] = planes[i];
            continue;
        }
        // The light's signed distance from the plane, positive inside. Within 0.01 either way the
        // plane is not usable for silhouettes: the light lies almost in it, so a plane through the
        // light and one of its edges would nearly coincide with it.
        const float s = Dot(planes[i].normal, lightVector) + planes[i].distance;
        if (s <= -0.01f)
        {
            facing[i] = false;
            usable[i] = true;
        }
        else
        {
            facing[i] = true;
            usable[i] = s >= 0.01f;
            // A light just inside the plane: the plane moves through it.
            if (s < 0.0f)
                planes[i].distance -= s;
        }
        if (!skip[i] && count < kMaxShadowCasterPlanes)
            outPlanes[count++] = planes[i];
    }

    const EdgeContext context = {&clipToWorld, eye, nearRatio, farRatio, directional, lightVector, planes};
    for (int i = 0; i < 4 && count < kMaxShadowCasterPlanes; ++i)
    {
        const int a = kSideCycle[i];
        const int b = kSideCycle[(i + 1) % 4];
        // An edge belongs to the outline seen from the light only where the flags of its two
        // planes differ.
        if (skip[a] || facing[a] == facing[b] || !usable[a] || !usable[b])
            continue;
        Plane plane;
        if (MakeSilhouettePlane(context, a, b, 5, plane))
            outPlanes[count++] = plane;
    }
    for (int a = 4; a < 6; ++a)
    {
        if (skip[a])
            continue;
        for (int i = 0; i < 4 && count < kMaxShadowCasterPlanes; ++i)
        {
            const int b = kSideCycle[i];
            if (facing[a] == facing[b] || !usable[a] || !usable[b])
                continue;
            Plane plane;
            // Near and far each border all four sides; the side after b in the cycle and the one
            // opposite it mark the two ends of the shared edge.
            if (MakeSilhouettePlane(context, a, b, CycleSuccessor(b), plane))
                outPlanes[count++] = plane;
        }
    }
    return count;
}

int SetupShadowCasterCullPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& eye,
                                float nearRatio, float farRatio, int lightType, const Matrix4x4f& lightToWorld,
                                Plane outPlanes[kMaxShadowCasterPlanes])
{
    const bool directional = lightType == kLightTypeDirectional;
    const Vector3f lightVector = directional ? lightToWorld.GetAxisZ() : lightToWorld.GetPosition();
    return ShadowCasterCullPlanes(frustum, clipToWorld, eye, nearRatio, farRatio, directional, lightVector, outPlanes,
                                  nullptr);
}

void CullShadowCasters(const Light& light, const ShadowCullData& cullData, bool excludeLightmapped,
                       CullingResults& out)
{
    if (cullData.sceneCullParameters == nullptr)
        return;
    const Matrix4x4f lightToWorld = LightLocalToWorldNoScale(light);
    // A copy, because the plane count and normal are set for this light alone.
    SceneCullingParameters parameters = *cullData.sceneCullParameters;
    parameters.cullingPlaneCount =
        SetupShadowCasterCullPlanes(cullData.shadowCullPlanes, cullData.cullingClipToWorld, cullData.eyePosition, 1.0f,
                                    cullData.farPlaneScale, light.GetType(), lightToWorld, parameters.cullingPlanes);
    if (light.GetType() == kLightTypeDirectional)
        parameters.cullPlaneNormal = -lightToWorld.GetAxisZ();
    // The baked occlusion data answers for the camera's view only; casters
    // behind occluders still throw shadows into it.
    CullNodeListsByFrustum(parameters, out);

    ShadowCasterFilter filter;
    filter.cullData = &cullData;
    filter.excludeLightmapped = excludeLightmapped;
    filter.layerMask = light.GetCullingMask() & parameters.layerCullingMask;
    for (int l = 0; l < kCullingNodeListCount; ++l)
        FilterList(out.lists[l], parameters.lists[l], light, filter);
}

bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const RendererSceneNode& node, const AABB& bounds)
{
    const RendererSceneClient* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetRenderCastShadows())
        return false;
    // 255 is the one index let through when lightmapped renderers are excluded.
    if (filter.excludeLightmapped && renderer->GetRenderLightmapIndex() != 255)
        return false;
    // Clamped first, as the layer serves both as a shift count and as an array index.
    const int layer = ClampCullingLayer(node.layer);
    if ((filter.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *filter.cullData;
    const float distance = data.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    // Measures to the centre of the box, so a large object drops out all at once; the plane test
    // below takes the box itself.
    if (data.layerCullSpherical)
        return SqrMagnitude(data.eyePosition - bounds.GetCenter()) <= distance * distance;
    // Faces the same way as the camera's far plane, but stands at the layer's own distance.
    const Plane plane(data.cameraCullPlanes[5].normal, distance + data.planeBaseDistance);
    return AABBInsidePlanes(bounds, &plane, 1);
}

void GatherShadowCasters(const Light& light, const ShadowCullData& cullData, const CullingResults& visible,
                         MinMaxAABB& casterBounds, ShadowCasters& casters, ShadowCasterParts& parts)
{
    if (cullData.sceneCullParameters == nullptr)
        return;
    const bool directional = light.GetType() == kLightTypeDirectional;
    for (int l = 0; l < kCullingNodeListCount; ++l)
    {
        const CullingNodeListInput& list = cullData.sceneCullParameters->lists[l];
        const VisibleIndices& indices = visible.lists[l];
        for (int i = 0; i < indices.count; ++i)
        {
            const int index = indices.indices[static_cast<size_t>(i)];
            // Relies on CullShadowCasters having removed indices out of range and nodes without a
            // renderer.
            const RendererSceneNode& node = list.nodes[index];
            RendererSceneClient& renderer = *node.renderer;
            // The parts of one caster are contiguous: with 5 parts stored and two of three slots
            // passing, the caster gets the range 5 to 7, end excluded. If no slot passes, no
            // caster is stored.
            const int first = static_cast<int>(parts.size());
            for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
            {
                Material* material = renderer.GetRenderMaterial(slot);
                if (material == nullptr)
                    continue;
                Shader* shader = nullptr;
                int subShader = -1;
                if (!CasterShader(cullData, *material, shader, subShader) || subShader < 0)
                    continue;
                if (shader->GetShadowCasterPassToUse(subShader) == nullptr)
                    continue;
                ShadowCasterPart part;
                part.subMeshIndex = renderer.GetSubsetIndex(slot);
                part.subShaderIndex = subShader;
                part.shader = shader;
                part.material = material;
                parts.push_back(part);
            }
            if (static_cast<int>(parts.size()) == first)
                continue;
            ShadowCaster caster;
            // Node and box are pointers into the scene's lists, which must stay in place as long
            // as the casters are used.
            caster.node = &node;
            caster.worldAABB = &list.bounds[index];
            caster.partsStart = first;
            caster.partsEnd = static_cast<int>(parts.size());
            casters.push_back(caster);
            if (directional && AABBInsideFrustum(*caster.worldAABB, cullData.cameraCullPlanes))
                casterBounds.Encapsulate(MinMaxAABB(*caster.worldAABB));
        }
    }
}

void AssignCastersToCascades(ShadowCasters& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                             const Matrix4x4f& lightToWorld, const ShadowCullData& cullData)
{
    const bool stable = QualityShadowProjection() == 1;
    // With a single close-fit cascade there is nothing to choose between, so visibleCascades is
    // left as it was.
    if (!stable && cascadeCount == 1)
        return;
    const Vector3f right = lightToWorld.GetAxisX();
    const Vector3f up = lightToWorld.GetAxisY();
    const Vector3f forward = lightToWorld.GetAxisZ();

    struct CascadeCull
    {
        float x = 0, y = 0, radius = 0;
        Plane planes[kMaxShadowCasterPlanes];
        int planeCount = 0;
    } culls[kMaxShadowCascades];

    for (int c = 0; c < cascadeCount; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        // A disabled cascade gets no cull data and the loops below pass over it, so its bit stays
        // set in each caster.
        if (!cascade.enabled)
            continue;
        if (stable)
        {
            culls[c].x = Dot(cascade.outerSphereCenter, right);
            culls[c].y = Dot(cascade.outerSphereCenter, up);
            culls[c].radius = cascade.outerSphereRadius;
        }
        if (cascadeCount != 1)
        {
            Plane planes[6];
            std::copy(cullData.shadowCullPlanes, cullData.shadowCullPlanes + 6, planes);
            const Vector3f& v = cullData.viewDirection;
            // Near and far give way to the cascade's own depth range, measured along the view
            // direction.
            planes[4] = Plane(v, -cullData.planeBaseDistance - cascade.minViewDistance);
            planes[5] = Plane(-v, cullData.planeBaseDistance + cascade.maxViewDistance);
            // CullShadowCasters has already tested the sides, and the outer ends of the first and
            // last cascade need no plane against a neighbour. The sides still serve as partners
            // for the near and far silhouettes.
            const bool skip[6] = {true, true, true, true, c == 0, c == cascadeCount - 1};
            const float projectionNear = cullData.projectionNear > 0.0f ? cullData.projectionNear : 1.0f;
            const float projectionFar = cullData.projectionFar > 0.0f ? cullData.projectionFar : 1.0f;
            culls[c].planeCount = ShadowCasterCullPlanes(
                planes, cullData.cullingClipToWorld, cullData.eyePosition, cascade.minViewDistance / projectionNear,
                cascade.maxViewDistance / projectionFar, true, forward, culls[c].planes, skip);
        }
    }

    const UInt32 all = (1u << cascadeCount) - 1u;
    for (ShadowCaster& caster : casters)
    {
        caster.visibleCascades = all;
        const AABB& bounds = *caster.worldAABB;
        if (stable)
        {
            const float x = Dot(bounds.GetCenter(), right);
            const float y = Dot(bounds.GetCenter(), up);
            const float radius = Magnitude(bounds.GetExtent());
            for (int c = 0; c < cascadeCount; ++c)
            {
                if (!cascades[c].enabled)
                    continue;
                // Compares circles across the light and ignores the depth along it, since a caster
                // can shadow what lies behind it at any distance. Radii 10 and 2 reach 12: offsets
                // of 9 and 9 give 162, more than 144, so the bit is cleared.
                const float reach = culls[c].radius + radius;
                const float dx = x - culls[c].x, dy = y - culls[c].y;
                if (dx * dx + dy * dy > reach * reach)
                    caster.visibleCascades &= ~(1u << c);
            }
        }
        if (cascadeCount >= 2)
        {
            for (int c = 0; c < cascadeCount; ++c)
            {
                if (!cascades[c].enabled || (caster.visibleCascades & (1u << c)) == 0)
                    continue;
                if (!AABBInsidePlanes(bounds, culls[c].planes, culls[c].planeCount))
                    caster.visibleCascades &= ~(1u << c);
            }
        }
    }
}

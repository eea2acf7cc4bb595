/*
 * Turns the scene's lights into one ordered list for a camera, then picks from it the lights of
 * each renderer and the lights that cast shadows. CullLights fetches the candidates, and
 * CullLightList arranges them in runs: directional, on-screen spot, on-screen point, off-screen
 * spot, off-screen point. Later steps tell a light's kind from its position alone, so the runs and
 * their counts must agree. CullLightsForOutput drives this for one view, and the index arrays it
 * stores refer to places in that list, which must not be reordered afterwards.
 */
#include "Runtime/camera/visiblelights/LightCulling.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/visiblelights/LightAccess.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/memory/ReserveWithRoom.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/geometry/PolygonClipping.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Smallest width and height, as fractions of the view, that keep a light. On a target 1920 pixels
// wide this is about 0.02 of a pixel.
constexpr float kMinScreenRectSize = 1e-5f;
// Point light volumes are tested as spheres grown to cover their cube's corners.
constexpr float kPointDepthMargin = 1.27f;

// A spot or point light that passed the first rejection, with the bounding sphere that the plane
// and occlusion tests use.
struct Candidate
{
    Light* light;
    Sphere sphere;
    // 1 for a light in view, falling towards 0 as a near miss gets further outside the planes.
    float fade;
};

// Temporary storage for one call, reserved for every listed light.
template <typename T>
class CallArray : public dynamic_array<T>
{
public:
    // The capacity must cover every later push_back, which is why callers pass the length of the
    // list they are filtering.
    explicit CallArray(int capacity) : dynamic_array<T>(kMemTempAlloc) { this->reserve(static_cast<size_t>(capacity)); }
    T& operator[](int i) { return dynamic_array<T>::operator[](static_cast<size_t>(i)); }
    int size() const { return static_cast<int>(dynamic_array<T>::size()); }
    // Elements gained by growing would be uninitialized; the one use here only shrinks.
    void resize(int size) { dynamic_array<T>::resize_uninitialized(static_cast<size_t>(size)); }
};

// Signed distance from the eye along the view direction, negative behind the camera. It is in
// world units only while view.forward has unit length.
float Depth(const LightCullingView& view, const Vector3f& point)
{
    return Dot(view.forward, point) - Dot(view.forward, view.position);
}

// Sets only what both fill functions share. Visibility, bounds, rectangle and fade are left to the
// caller, since they depend on the kind of light.
void InitCommonFields(VisibleLight& visible, Light& light)
{
    visible.light = &light;
    visible.shadowLightEntry = nullptr;
    visible.lightmappingMode = LightLightmappingMode(light);
    visible.cullingMask = light.GetCullingMask();
    visible.hasCookie = LightHasCookie(light);
    visible.renderMode = light.GetRenderMode();
    visible.type = light.GetType();
}

// Ranks directional lights for the role of main light; 0 means the light cannot take it.
float MainLightScore(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderNotImportant || light.GetType() == kLightTypeArea ||
        LightIsBakedOnly(light))
        return 0.0f;
    // Shadows outweigh brightness: a white light of intensity 0.1 with shadows scores 1.6 and
    // beats a white one of intensity 1.5 without.
    return LightBrightness(light) * (LightHasShadows(light) ? 16.0f : 1.0f);
}

// Cheap rejections that need no geometry, made before a bounding sphere is computed. A light that
// shares no layer with the camera's mask goes here too.
bool LightIsCulledOutright(const Light& light, UInt32 cameraMask)
{
    return light.GetType() == kLightTypeArea || LightIsBakedOnly(light) || (cameraMask & light.GetCullingMask()) == 0 ||
           light.GetIntensity() < 0.01f || !light.IsValidToRender();
}

// The in-view lights of one type: on screen, dropped for a sliver of a
// rectangle, or handed to the near misses (no rectangle at all) or to
// demoted (a rectangle, but nothing to draw in it).
void AppendSpotAndPointLights(int type, CallArray<Candidate>& inView, CallArray<Candidate>& nearMisses,
                              const LightCullingView& view, VisibleLightList& lights, int& onScreenCount,
                              std::vector<VisibleLight>& demoted)
{
    for (int i = 0; i < inView.size(); ++i)
    {
        Candidate& candidate = inView[i];
        // The same array is walked once per type, which keeps each type in one unbroken run of the
        // output.
        if (candidate.light->GetType() != type)
            continue;
        Rectf rect;
        if (!CalculateLightScreenRect(*candidate.light, LightLocalToWorldNoScale(*candidate.light), view, rect))
        {
            // The light passed the plane test, so it keeps full fade even though it joins the near
            // misses.
            nearMisses.push_back({candidate.light, candidate.sphere, 1.0f});
            continue;
        }
        // Written as a negated comparison so that a NaN width or height is rejected as well. Such
        // a light is dropped entirely and does not join the off-screen runs.
        if (!(rect.width > kMinScreenRectSize && rect.height > kMinScreenRectSize))
            continue;
        FillVisibleLight(lights, *candidate.light, candidate.sphere, rect, true, 1.0f, view);
        // The fill may find the light has nothing to draw on screen after all
        // (beyond the far plane, or baked with no shadow to show): it then
        // belongs with the off-screen lights, so the runs stay what the
        // counts say.
        if (lights.lights.back().onScreen)
        {
            ++onScreenCount;
        }
        else
        {
            demoted.push_back(lights.lights.back());
            lights.lights.pop_back();
        }
    }
}

void AppendOffScreenLights(int type, CallArray<Candidate>& nearMisses, std::vector<VisibleLight>& demoted,
                           const LightCullingView& view, VisibleLightList& lights, int& offScreenCount)
{
    for (const VisibleLight& visible : demoted)
    {
        // Both on-screen passes put their lights in the same demoted array, so each off-screen
        // pass has to pick out its own type.
        if (visible.type != type)
            continue;
        lights.lights.push_back(visible);
        ++offScreenCount;
    }
    for (int i = 0; i < nearMisses.size(); ++i)
    {
        Candidate& candidate = nearMisses[i];
        if (candidate.light->GetType() != type)
            continue;
        // The empty rectangle goes with onScreen being false; the candidate's own fade is what
        // softens a light just outside the view.
        FillVisibleLight(lights, *candidate.light, candidate.sphere, Rectf(0.0f, 0.0f, 0.0f, 0.0f), false,
                         candidate.fade, view);
        ++offScreenCount;
    }
}
} // namespace

// Writes the apex to outPoints[0] and the four base corners to 1 to 4, in order around the base.
// The pyramid encloses the light's cone, whose axis is the local +z direction.
void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float spotCotangent, Vector3f outPoints[5])
{
    // The range cancels out, leaving the tangent of the half angle. For a range of 10 and a
    // cotangent of 1.732 (30 degrees), t is 0.577 and side is 5.77.
    const float t = range / (range * spotCotangent);
    const float side = range * t;
    outPoints[0] = lightToWorld.GetPosition();
    outPoints[1] = lightToWorld.MultiplyPoint3(Vector3f(-side, -side, range));
    outPoints[2] = lightToWorld.MultiplyPoint3(Vector3f(side, -side, range));
    outPoints[3] = lightToWorld.MultiplyPoint3(Vector3f(side, side, range));
    outPoints[4] = lightToWorld.MultiplyPoint3(Vector3f(-side, side, range));
}

// Builds the light's volume as polygons, clips them at the near plane and takes the bounds of
// their projection. A point light becomes a cube aligned to the world axes, so its rotation plays
// no part.
bool CalculateLightVolumeScreenRect(int type, float range, float spotCotangent, const Matrix4x4f& lightToWorld,
                                    const LightCullingView& view, Rectf& outRect)
{
    // Sized for the cube, six faces of four corners; the spot pyramid needs only 4 + 4 * 3 = 16.
    Vector3f vertices[24];
    std::uint8_t counts[6];
    int polygonCount = 0;
    if (type == kLightPoint)
    {
        const Vector3f c = lightToWorld.GetPosition();
        const float r = range;
        const Vector3f corner[8] = {
            c + Vector3f(-r, -r, -r), c + Vector3f(r, -r, -r), c + Vector3f(r, r, -r), c + Vector3f(-r, r, -r),
            c + Vector3f(-r, -r, r),  c + Vector3f(r, -r, r),  c + Vector3f(r, r, r),  c + Vector3f(-r, r, r),
        };
        // Each row goes around the edge of its face. An order that crossed the face would give the
        // clipper a self-intersecting polygon.
        static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1},
                                         {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
        for (int face = 0; face < 6; ++face)
        {
            for (int k = 0; k < 4; ++k)
                vertices[face * 4 + k] = corner[kFaces[face][k]];
            counts[face] = 4;
        }
        polygonCount = 6;
    }
    else
    {
        Vector3f p[5];
        GetSpotLightPyramid(lightToWorld, range, spotCotangent, p);
        int v = 0;
        for (int k = 1; k <= 4; ++k)
            vertices[v++] = p[k];
        counts[0] = 4;
        for (int k = 0; k < 4; ++k)
        {
            vertices[v++] = p[0];
            vertices[v++] = p[1 + k];
            // The modulo closes the ring: for k = 3 the side joins corner 4 back to corner 1.
            vertices[v++] = p[1 + (k + 1) % 4];
            counts[1 + k] = 3;
        }
        polygonCount = 5;
    }

    Plane nearPlane;
    nearPlane.SetNormalAndPosition(view.forward, view.position + view.forward * view.nearClip);
    // A little past the near plane: what lies on it must not project to infinity.
    nearPlane.distance -= 1e-4f * std::fabs(nearPlane.distance);

    MinMaxAABB bounds;
    ProjectedBoundsOfClippedPolygons(vertices, counts, polygonCount, nearPlane, view.worldToClip, bounds);
    // Maps clip coordinates from -1..1 to 0..1. Bounds of -0.5 to 0.5 in x give a left edge of
    // 0.25 and a width of 0.5.
    outRect = Rectf((bounds.min.x + 1.0f) * 0.5f, (bounds.min.y + 1.0f) * 0.5f, (bounds.max.x - bounds.min.x) * 0.5f,
                    (bounds.max.y - bounds.min.y) * 0.5f);
    // False only when the bounds have no extent in both directions. A rectangle flat in just one
    // still returns true, and the caller's size limit decides about it.
    return !(bounds.max.x <= bounds.min.x && bounds.max.y <= bounds.min.y);
}

bool CalculateLightScreenRect(const Light& light, const Matrix4x4f& lightToWorld, const LightCullingView& view,
                              Rectf& outRect)
{
    return CalculateLightVolumeScreenRect(light.GetType(), light.GetRange(), light.GetCotanHalfSpotAngle(),
                                          lightToWorld, view, outRect);
}

// A directional light has no position to test, so it is on screen, unfaded and open to shadows for
// every view.
void FillVisibleDirectionalLight(VisibleLightList& lights, Light& light)
{
    VisibleLight& visible = lights.lights.emplace_back();
    InitCommonFields(visible, light);
    visible.shadowsVisible = true;
    visible.onScreen = true;
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinite extents stand for a light that reaches everywhere.
    visible.worldBounds = AABB(Vector3f::zero, Vector3f(infinity, infinity, infinity));
    visible.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    visible.offScreen = false;
    visible.fade = 1.0f;
}

// Appends one spot or point light. The onScreen argument is only a starting value: the checks
// below can clear it, so callers must read the stored entry afterwards.
void FillVisibleLight(VisibleLightList& lights, Light& light, const Sphere& sphere, const Rectf& rect, bool onScreen,
                      float fade, const LightCullingView& view)
{
    VisibleLight& visible = lights.lights.emplace_back();
    InitCommonFields(visible, light);
    visible.onScreen = onScreen;
    visible.offScreen = !onScreen;
    visible.fade = fade;
    visible.screenRect = rect;

    // Both limits are drawn slightly inwards, so a volume that just touches a clip plane counts as
    // crossing it. A near clip of 0.3 becomes 0.3003 and a far clip of 1000 becomes 999.
    const float nearLimit = view.nearClip * 1.001f;
    const float farLimit = view.farClip * 0.999f;
    const float radius = sphere.radius;
    const float centerDepth = Depth(view, sphere.center);
    float minDepth;
    if (visible.type == kLightPoint)
    {
        visible.worldBounds = AABB(sphere.center, Vector3f(radius, radius, radius));
        // With a radius of 10, a centre depth of 12 and a near clip of 0.3, the grown sphere
        // starts at -0.7 and crosses the near plane, though the plain one starts at 2.
        visible.intersectsNear = centerDepth - kPointDepthMargin * radius <= nearLimit;
        visible.intersectsFar = centerDepth + kPointDepthMargin * radius >= farLimit;
        // The plain radius is used here; the margin serves only the two plane flags.
        minDepth = centerDepth - radius;
    }
    else
    {
        Vector3f points[5];
        GetSpotLightPyramid(LightLocalToWorldNoScale(light), light.GetRange(), light.GetCotanHalfSpotAngle(), points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& p : points)
        {
            const float d = Depth(view, p);
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
            box.Encapsulate(p);
        }
        // Pyramid and sphere both enclose the cone, so the larger of their two nearest depths is
        // the tighter bound.
        minDepth = std::max(smallest, centerDepth - radius);
        visible.intersectsNear = minDepth <= nearLimit;
        visible.intersectsFar = largest >= farLimit;
        // Taking the light off screen here makes AppendSpotAndPointLights move it from the
        // on-screen run to the demoted lights.
        if (minDepth > view.farClip)
        {
            visible.onScreen = false;
            visible.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        }
        visible.worldBounds = AABB(box.GetCenter(), (box.max - box.min) * 0.5f);
    }

    // Even the nearest part of the light lies at or beyond the distance where shadows end.
    if (minDepth >= view.shadowDistance)
    {
        visible.shadowsVisible = false;
    }
    else
    {
        // Needed for lights around the eye: with a shadow distance of 0 and a minDepth of -5 the
        // test above does not reject the light, but no shadow can show in front of the near plane.
        const bool inShadowRange = view.shadowDistance > view.nearClip;
        visible.shadowsVisible = inShadowRange;
        if (inShadowRange && view.useShadowFadeSphere)
        {
            // The spheres overlap when their centres are no further apart than the sum of the
            // radii; comparing squares avoids a root. The optional callback can still refuse the
            // light afterwards.
            const float reach = radius + view.shadowFadeSphereRadius;
            visible.shadowsVisible =
                SqrMagnitude(sphere.center - view.shadowFadeSphereCenter) <= reach * reach &&
                (view.isInShadowRange == nullptr || view.isInShadowRange(view.shadowRangeContext, visible.worldBounds));
        }
    }

    // An auto-lightmapped light whose shadows cannot show is all in the lightmaps.
    if (visible.lightmappingMode == kLightmappingAuto && !visible.shadowsVisible)
    {
        visible.onScreen = false;
        visible.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Filters the candidates, then writes the runs in the order that the counts describe. The result
// replaces whatever the list held.
void CullLightList(Light* const* candidates, int candidateCount, const SceneCullingParameters& parameters,
                   const LightCullingView& view, OcclusionCullingKit* kit, VisibleLightList& lights)
{
    // The counts below are raised one by one and hasMainLight is set only when a main light is
    // found, so both depend on starting from a cleared list.
    lights.Clear();
    CallArray<Light*> directional(candidateCount);
    CallArray<Candidate> spheres(candidateCount);
    for (int i = 0; i < candidateCount; ++i)
    {
        Light& light = *candidates[i];
        if (LightIsCulledOutright(light, view.cullingMask))
            continue;
        const int type = light.GetType();
        if (type == kLightDirectional)
        {
            directional.push_back(&light);
        }
        else if (type == kLightSpot || type == kLightPoint)
        {
            // For a spot the sphere around the apex must reach the rim of the cone's base. A range
            // of 10 and a half angle of 30 degrees give 10 / 0.866 = 11.55.
            float radius = light.GetRange();
            if (type == kLightSpot)
                radius *= light.GetInvCosHalfSpotAngle();
            spheres.push_back({&light, Sphere(light.GetWorldPosition(), radius), 1.0f});
        }
        else
        {
            ErrorStringObject("Unsupported light type", light.GetInstanceID());
        }
    }

    // In view, or a near miss fading out across one radius outside the planes.
    CallArray<Candidate> inView(spheres.size());
    // In-view lights without a screen rectangle join these later: each
    // candidate lands in one of the two lists at most.
    CallArray<Candidate> nearMisses(spheres.size());
    for (int i = 0; i < spheres.size(); ++i)
    {
        const Candidate& candidate = spheres[i];
        const float outside =
            DistanceBehindPlanes(candidate.sphere.center, parameters.cullingPlanes, parameters.cullingPlaneCount);
        const float radius = candidate.sphere.radius;
        // With a radius of 10, a centre 9 outside is in view, one 10 outside is a near miss with
        // fade 1, one 15 outside has fade 0.5, and one 20 outside is dropped.
        if (radius > outside)
            inView.push_back(candidate);
        else if (outside < 2.0f * radius)
            nearMisses.push_back({candidate.light, candidate.sphere, 1.0f - (outside - radius) / radius});
    }

    if (parameters.useOcclusionCulling && kit != nullptr)
    {
        // Compacts in place: kept never passes i, so no entry is overwritten before it has been
        // tested. Near misses skip the occlusion test.
        int kept = 0;
        for (int i = 0; i < inView.size(); ++i)
        {
            const Sphere& sphere = inView[i].sphere;
            const Vector3f extent(sphere.radius, sphere.radius, sphere.radius);
            if (kit->IsBoxVisible(sphere.center - extent, sphere.center + extent))
                inView[kept++] = inView[i];
        }
        inView.resize(kept);
    }

    // An upper bound for the whole list, since a candidate that changes group later still takes
    // only one place.
    lights.lights.reserve(static_cast<size_t>(inView.size() + nearMisses.size() + directional.size()));

    int main = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < directional.size(); ++i)
    {
        const float score = MainLightScore(*directional[i]);
        // The strict comparison keeps the first of equal scores, and a score of 0 leaves main at
        // -1.
        if (score > bestScore)
        {
            bestScore = score;
            main = i;
        }
    }
    // The main light goes in first, so when hasMainLight is set it is found at index 0.
    if (main >= 0)
    {
        lights.hasMainLight = 1;
        FillVisibleDirectionalLight(lights, *directional[main]);
    }
    for (int i = 0; i < directional.size(); ++i)
    {
        if (i != main)
            FillVisibleDirectionalLight(lights, *directional[i]);
    }
    lights.directionalCount = static_cast<int>(lights.lights.size());

    std::vector<VisibleLight> demoted;
    // Both on-screen passes must come before the off-screen ones, because they add to nearMisses
    // and demoted. Within each pair, spots precede points to match the order CullObjectLights
    // expects.
    AppendSpotAndPointLights(kLightSpot, inView, nearMisses, view, lights, lights.onScreenSpotCount, demoted);
    AppendSpotAndPointLights(kLightPoint, inView, nearMisses, view, lights, lights.onScreenPointCount, demoted);
    AppendOffScreenLights(kLightSpot, nearMisses, demoted, view, lights, lights.offScreenSpotCount);
    AppendOffScreenLights(kLightPoint, nearMisses, demoted, view, lights, lights.offScreenPointCount);
}

void CullLights(const SceneCullingParameters& parameters, const LightCullingView& view, OcclusionCullingKit* kit,
                VisibleLightList& lights)
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
    {
        // Without a manager the caller gets an empty list instead of the lights of an earlier
        // call.
        lights.Clear();
        return;
    }
    // Scratch of this call: the frame's light culling takes nothing from the heap.
    const dynamic_array<Light*> listed = manager->GetAllLights(kMemTempAlloc);
    CullLightList(listed.data(), static_cast<int>(listed.size()), parameters, view, kit, lights);
}

// True when the spot light cannot affect the object. The tests run from cheap to costly, and the
// exact frustum test comes last.
bool SpotLightMissesObject(const VisibleLight& visible, const ObjectLightsQuery& object)
{
    // An auto-lightmapped light is taken to be part of the object's baked lighting already, unless
    // dual lightmaps are in use.
    if (object.bakedLit && visible.lightmappingMode == kLightmappingAuto && !object.dualLightmaps)
        return true;
    if ((visible.cullingMask & object.layerBit) == 0)
        return true;
    if (!AABBOverlapsAABB(object.worldBounds, visible.worldBounds))
        return true;

    const Light& light = *visible.light;
    const float range = light.GetRange();
    Matrix4x4f projection;
    // The near distance scales with the range but has a floor: a range of 20 gives 0.0002, while a
    // range of 5 gives 0.0001 instead of 0.00005.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(1e-4f, range * 1e-5f), range);
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // Read from right to left, this takes object space to the light's clip space. The extracted
    // planes are therefore in object space and can be tested against localBounds directly. The
    // flip is there because the light points along +z and the projection looks along -z.
    const Matrix4x4f toClip = projection * flipZ * light.GetWorldToLocalMatrix() * object.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(toClip, planes);
    return !AABBInsideFrustum(object.localBounds, planes);
}

// Same opening tests as for a spot light, then a sphere against the object's local box, which fits
// a rotated object more closely than its world box.
bool PointLightMissesObject(const VisibleLight& visible, const ObjectLightsQuery& object)
{
    if (object.bakedLit && visible.lightmappingMode == kLightmappingAuto && !object.dualLightmaps)
        return true;
    if ((visible.cullingMask & object.layerBit) == 0)
        return true;
    if (!AABBOverlapsAABB(object.worldBounds, visible.worldBounds))
        return true;
    // Sprites are flat: their local box says little about the light's reach.
    if (object.rendererType == kSceneRendererSprite)
        return false;

    const Light& light = *visible.light;
    const Matrix4x4f& m = object.worldMatrix;
    const Vector3f offset = light.GetWorldPosition() - m.GetPosition();
    // R^T * offset: the rows of the transposed rotation are the matrix's columns.
    const Vector3f local(Dot(m.GetAxisX(), offset), Dot(m.GetAxisY(), offset), Dot(m.GetAxisZ(), offset));
    // The axes still carry the object's scale, so one factor of s cancels it and the other
    // converts to local units. At scale 2, s is 0.5: a light 6 units away along x gives 12, then
    // 12 * 0.25 = 3, and a range of 4 becomes 2. This relies on a uniform scale.
    const float s = object.invScale;
    return !AABBOverlapsSphere(object.localBounds, Sphere(local * (s * s), light.GetRange() * s));
}

// Appends the indices of the lights that reach one object, in ascending order. It does not clear
// outIndices, because the caller gathers all renderers in one array.
void CullObjectLights(const VisibleLightList& lights, const ObjectLightsQuery& object, std::vector<int>& outIndices)
{
    int index = 0;
    for (; index < lights.directionalCount; ++index)
    {
        const VisibleLight& visible = lights.lights[static_cast<size_t>(index)];
        // Directional lights have no bounds to miss, so only the baked lighting and layer rules
        // apply.
        if ((!object.bakedLit || visible.lightmappingMode != kLightmappingAuto || object.dualLightmaps) &&
            (visible.cullingMask & object.layerBit) != 0)
            outIndices.push_back(index);
    }
    // Must list the runs in the order CullLightList writes them. With 2 directional lights, 1
    // on-screen spot and 3 on-screen points, the spot is index 2 and the points are 3 to 5.
    const int runs[4] = {lights.onScreenSpotCount, lights.onScreenPointCount, lights.offScreenSpotCount,
                         lights.offScreenPointCount};
    for (int run = 0; run < 4; ++run)
    {
        const bool spot = run == 0 || run == 2;
        const int end = index + runs[run];
        for (; index < end; ++index)
        {
            const VisibleLight& visible = lights.lights[static_cast<size_t>(index)];
            const bool misses = spot ? SpotLightMissesObject(visible, object) : PointLightMissesObject(visible, object);
            if (!misses)
                outIndices.push_back(index);
        }
    }
}

LightCullingView MakeLightCullingView(Camera& camera, float shadowDistance)
{
    LightCullingView view;
    view.worldToClip = camera.GetWorldToClipMatrix();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    view.position = cameraToWorld.GetPosition();
    // The camera looks along its negative z axis. Depth and the near plane need a unit vector, and
    // the fallback covers an axis that cannot be normalized.
    view.forward = NormalizeSafe(-cameraToWorld.GetAxisZ(), Vector3f(0.0f, 0.0f, 1.0f));
    view.nearClip = camera.GetNear();
    view.farClip = camera.GetFar();
    view.cullingMask = camera.GetCullingMask();
    // Shadows cannot be seen past the far plane, so the distance is capped there.
    view.shadowDistance = std::min(shadowDistance, view.farClip);
    return view;
}

// Fills the light part of a camera's output. It reads output.parameters and
// output.visibleRenderers, so those must be complete before the call.
void CullLightsForOutput(const LightCullingView& view, bool perObjectLights, bool dualLightmaps, bool shadows,
                         CullingOutput& output)
{
    CullLights(output.parameters, view, output.useOcclusion ? &GetOcclusionCullingKit() : nullptr,
               output.visibleLights);

    output.objectLightIndices.clear();
    output.objectLightOffsets.clear();
    if (perObjectLights && output.visibleLights.lights.empty())
    {
        // No light to test: every renderer's list is empty, without asking each renderer.
        ReserveWithRoom(output.objectLightOffsets, output.visibleRenderers.size() + 1);
        // One offset more than there are renderers, the same layout as the branch below produces.
        output.objectLightOffsets.assign(output.visibleRenderers.size() + 1, 0);
    }
    else if (perObjectLights)
    {
        ReserveWithRoom(output.objectLightOffsets, output.visibleRenderers.size() + 1);
        for (VisibleRenderer& visible : output.visibleRenderers)
        {
            // Renderer i owns the indices from offset i up to offset i + 1. Three renderers with
            // 2, 0 and 1 lights give the offsets 0, 2, 2, 3.
            output.objectLightOffsets.push_back(static_cast<int>(output.objectLightIndices.size()));
            const RendererTransformInfo& info = visible.transformInfo;
            RendererSceneClient& renderer = *visible.renderer;
            ObjectLightsQuery query;
            query.worldBounds = info.worldAABB;
            query.localBounds = info.localAABB;
            query.worldMatrix = info.worldMatrix;
            query.invScale = info.invScale;
            query.rendererType = renderer.GetSceneRendererType();
            const int layer = renderer.GetSceneLayer();
            // A layer outside 0 to 31 would make the shift undefined. It gets no bit instead, and
            // then no light's mask matches it.
            query.layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
            query.bakedLit = renderer.IsSceneLightmapped() || renderer.GetSceneUseLightProbes();
            query.dualLightmaps = dualLightmaps;
            CullObjectLights(output.visibleLights, query, output.objectLightIndices);
        }
        // The closing offset gives the last renderer an end like the others.
        output.objectLightOffsets.push_back(static_cast<int>(output.objectLightIndices.size()));
    }

    output.shadowLightIndices.clear();
    VisibleLightList& lights = output.visibleLights;
    // The off-screen runs lie after these three, so stopping here leaves them without a shadow
    // entry.
    const int candidates = lights.directionalCount + lights.onScreenSpotCount + lights.onScreenPointCount;
    // The entries are pointed at: no growth once the first is taken.
    output.shadowLightIndices.reserve(static_cast<size_t>(candidates));
    for (int i = 0; i < candidates; ++i)
    {
        VisibleLight& visible = lights.lights[static_cast<size_t>(i)];
        visible.shadowLightEntry = nullptr;
        if (shadows && visible.shadowsVisible && visible.onScreen && LightHasShadows(*visible.light))
        {
            output.shadowLightIndices.push_back(i);
            // The pointer stays valid only until shadowLightIndices is refilled or grows, so it
            // must not be kept beyond this output.
            visible.shadowLightEntry = &output.shadowLightIndices.back();
        }
    }
}

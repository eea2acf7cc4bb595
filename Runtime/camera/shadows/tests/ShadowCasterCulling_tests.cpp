// A light's caster planes, the per-node caster test, the gathering of
// caster passes and the casters' draw order.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowCasterCulling.h"
#include "Runtime/camera/shadows/ShadowCasterDrawing.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/material/Material.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
/// A camera's frustum at the origin looking down -z (view space is world space).
struct Frustum
{
    // With the camera at the origin looking down -z, world and view space coincide, so the
    // projection alone takes world points to clip space.
    Matrix4x4f worldToClip;
    Matrix4x4f clipToWorld;
    Plane planes[6];

    Frustum()
    {
        // Near lies at z = -1 and far at z = -20. The half width at a depth is depth x tan 30,
        // about 5.8 at z = -10 and 11.5 at the far plane; the probe points below are chosen
        // against these numbers.
        worldToClip.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
        InvertMatrix4x4ByElimination(worldToClip, clipToWorld);
        ExtractProjectionPlanes(worldToClip, planes);
    }
};

// Probes a point as a box of half size 0.01, so test points should sit well clear of the planes
// rather than on them.
bool Holds(const Plane* planes, int count, const Vector3f& point)
{
    return AABBInsidePlanes(AABB(point, Vector3f(0.01f, 0.01f, 0.01f)), planes, count);
}
} // namespace

TEST(ShadowCasterPlanes, ADirectionalLightAlongTheViewKeepsItsFacingPlanesAndNoParallelEdges)
{
    const Frustum f;
    Plane planes[kMaxShadowCasterPlanes];
    // Shining the way the camera looks: only the near plane faces the light,
    // and the edges along the light make no plane.
    const int count = ShadowCasterCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, true,
                                             Vector3f(0, 0, -1), planes, nullptr);
    // A count of zero would let the loop below pass without checking a plane.
    ASSERT_GE(count, 1);
    // A plane whose normal leans along the light would cut off casters upstream of the view, so
    // every returned normal has to be sideways to the light or against it.
    for (int i = 0; i < count; ++i)
        EXPECT_LT(Dot(planes[i].normal, Vector3f(0, 0, -1)), 1e-4f) << i;
    // A caster between the light and the view (behind the camera) is kept;
    // one off to the side of the view is dropped.
    EXPECT_TRUE(Holds(planes, count, Vector3f(0, 0, 5)));
    // The view reaches about 11.5 to each side at its widest, and sweeping it along z does not
    // widen it, so x = 30 stays outside.
    EXPECT_FALSE(Holds(planes, count, Vector3f(30, 0, -10)));
}

TEST(ShadowCasterPlanes, ASideLightKeepsCastersThatShadeTheViewOnly)
{
    const Frustum f;
    Plane planes[kMaxShadowCasterPlanes];
    // Light shining towards -x: casters at +x beside the view throw shadows into it.
    const int count = ShadowCasterCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, true,
                                             Vector3f(-1, 0, 0), planes, nullptr);
    EXPECT_TRUE(Holds(planes, count, Vector3f(0, 0, -10)));
    // x = 30 is far outside the view's right side, about 5.8 at this depth, yet its shadow travels
    // towards -x and crosses the view.
    EXPECT_TRUE(Holds(planes, count, Vector3f(30, 0, -10)));
    // Already downstream of the view: its shadow moves further away from it.
    EXPECT_FALSE(Holds(planes, count, Vector3f(-30, 0, -10)));
    // The light has no y component, so a shadow cast from y = 40 stays at that height and passes
    // above the view.
    EXPECT_FALSE(Holds(planes, count, Vector3f(30, 40, -10)));
}

TEST(ShadowCasterPlanes, APointLightJustInsideAPlaneMovesThePlaneThroughIt)
{
    const Frustum f;
    Plane planes[kMaxShadowCasterPlanes];
    // 0.005 outside the near plane (z = -1): that plane moves out through the light.
    const Vector3f light(0, 0, -0.995f);
    const int count =
        ShadowCasterCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, false, light, planes, nullptr);
    // The checks below index the output directly, which relies on a point light's first six planes
    // being the frustum's own, in their input order.
    ASSERT_GE(count, 6);
    EXPECT_NEAR(planes[4].GetDistanceToPoint(light), 0.0f, 1e-5f);
    // A light well inside keeps the frustum's own planes.
    const Vector3f inside(0, 0, -10);
    // The same array is refilled here, so the plane moved by the first call must not survive into
    // this result.
    ShadowCasterCullPlanes(f.planes, f.clipToWorld, Vector3f(0, 0, 0), 1.0f, 1.0f, false, inside, planes, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(planes[i].distance, f.planes[i].distance) << i;
}

namespace
{
/// A renderer of given material slots, layer and lightmap for the caster tests.
class CasterRenderer : public cameratest::BoxSceneRenderer
{
public:
    CasterRenderer(const Vector3f& center, int layer) : BoxSceneRenderer(center, layer) {}
    bool GetRenderCastShadows() const override { return casts; }
    UInt8 GetRenderLightmapIndex() const override { return lightmapIndex; }
    int GetMaterialCount() const override { return static_cast<int>(materials.size()); }
    // The slot is not range checked: callers must stay below GetMaterialCount. An entry may be
    // null, which the gathering test uses.
    Material* GetRenderMaterial(int slot) const override { return materials[static_cast<size_t>(slot)]; }
    int GetRenderMeshID() const override { return meshID; }

    bool casts = true;
    // The candidate table uses 255 for renderers without a lightmap and 3 for a lightmapped one.
    UInt8 lightmapIndex = 255;
    // Borrowed pointers; the renderer never frees them.
    std::vector<Material*> materials;
    int meshID = 1;
};

ShadowCullData CullDataAt(const Vector3f& eye)
{
    ShadowCullData data;
    data.eyePosition = eye;
    data.viewDirection = Vector3f(0, 0, 1);
    // The eye's own depth along the view direction, so a planar distance can be measured from the
    // eye instead of from the world origin.
    data.planeBaseDistance = Dot(data.viewDirection, eye);
    // A far plane 1000 ahead of the eye, with its normal facing back. For an eye at the origin, a
    // point at z = 500 has distance -500 + 1000 = 500 and is inside, which the first row of the
    // table needs.
    data.cameraCullPlanes[5] = Plane(-data.viewDirection, data.planeBaseDistance + 1000.0f);
    return data;
}
} // namespace

TEST(ShadowCasterCandidates, LayersMasksLightmapsAndCullDistancesDecide)
{
    struct Case
    {
        const char* name;
        // Zero means no limit, as the first row shows with a caster 500 away.
        float layerDistance;
        // Spherical measures straight from the eye: (0, 15, 20) is 25 away and fails a limit of
        // 20, though its depth is just 20. Planar measures depth alone: (100, 0, 10) passes the
        // same limit.
        bool spherical;
        Vector3f center;
        bool casts;
        UInt8 lightmapIndex;
        bool excludeLightmapped;
        // One bit per layer; the last row clears bit 4, the layer every row's node is on.
        UInt32 layerMask;
        bool candidate;
    } const cases[] = {
        {"no distance limit", 0.0f, true, Vector3f(0, 0, 500), true, 255, false, 0xFFFFFFFF, true},
        {"spherical 20, 25 away", 20.0f, true, Vector3f(0, 15, 20), true, 255, false, 0xFFFFFFFF, false},
        {"spherical 20, 19 away", 20.0f, true, Vector3f(0, 0, 19), true, 255, false, 0xFFFFFFFF, true},
        {"planar 20, 25 deep", 20.0f, false, Vector3f(0, 0, 25), true, 255, false, 0xFFFFFFFF, false},
        {"planar 20, far aside but shallow", 20.0f, false, Vector3f(100, 0, 10), true, 255, false, 0xFFFFFFFF, true},
        {"casts no shadows", 0.0f, true, Vector3f(0, 0, 5), false, 255, false, 0xFFFFFFFF, false},
        {"lightmapped, excluded", 0.0f, true, Vector3f(0, 0, 5), true, 3, true, 0xFFFFFFFF, false},
        {"lightmapped, kept", 0.0f, true, Vector3f(0, 0, 5), true, 3, false, 0xFFFFFFFF, true},
        {"layer not in the mask", 0.0f, true, Vector3f(0, 0, 5), true, 255, false, ~(1u << 4), false},
    };
    for (const Case& c : cases)
    {
        ShadowCullData data = CullDataAt(Vector3f(0, 0, 0));
        // The index must match the node's layer set below, or the row's limit would not apply to
        // it.
        data.layerCullDistances[4] = c.layerDistance;
        data.layerCullSpherical = c.spherical;
        CasterRenderer renderer(c.center, 4);
        renderer.casts = c.casts;
        renderer.lightmapIndex = c.lightmapIndex;
        RendererSceneNode node;
        node.renderer = &renderer;
        node.layer = 4;
        ShadowCasterFilter filter;
        // The filter keeps a pointer, so data has to outlive the candidate call.
        filter.cullData = &data;
        filter.excludeLightmapped = c.excludeLightmapped;
        filter.layerMask = c.layerMask;
        EXPECT_EQ(IsShadowCasterCandidate(filter, node, renderer.GetSceneWorldBounds()), c.candidate) << c.name;
    }
}

class ShadowCasterGathering : public ShaderAssetTests::ShaderAssetTest
{
};

TEST_F(ShadowCasterGathering, OnlySlotsWhoseShaderCastsBecomeParts)
{
    Material* caster = Keep(Material::CreateMaterial(MakeShader(R"(Shader "Test/Caster" { SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,1,1,1) }
        Pass { Tags { "LightMode"="ShadowCaster" } Color (1,1,1,1) } } })"), 0));
    Material* plain = Keep(Material::CreateMaterial(MakeShader(R"(Shader "Test/Plain" { SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,1,1,1) } } })"), 0));

    CasterRenderer both(Vector3f(0, 0, 5), 0);
    // The casting material sits in the middle: the slot before it has no caster pass and the one
    // after it is null, so both must be passed over.
    both.materials = {plain, caster, nullptr};
    CasterRenderer none(Vector3f(1, 0, 5), 0);
    none.materials = {plain};
    RendererSceneNode nodes[2];
    nodes[0].renderer = &both;
    nodes[1].renderer = &none;
    // Parallel to nodes: entry i of both arrays describes the same renderer, and the visible
    // indices below select from both.
    const AABB bounds[2] = {both.GetSceneWorldBounds(), none.GetSceneWorldBounds()};
    SceneCullingParameters parameters;
    parameters.lists[kDynamicRenderers].nodes = nodes;
    parameters.lists[kDynamicRenderers].bounds = bounds;
    parameters.lists[kDynamicRenderers].count = 2;
    CullingResults visible;
    visible.lists[kDynamicRenderers].indices = {0, 1};
    visible.lists[kDynamicRenderers].count = 2;

    ShadowCullData data = CullDataAt(Vector3f(0, 0, 0));
    data.sceneCullParameters = &parameters;
    lighttest::LightSpec spot;
    spot.type = kLightTypeSpot;
    Light& light = lighttest::MakeLight(spot);
    MinMaxAABB casterBounds;
    ShadowCasters casters;
    ShadowCasterParts parts;
    GatherShadowCasters(light, data, visible, casterBounds, casters, parts);
    ASSERT_EQ(casters.size(), 1u);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(casters[0].node, &nodes[0]);
    // The range is half open into the shared parts array: 0 to 1 covers parts[0].
    EXPECT_EQ(casters[0].partsStart, 0);
    EXPECT_EQ(casters[0].partsEnd, 1);
    EXPECT_EQ(parts[0].material, caster);
    // This is the material's slot on the renderer, not its position in parts, so the skipped slot
    // 0 still counts.
    EXPECT_EQ(parts[0].subMeshIndex, 1);
    // Only directional lights grow the caster box.
    EXPECT_FALSE(casterBounds.IsValid());
    lighttest::DestroyLight(light);
}

TEST(ShadowCasterSort, MaterialsThenMeshesThenNearestFirst)
{
    // Depth is clamped to 0..1 and scaled to 0..16383, dropping the fraction: 0.5 x 16383 = 8191.5
    // gives 8191, and 1.5 gives the same 16383 as 1.0.
    struct Case
    {
        float zOverW;
        uint32_t depth;
    } const depths[] = {{-0.5f, 0}, {0.0f, 0}, {0.5f, 8191}, {1.0f, 16383}, {1.5f, 16383}};
    for (const Case& c : depths)
        EXPECT_EQ(ShadowSortDepth(c.zOverW), c.depth) << c.zOverW;

    auto item = [](uint32_t material, uint32_t mesh, uint32_t depth, int index) {
        ShadowCasterSortItem i;
        i.materialKey = material;
        // The mesh sits above bit 16 and so outranks depth. The largest depth, 16383, fits in the
        // low 16 bits and cannot spill into the mesh.
        i.key = (mesh << 16) | depth;
        i.casterIndex = index;
        return i;
    };
    // Material 1 comes first: mesh 1 at depth 20 (index 3), then at 900 (index 2), then mesh 2
    // (index 1) despite its smaller depth of 5. Material 2 follows. The key 0x80000000 must come
    // last, which holds only if keys compare as unsigned; as a signed value it would be negative
    // and lead.
    ShadowCasterSortItem items[] = {item(2, 1, 10, 0), item(1, 2, 5, 1), item(1, 1, 900, 2), item(1, 1, 20, 3),
                                    item(0x80000000u, 0, 0, 4)};
    SortShadowCasterItems(items, 5);
    std::vector<int> order;
    for (const ShadowCasterSortItem& i : items)
        order.push_back(i.casterIndex);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0, 4}));
}

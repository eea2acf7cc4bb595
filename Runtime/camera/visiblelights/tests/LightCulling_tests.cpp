// A camera's visible lights: which survive, in which order and counts, with
// which fades, flags and rectangles; and each renderer's list of them. The
// expected values are worked by hand from the camera below: at the origin,
// looking down +z, 60 degrees, aspect 1.5, near 0.3, far 100.

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightOracle.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
using lighttest::LightSet;
using lighttest::LightSpec;

// Far clip distance of the fixture's view. Lights meant to lie near or past the far plane are
// placed relative to it, so their distances outside the view stay the same if it changes.
constexpr float kFar = 100.0f;

// One cull's inputs and its result. The defaults suit most cases; a case changes the view before
// calling Cull.
struct CullFixture
{
    // Order matters: the clip matrix is built from the position and clip distances set above it,
    // and the planes are taken from that matrix, so the plane tests and the projected rectangles
    // describe one frustum. A case may change shadowDistance, cullingMask or the fade sphere
    // afterwards, but a new position, nearClip or farClip would leave the matrix and planes stale.
    CullFixture()
    {
        view.position = Vector3f(0, 0, 0);
        view.forward = Vector3f(0, 0, 1);
        view.nearClip = 0.3f;
        view.farClip = kFar;
        view.shadowDistance = 50.0f;
        view.worldToClip = lighttest::CameraWorldToClip(view.position, 60.0f, 1.5f, view.nearClip, view.farClip);
        ExtractProjectionPlanes(view.worldToClip, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
    }
    // Passes the set's own array, so the candidate order is the order the lights were written in.
    // The null occlusion kit is allowed because the fixture never turns occlusion on in the
    // parameters.
    void Cull(LightSet& set) { CullLightList(set.data(), set.size(), parameters, view, nullptr, lights); }

    LightCullingView view;
    SceneCullingParameters parameters;
    VisibleLightList lights;
};

LightSpec Point(const Vector3f& position, float range)
{
    LightSpec description;
    description.type = kLightTypePoint;
    description.position = position;
    description.range = range;
    return description;
}

// The angle is the full opening in degrees, so 90 gives a half width equal to the depth. With the
// default rotation the light shines down +z, the way the camera looks.
LightSpec Spot(const Vector3f& position, float range, float angle,
               const Quaternionf& rotation = Quaternionf(0, 0, 0, 1))
{
    LightSpec description = Point(position, range);
    description.type = kLightTypeSpot;
    description.spotAngle = angle;
    description.rotation = rotation;
    return description;
}

// Position and range stay at their defaults, since what these cases compare is the intensity and
// render mode that choose the main light.
LightSpec Directional(float intensity, int renderMode = kLightRenderAuto)
{
    LightSpec description;
    description.type = kLightTypeDirectional;
    description.intensity = intensity;
    description.renderMode = renderMode;
    return description;
}

// The main light is already inside directionalCount, so hasMainLight is not added; adding it would
// count that light twice. The sum must equal lights.size(), because the render loops find each run
// by these counts.
int CountTotal(const VisibleLightList& lights)
{
    return lights.directionalCount + lights.onScreenSpotCount + lights.onScreenPointCount + lights.offScreenSpotCount +
           lights.offScreenPointCount;
}

// Compares exactly on purpose: an off-screen light's rectangle is plain zero, and a tiny but
// projected rectangle must not pass for it.
bool IsZeroRect(const Rectf& r)
{
    return r.x == 0.0f && r.y == 0.0f && r.width == 0.0f && r.height == 0.0f;
}
} // namespace

// The fade is 2 - outside / radius, held to at most 1. With radius 2, 3 outside gives 2 - 1.5 =
// 0.5 and 3.5 gives 0.25. At 4, two radii out, it reaches 0 and the light is dropped instead of
// being listed with no strength.
TEST(LightCulling, PointLightsFadeAcrossOneRadiusOutsideThePlanes)
{
    // Radius 2 with the centre on the view axis, beyond the far plane by
    // `outside`: inside the radius it is in view, up to two radii it fades.
    const struct
    {
        // Signed distance of the centre past the far plane; -20 puts it well inside the view.
        float outside;
        bool listed;
        bool offScreen;
        // Compared only for listed lights; the zeros of the dropped ones are placeholders.
        float fade;
    } cases[] = {
        {-20.0f, true, false, 1.0f}, {1.0f, true, false, 1.0f}, {3.0f, true, true, 0.5f},
        {3.5f, true, true, 0.25f},   {4.0f, false, false, 0.0f}, {9.0f, false, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.outside);
        CullFixture fixture;
        LightSet set({Point(Vector3f(0, 0, kFar + c.outside), 2.0f)});
        fixture.Cull(set);
        ASSERT_EQ(fixture.lights.lights.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(CountTotal(fixture.lights), c.listed ? 1 : 0);
        // The checks below read the first record, which a dropped light does not have.
        if (!c.listed)
            continue;
        const VisibleLight& visible = fixture.lights.lights[0];
        EXPECT_EQ(visible.offScreen, c.offScreen);
        EXPECT_EQ(fixture.lights.offScreenPointCount, c.offScreen ? 1 : 0);
        // The distance comes from a plane extracted from a float matrix at a depth near 100, so
        // the fade carries some rounding.
        EXPECT_NEAR(visible.fade, c.fade, 1e-3);
        if (c.offScreen)
        {
            EXPECT_FALSE(visible.onScreen);
            EXPECT_TRUE(IsZeroRect(visible.screenRect));
        }
        // A point light's box reaches its range to each side of the centre, whatever the fade.
        EXPECT_EQ(visible.worldBounds.GetExtent(), Vector3f(2, 2, 2));
    }
}

TEST(LightCulling, RunsComeByKindInManagerOrderWithTheBrightestDirectionalFirst)
{
    CullFixture fixture;
    LightSpec area;
    area.type = kLightTypeArea;
    // The kinds are mixed so that copying the input order would fail. Among the directional
    // lights, number 1 is the brightest but is marked not important, and 3 and 6 tie at 0.5, where
    // the earlier one must win.
    LightSet set({
        Point(Vector3f(0, 0, 10), 2.0f),                         // 0 on-screen point
        Directional(2.0f, kLightRenderNotImportant),             // 1 never the main light
        Spot(Vector3f(0, 0, 5), 10.0f, 30.0f),                   // 2 on-screen spot
        Directional(0.5f),                                       // 3 main: first of two equal scores
        Point(Vector3f(0, 0, kFar + 3.0f), 2.0f),                // 4 near miss
        area,                                                    // 5 never listed
        Directional(0.5f),                                       // 6
        Point(Vector3f(1, 0, 20), 3.0f),                         // 7 on-screen point
    });
    fixture.Cull(set);
    const VisibleLightList& lights = fixture.lights;
    // The main light 3 moves to the front and the other directional lights keep their order, 1
    // then 6. The on-screen spot 2 follows, then points 0 and 7, then the near miss 4. The area
    // light 5 has no entry, hence seven from eight.
    const Light* expected[] = {&set[3], &set[1], &set[6], &set[2], &set[0], &set[7], &set[4]};
    ASSERT_EQ(lights.lights.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(lights.lights[i].light, expected[i]) << "entry " << i;
    EXPECT_EQ(lights.hasMainLight, 1);
    EXPECT_EQ(lights.directionalCount, 3);
    EXPECT_EQ(lights.onScreenSpotCount, 1);
    EXPECT_EQ(lights.onScreenPointCount, 2);
    EXPECT_EQ(lights.offScreenSpotCount, 0);
    EXPECT_EQ(lights.offScreenPointCount, 1);

    const VisibleLight& main = lights.lights[0];
    EXPECT_TRUE(main.onScreen);
    EXPECT_TRUE(main.shadowsVisible);
    // A directional light has no volume to project, so it takes the whole viewport.
    EXPECT_EQ(main.screenRect, Rectf(0, 0, 1, 1));
    // With infinite bounds, a box overlap test cannot rule the light out for a renderer at a
    // finite place.
    EXPECT_TRUE(std::isinf(main.worldBounds.GetExtent().x));
    // Entries 3 to 5 are the on-screen spot and the two on-screen points; entry 6 is the near
    // miss, checked below by its fade alone.
    for (size_t i = 3; i < 6; ++i)
    {
        EXPECT_TRUE(lights.lights[i].onScreen) << i;
        EXPECT_FALSE(lights.lights[i].offScreen) << i;
        EXPECT_GT(lights.lights[i].screenRect.width, 0.0f) << i;
    }
    EXPECT_NEAR(lights.lights[6].fade, 0.5f, 1e-3);
}

// Being the brighter of two is not enough: intensity 3 marked not important still does not become
// the main light. With no main light nothing moves to the front, so the list starts with set[0],
// the dimmer one.
TEST(LightCulling, NoDirectionalScoresAboveZeroMeansNoMainLight)
{
    CullFixture fixture;
    LightSet set({Directional(1.0f, kLightRenderNotImportant), Directional(3.0f, kLightRenderNotImportant)});
    fixture.Cull(set);
    EXPECT_EQ(fixture.lights.hasMainLight, 0);
    ASSERT_EQ(fixture.lights.lights.size(), 2u);
    EXPECT_EQ(fixture.lights.lights[0].light, &set[0]);
    EXPECT_EQ(fixture.lights.directionalCount, 2);
}

TEST(LightCulling, LightsWithNothingToDrawOnScreenCountAsOffScreen)
{
    // The spot lies wholly beyond the far plane though its sphere reaches into
    // the view; the auto-lightmapped point cannot show shadows (the shadow
    // distance is short of it), so it is all in the lightmaps. Both keep a
    // record, but the on-screen counts are taken after the fill has cleared
    // their flags, and the runs still add up to the list.
    CullFixture fixture;
    // The baked point's nearest depth is 10 - 2 = 8, beyond a shadow distance of 5, so its shadows
    // cannot be seen.
    fixture.view.shadowDistance = 5.0f;
    LightSpec baked = Point(Vector3f(0, 0, 10), 2.0f);
    baked.actuallyLightmapped = true;
    baked.lightmapping = kLightmappingAuto;
    // The first spot has its apex at depth 101 and shines away from the camera. Its sphere of
    // radius 5 reaches back to 96, so the sphere test keeps it, but clipping its pyramid leaves no
    // rectangle. Both lights that end up off screen stand before an on-screen light of their own
    // kind, so the runs are right only if the fill's result decides the order.
    LightSet set({
        Spot(Vector3f(0, 0, kFar + 1.0f), 5.0f, 30.0f),
        Spot(Vector3f(0, 0, 5), 10.0f, 30.0f),
        baked,
        Point(Vector3f(0, 1, 12), 2.0f),
    });
    fixture.Cull(set);
    const VisibleLightList& lights = fixture.lights;
    ASSERT_EQ(lights.lights.size(), 4u);
    EXPECT_EQ(CountTotal(lights), 4);
    EXPECT_EQ(lights.onScreenSpotCount, 1);
    EXPECT_EQ(lights.onScreenPointCount, 1);
    EXPECT_EQ(lights.offScreenSpotCount, 1);
    EXPECT_EQ(lights.offScreenPointCount, 1);
    EXPECT_EQ(lights.lights[0].light, &set[1]);
    EXPECT_EQ(lights.lights[1].light, &set[3]);
    EXPECT_EQ(lights.lights[2].light, &set[0]);
    EXPECT_EQ(lights.lights[3].light, &set[2]);
    for (size_t i = 2; i < 4; ++i)
    {
        EXPECT_FALSE(lights.lights[i].onScreen) << i;
        EXPECT_TRUE(IsZeroRect(lights.lights[i].screenRect)) << i;
        // Both spheres are in view, so neither light fades even though it is counted with the
        // off-screen ones.
        EXPECT_FLOAT_EQ(lights.lights[i].fade, 1.0f) << i;
    }
    EXPECT_FALSE(lights.lights[3].shadowsVisible);
}

// Four of the five cases stand alone for a different reason to drop a light entirely, and the area
// light for its kind. The dim, baked-only and rangeless points sit at depth 10 on the view axis,
// where an ordinary point is listed, so their position cannot be what removes them.
TEST(LightCulling, LightsThatCannotLightAnythingAreLeftOut)
{
    LightSpec area;
    area.type = kLightTypeArea;
    LightSpec dim = Point(Vector3f(0, 0, 10), 2.0f);
    dim.intensity = 0.005f;
    LightSpec bakedOnly = Point(Vector3f(0, 0, 10), 2.0f);
    bakedOnly.actuallyLightmapped = true;
    bakedOnly.lightmapping = kLightmappingBakedOnly;
    LightSpec otherLayers = Directional(1.0f);
    // This light reaches layer 3 only, the one layer the camera's mask below leaves out, so the
    // two masks share no bit.
    otherLayers.cullingMask = 1u << 3;
    LightSpec noRange = Point(Vector3f(0, 0, 10), 0.0f);
    const struct
    {
        const char* name;
        LightSpec description;
    } cases[] = {{"area", area},
                 {"intensity below 0.01", dim},
                 {"baked only", bakedOnly},
                 {"no layer in common", otherLayers},
                 {"point without range", noRange}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CullFixture fixture;
        fixture.view.cullingMask = ~(1u << 3);
        LightSet set({c.description});
        fixture.Cull(set);
        EXPECT_TRUE(fixture.lights.lights.empty());
        EXPECT_EQ(fixture.lights.hasMainLight, 0);
        EXPECT_EQ(CountTotal(fixture.lights), 0);
    }
}

TEST(LightCulling, UnknownLightTypeIsReportedAndSkipped)
{
    CullFixture fixture;
    LightSet set({Point(Vector3f(0, 0, 10), 2.0f), Point(Vector3f(0, 0, 12), 2.0f)});
    // Changed on the live light after the set is built, giving a type value the culling does not
    // handle.
    set[0].SetType(7);
    // Must exist before the cull, or the message would be logged with nobody capturing it.
    testsupport::LogCapture log;
    fixture.Cull(set);
    EXPECT_TRUE(log.Contains("Unsupported light type"));
    // The walk goes on after the skipped light: the second one is still listed and becomes the
    // first record.
    ASSERT_EQ(fixture.lights.lights.size(), 1u);
    EXPECT_EQ(fixture.lights.lights[0].light, &set[1]);
}

TEST(LightCulling, TheManagersListIsWalkedInOrderAndReplacesTheOldContent)
{
    CullFixture fixture;
    // Stale content: had the cull appended, the list would hold five records and the point count
    // would not be 2.
    fixture.lights.lights.resize(3);
    fixture.lights.onScreenPointCount = 3;
    // Building the set also registers its lights with the manager, which the count below confirms.
    // The farther light comes first, so a list sorted by distance would fail.
    LightSet set({Point(Vector3f(0, 0, 30), 2.0f), Point(Vector3f(0, 0, 10), 2.0f)});
    ASSERT_EQ(GetLightManager().GetLightCount(), 2);
    CullLights(fixture.parameters, fixture.view, nullptr, fixture.lights);
    ASSERT_EQ(fixture.lights.lights.size(), 2u);
    EXPECT_EQ(fixture.lights.lights[0].light, &set[0]);
    EXPECT_EQ(fixture.lights.lights[1].light, &set[1]);
    EXPECT_EQ(fixture.lights.onScreenPointCount, 2);
}

TEST(LightCulling, ShadowsReachTheViewOnlyWithinTheShadowDistance)
{
    // For the plain cases the shadow distance must exceed the nearest depth of 8; equality is not
    // enough, and neither is 0.2, which ends before the near plane at 0.3. For the fade sphere the
    // centre distance is held against the radii together, 8.5 + 2 = 10.5: a centre at depth 20 is
    // 10 away and touches, one at 25 is 15 away and does not.
    const struct
    {
        const char* name;
        float shadowDistance;
        bool useFadeSphere;
        Vector3f fadeCenter;
        float fadeRadius;
        bool expected;
    } cases[] = {
        // The light's nearest depth is 10 - 2 = 8.
        {"well inside", 50.0f, false, Vector3f(0, 0, 0), 0.0f, true},
        {"at the nearest depth", 8.0f, false, Vector3f(0, 0, 0), 0.0f, false},
        {"shadow distance inside the near plane", 0.2f, false, Vector3f(0, 0, 0), 0.0f, false},
        {"touching the fade sphere", 50.0f, true, Vector3f(0, 0, 20), 8.5f, true},
        {"clear of the fade sphere", 50.0f, true, Vector3f(0, 0, 25), 8.5f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CullFixture fixture;
        fixture.view.shadowDistance = c.shadowDistance;
        fixture.view.useShadowFadeSphere = c.useFadeSphere;
        fixture.view.shadowFadeSphereCenter = c.fadeCenter;
        fixture.view.shadowFadeSphereRadius = c.fadeRadius;
        LightSpec description = Point(Vector3f(0, 0, 10), 2.0f);
        // Realtime only, so shadow reach alone varies between the cases and no baked lighting
        // takes part.
        description.lightmapping = kLightmappingRealtimeOnly;
        LightSet set({description});
        fixture.Cull(set);
        // The light stays listed in all the cases; losing its shadows clears only the flag.
        ASSERT_EQ(fixture.lights.lights.size(), 1u);
        EXPECT_EQ(fixture.lights.lights[0].shadowsVisible, c.expected);
    }
}

TEST(LightCulling, RangeTestOfTheShadowDataDecidesWithTheFadeSphere)
{
    CullFixture fixture;
    fixture.view.useShadowFadeSphere = true;
    // A sphere of 1000 round the origin surely holds the light, and the shadow distance of 50
    // passes its nearest depth of 8. The refusal can therefore come only from the range callback.
    fixture.view.shadowFadeSphereRadius = 1000.0f;
    // A lambda without captures converts to the plain function pointer the view holds; the context
    // stays null and is ignored.
    fixture.view.isInShadowRange = [](const void*, const AABB&) { return false; };
    LightSet set({Point(Vector3f(0, 0, 10), 2.0f)});
    fixture.Cull(set);
    ASSERT_EQ(fixture.lights.lights.size(), 1u);
    EXPECT_FALSE(fixture.lights.lights[0].shadowsVisible);
}

// The flags follow the span of depths a light covers. The point at 98 with range 2 ends exactly on
// the far plane at 100 and is flagged. The spot at 0.2 has its apex before the near plane at 0.3,
// and the one at 95 runs on to 105.
TEST(LightCulling, PlaneFlagsOfPointAndSpotLights)
{
    const struct
    {
        const char* name;
        LightSpec description;
        bool nearFlag;
        bool farFlag;
    } cases[] = {
        // Depth 10, radius 2: 10 - 2.54 is far from the near plane.
        {"point in the middle", Point(Vector3f(0, 0, 10), 2.0f), false, false},
        {"point round the camera", Point(Vector3f(0, 0, 1), 2.0f), true, false},
        {"point at the far plane", Point(Vector3f(0, 0, 98), 2.0f), false, true},
        {"spot from the camera", Spot(Vector3f(0, 0, 0.2f), 10.0f, 30.0f), true, false},
        {"spot reaching past far", Spot(Vector3f(0, 0, 95), 10.0f, 30.0f), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CullFixture fixture;
        LightSet set({c.description});
        fixture.Cull(set);
        ASSERT_EQ(fixture.lights.lights.size(), 1u);
        EXPECT_EQ(fixture.lights.lights[0].intersectsNear, c.nearFlag);
        EXPECT_EQ(fixture.lights.lights[0].intersectsFar, c.farFlag);
    }
}

TEST(LightCulling, SpotBoundsHoldTheWholePyramid)
{
    CullFixture fixture;
    LightSet set({Spot(Vector3f(1, 2, 10), 8.0f, 90.0f)});
    fixture.Cull(set);
    ASSERT_EQ(fixture.lights.lights.size(), 1u);
    // 90 degrees: the far corners are 8 out on each side at depth 8.
    const AABB& bounds = fixture.lights.lights[0].worldBounds;
    // x spans 1 - 8 to 1 + 8 and y spans 2 - 8 to 2 + 8. The depth begins at the apex, 10; a box
    // round the light's whole sphere would begin at 2.
    EXPECT_NEAR(bounds.GetMin().x, -7.0f, 1e-4);
    EXPECT_NEAR(bounds.GetMax().x, 9.0f, 1e-4);
    EXPECT_NEAR(bounds.GetMin().y, -6.0f, 1e-4);
    EXPECT_NEAR(bounds.GetMax().y, 10.0f, 1e-4);
    EXPECT_NEAR(bounds.GetMin().z, 10.0f, 1e-4);
    EXPECT_NEAR(bounds.GetMax().z, 18.0f, 1e-4);
}

namespace
{
// One unit-sized renderer at (0, 0, 10) on layer 8, as culling queries it.
ObjectLightsQuery BoxOnLayer8(float halfSize = 0.5f, const Vector3f& center = Vector3f(0, 0, 10))
{
    ObjectLightsQuery query;
    // The world box and the local box under the matrix must describe the same volume, since the
    // query hands over both. Here the matrix only moves the box, so the half sizes agree and the
    // inverse scale is 1.
    query.worldBounds = AABB(center, Vector3f(halfSize, halfSize, halfSize));
    query.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, halfSize));
    query.worldMatrix.SetTranslate(center);
    query.invScale = 1.0f;
    query.rendererType = kSceneRendererMesh;
    // The bit, not the layer number: it is matched against a light's culling mask.
    query.layerBit = 1u << 8;
    return query;
}
} // namespace

TEST(LightCulling, ObjectsGetTheVisibleLightsThatCanReachThem)
{
    CullFixture fixture;
    // Dimmer than the other directional light, so that one becomes the main light and this one
    // takes index 1.
    LightSpec autoBaked = Directional(0.5f);
    autoBaked.actuallyLightmapped = true;
    autoBaked.lightmapping = kLightmappingAuto;
    LightSpec wrongLayer = Point(Vector3f(0, 0, 11), 3.0f);
    wrongLayer.cullingMask = ~(1u << 8);
    LightSet set({
        Directional(1.0f),                                 // visible 0 (main)
        autoBaked,                                         // visible 1
        Point(Vector3f(0, 0, 12), 3.0f),                   // reaches the box
        Point(Vector3f(0, 0, 30), 3.0f),                   // too far
        wrongLayer,                                        // overlaps, layer not in its mask
        Spot(Vector3f(0, 0, 5), 10.0f, 30.0f),             // shines on the box
        Spot(Vector3f(0, 0, 12), 10.0f, 30.0f),            // shines away from it
    });
    fixture.view.shadowDistance = 200.0f;
    fixture.Cull(set);
    // All seven lights are visible to the camera, so a light absent from an object's list below
    // was left out by the object step and not by the camera's cull.
    ASSERT_EQ(fixture.lights.lights.size(), 7u);
    // Order: 0, 1, spot 5, spot 6, points 2, 3, 4.
    ASSERT_EQ(fixture.lights.lights[2].light, &set[5]);
    // Index 4 is the point at depth 12, whose range of 3 covers depths 9 to 15 and so reaches the
    // box at 9.5 to 10.5. Index 3, the spot at 12, covers 12 to 22 and misses it; index 5 starts
    // at 27; index 6 overlaps but its mask lacks layer 8.
    ASSERT_EQ(fixture.lights.lights[4].light, &set[2]);
    const struct
    {
        const char* name;
        bool bakedLit;
        bool dual;
        std::vector<int> expected;
    } cases[] = {
        {"realtime object", false, false, {0, 1, 2, 4}},
        {"baked-lit object", true, false, {0, 2, 4}},
        {"baked-lit with dual lightmaps", true, true, {0, 1, 2, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjectLightsQuery query = BoxOnLayer8();
        query.bakedLit = c.bakedLit;
        query.dualLightmaps = c.dual;
        // An entry already in the vector must survive, because one index vector gathers the lists
        // of successive renderers.
        std::vector<int> indices = {42};
        CullObjectLights(fixture.lights, query, indices);
        std::vector<int> expected = {42};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(indices, expected);
    }
}

TEST(LightCulling, SpotConeAndPointSphereDecideInsideTheOverlappingBoxes)
{
    CullFixture fixture;
    // The narrow cone's box reaches the renderer's; the cone at one unit from
    // its apex is 0.09 wide, the renderer 0.5 off its axis.
    LightSet set({Spot(Vector3f(0, 0, 5), 10.0f, 10.0f), Point(Vector3f(2.4f, 2.4f, 12.4f), 3.0f)});
    // The spot's box is about 0.87 wide to each side at its far end, so it overlaps a renderer
    // spanning 0.5 to 0.7 in x. The point's box reaches x = -0.6 and depth 9.4, overlapping the
    // unit box too. Box tests alone would therefore keep both lights.
    fixture.Cull(set);
    ASSERT_EQ(fixture.lights.lights.size(), 2u);
    const ObjectLightsQuery nearTheCone = BoxOnLayer8(0.1f, Vector3f(0.6f, 0, 6));
    EXPECT_TRUE(SpotLightMissesObject(fixture.lights.lights[0], nearTheCone));
    // The same size and depth moved onto the axis, so the offset from the cone is the only
    // difference between the two answers.
    const ObjectLightsQuery onTheAxis = BoxOnLayer8(0.1f, Vector3f(0, 0, 6));
    EXPECT_FALSE(SpotLightMissesObject(fixture.lights.lights[0], onTheAxis));

    // The sphere stops 3.29 from the box's nearest corner; a sprite takes the light anyway.
    ObjectLightsQuery box = BoxOnLayer8();
    // The nearest corner is (0.5, 0.5, 10.5), 1.9 from the light along each axis: 1.9 * sqrt(3) =
    // 3.29, more than the range of 3.
    EXPECT_TRUE(PointLightMissesObject(fixture.lights.lights[1], box));
    box.rendererType = kSceneRendererSprite;
    EXPECT_FALSE(PointLightMissesObject(fixture.lights.lights[1], box));

    // Scaled twice, the same local box is 1 in half size in the world: its
    // corner (1, 1, 11) is 2.42 from the light, inside the range.
    ObjectLightsQuery scaled = BoxOnLayer8(1.0f);
    // The helper made the world box 1 in half size; the local box goes back to 0.5 so that the
    // doubling comes from the matrix.
    scaled.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    scaled.worldMatrix.SetTRS(Vector3f(0, 0, 10), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    // Must stay the inverse of the matrix's scale. In the local box's units everything halves: the
    // corner is 1.21 from the light and the range is 1.5, the same answer as 2.42 against 3 in the
    // world.
    scaled.invScale = 0.5f;
    EXPECT_FALSE(PointLightMissesObject(fixture.lights.lights[1], scaled));
}

namespace
{
// A renderer that is put straight into a culling output and never added to a scene, which is why
// it can ignore its scene handle and the visibility callbacks.
class LitBoxRenderer : public RendererSceneClient
{
public:
    LitBoxRenderer(const Vector3f& center, int layer, bool lightmapped) : m_Layer(layer), m_Lightmapped(lightmapped)
    {
        m_Info.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_Info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_Info.worldMatrix.SetTranslate(center);
        m_Info.invScale = 1.0f;
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    bool IsSceneLightmapped() const override { return m_Lightmapped; }
    int GetSceneRendererType() const override { return kSceneRendererMesh; }

private:
    int m_Layer;
    bool m_Lightmapped;
    RendererTransformInfo m_Info;
};
} // namespace

TEST(LightCulling, CullStepListsEachRenderersLightsAndTheShadowCasters)
{
    CullFixture fixture;
    CullingOutput output;
    // The light step takes its culling parameters and renderers from the output itself, so both
    // are filled in by hand here, as the earlier part of a cull would leave them.
    output.parameters = fixture.parameters;
    LitBoxRenderer nearLight(Vector3f(0, 0, 10), 0, false);
    LitBoxRenderer lightmapped(Vector3f(0, 0, 10), 0, true);
    LitBoxRenderer alone(Vector3f(0, 20, 60), 0, false);
    // The casts give the braced list one element type; pointers to the derived class would not
    // convert inside the loop body otherwise.
    for (RendererSceneClient* renderer : {static_cast<RendererSceneClient*>(&nearLight),
                                          static_cast<RendererSceneClient*>(&lightmapped),
                                          static_cast<RendererSceneClient*>(&alone)})
    {
        VisibleRenderer visible;
        visible.renderer = renderer;
        visible.transformInfo = renderer->GetSceneTransformInfo();
        output.visibleRenderers.push_back(visible);
    }
    LightSpec sun = Directional(1.0f);
    sun.shadows = kShadowHard;
    sun.actuallyLightmapped = true;
    LightSpec shadowed = Point(Vector3f(0, 0, 11), 3.0f);
    shadowed.shadows = kShadowSoft;
    // The call below takes no light list and reads the manager's, which the count check shows to
    // hold just these three.
    LightSet set({sun, shadowed, Point(Vector3f(1, 0, 9), 2.0f)});
    ASSERT_EQ(GetLightManager().GetLightCount(), 3);

    CullLightsForOutput(fixture.view, true, false, true, output);
    // Visible order: sun, shadowed point, plain point.
    ASSERT_EQ(output.visibleLights.lights.size(), 3u);
    // Renderer i's lights are the indices from offsets[i] up to, not including, offsets[i + 1].
    // That gives {0, 1, 2} for the first box, {1, 2} for the lightmapped one and {0} for the far
    // one, which only the sun reaches. The extra last offset closes the final range.
    EXPECT_EQ(output.objectLightOffsets, std::vector<int>({0, 3, 5, 6}));
    // The lightmapped box loses the auto-lightmapped sun.
    EXPECT_EQ(output.objectLightIndices, std::vector<int>({0, 1, 2, 1, 2, 0}));
    ASSERT_EQ(output.shadowLightIndices, std::vector<int>({0, 1}));
    // The entries are addresses inside the index vector, so they hold only while that vector does
    // not reallocate: it must have its full size before the lights are pointed at it.
    EXPECT_EQ(output.visibleLights.lights[0].shadowLightEntry, &output.shadowLightIndices[0]);
    EXPECT_EQ(output.visibleLights.lights[1].shadowLightEntry, &output.shadowLightIndices[1]);
    EXPECT_EQ(output.visibleLights.lights[2].shadowLightEntry, nullptr);

    // Reusing the output with the switches off must also wipe what the first call left, including
    // the entry pointers, which would otherwise refer to elements the emptied vector no longer
    // has.
    CullLightsForOutput(fixture.view, false, false, false, output);
    EXPECT_TRUE(output.objectLightOffsets.empty());
    EXPECT_TRUE(output.shadowLightIndices.empty());
    EXPECT_EQ(output.visibleLights.lights[0].shadowLightEntry, nullptr);
}

// A ride brings one more renderer into view now and then: each renderer's
// light list offsets grow with room, not to the exact count every time.
TEST(LightCulling, RenderersComingIntoViewOneAtATimeRarelyGrowTheLightLists)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the heap functions belong to the sanitizer";
    for (const bool withLight : {false, true})
    {
        CullFixture fixture;
        CullingOutput output;
        output.parameters = fixture.parameters;
        LitBoxRenderer box(Vector3f(0, 0, 10), 0, false);
        VisibleRenderer visible;
        visible.renderer = &box;
        visible.transformInfo = box.GetSceneTransformInfo();
        // Left empty in the first round, because merely building a set puts its lights in the
        // manager's list.
        std::optional<LightSet> lights;
        if (withLight)
            lights.emplace(std::vector<LightSpec>{Point(Vector3f(0, 0, 11), 3.0f)});
        constexpr int kFrames = 60;
        output.visibleRenderers.reserve(kFrames + 10);
        output.visibleRenderers.assign(10, visible);
        // This first cull is not counted; it sizes the buffers for ten renderers, so the loop
        // measures growth alone.
        CullLightsForOutput(fixture.view, true, false, false, output);
        long calls = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Added outside the counted call, so only allocations made by the light step are
            // measured.
            output.visibleRenderers.push_back(visible);
            calls += heapcalls::CallsDuring([&] { CullLightsForOutput(fixture.view, true, false, false, output); });
        }
        // Shows the lists were really built in the last frame. Growing to the exact count would
        // cost about two heap calls in each of the 60 frames, some 120. With spare room, five
        // growths cost 10; the lit round's indices double three times from ten entries to seventy,
        // 6 more, which is within its limit of 20.
        ASSERT_EQ(output.objectLightOffsets.size(), output.visibleRenderers.size() + 1);
        // From 11 to 70 renderers, half as many again a growth: five growths
        // of the offsets (a new block, the old freed) and, with the light, the
        // indices' doublings.
        EXPECT_LE(calls, withLight ? 20 : 10) << (withLight ? "with a light" : "with no light");
    }
}

TEST(LightCulling, CameraViewLooksWhereTheCameraLooks)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(1, 2, 3));
    camera.SetNear(0.5f);
    camera.SetFar(80.0f);
    camera.SetCullingMask(0x00FF00FF);
    const LightCullingView view = MakeLightCullingView(camera, 150.0f);
    EXPECT_TRUE(CompareApproximately(view.position, Vector3f(1, 2, 3), 1e-5f));
    EXPECT_TRUE(CompareApproximately(view.forward, Vector3f(0, 0, 1), 1e-5f));
    EXPECT_FLOAT_EQ(view.nearClip, 0.5f);
    EXPECT_FLOAT_EQ(view.farClip, 80.0f);
    // The requested 150 is cut to the far clip distance of 80.
    EXPECT_FLOAT_EQ(view.shadowDistance, 80.0f);
    EXPECT_EQ(view.cullingMask, 0x00FF00FFu);

    // A light ahead is on screen, one behind the camera is not listed.
    SceneCullingParameters parameters;
    CalculateCullingParameters(camera, parameters);
    // The first light is 10 straight ahead of the camera at depth 3. The second is 13 behind it,
    // far more than two radii of 2 outside the near plane, so it is not even kept as a fading near
    // miss.
    LightSet set({Point(Vector3f(1, 2, 13), 2.0f), Point(Vector3f(1, 2, -10), 2.0f)});
    VisibleLightList lights;
    CullLightList(set.data(), set.size(), parameters, view, nullptr, lights);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_EQ(lights.lights[0].light, &set[0]);
    EXPECT_TRUE(lights.lights[0].onScreen);
    // Straight ahead: the rectangle is centred on the screen.
    const Rectf& rect = lights.lights[0].screenRect;
    EXPECT_NEAR(rect.x + rect.width * 0.5f, 0.5f, 1e-4);
    EXPECT_NEAR(rect.y + rect.height * 0.5f, 0.5f, 1e-4);
    cameratest::DestroyCamera(camera);
}

namespace
{
/// A unit box placed by its world matrix, as a renderer's transform data holds it.
class PlacedBoxRenderer : public RendererSceneClient
{
public:
    explicit PlacedBoxRenderer(const Vector3f& center)
    {
        m_Info.worldMatrix.SetTranslate(center);
        m_Info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_Info.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        m_Info.invScale = 1.0f;
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    // Unlike the box above, this one is really added to the scene, so it must remember the handle
    // it is given: removing it later needs that handle.
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    int GetSceneRendererType() const override { return kSceneRendererMesh; }
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}

private:
    RendererTransformInfo m_Info;
    int m_Handle = -1;
};
} // namespace

TEST(LightCulling, ACamerasOwnCullListsItsLightsAndEachRenderersShare)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 0, 0));
    PlacedBoxRenderer box(Vector3f(0, 0, 10));
    GetRendererScene().AddRenderer(box);
    LightSet set({Point(Vector3f(0, 0, 9), 3.0f), Point(Vector3f(0, 0, -30), 2.0f)});

    CullingOutput output;
    // Runs the whole path, renderers and then lights, where the cases above call the light step on
    // prepared data. The offsets checked below show that it also fills the per-renderer lists.
    CullCamera(camera, output);
    ASSERT_TRUE(output.valid);
    ASSERT_EQ(output.visibleRenderers.size(), 1u);
    // The light behind the camera reaches nothing the camera sees.
    ASSERT_EQ(output.visibleLights.lights.size(), 1u);
    EXPECT_EQ(output.visibleLights.lights[0].light, &set[0]);
    EXPECT_EQ(output.objectLightOffsets, std::vector<int>({0, 1}));
    EXPECT_EQ(output.objectLightIndices, std::vector<int>({0}));

    // The box is a local object and the scene outlives this function, so it has to be taken out
    // before returning.
    GetRendererScene().RemoveRenderer(box.GetSceneHandle());
    cameratest::DestroyCamera(camera);
}

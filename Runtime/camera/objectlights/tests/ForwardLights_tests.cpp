// Each object's split of its lights into main, pixel, vertex and harmonics
// lights, and the harmonics themselves, against the Python reference over
// the same lights; plus the record layout and the vertex-lit list.

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightOracle.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/math/QuaternionOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using lighttest::AsJson;
using lighttest::LightSet;
using lighttest::LightSpec;

class LayerRenderer : public RendererSceneClient
{
public:
    explicit LayerRenderer(int layer) : m_Layer(layer) {}
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetSceneRendererType() const override { return kSceneRendererMesh; }

private:
    int m_Layer;
    RendererTransformInfo m_Info;
};

/// One light of a hand-built visible list.
struct Entry
{
    // A light with the two facts BuildVisibleList adds for it. offScreen reaches only spot and
    // point lights, because directional lights are filled without an on-screen argument; cookie is
    // written onto the finished list entry for either kind.
    LightSpec description;
    bool offScreen = false;
    bool cookie = false;
};

LightSpec PointAt(const Vector3f& position, float range, float intensity, int renderMode = kLightRenderAuto)
{
    // The type is left at LightSpec's default, which the tests use as a point light; the near-miss
    // test overrides it afterwards to get a spot.
    LightSpec description;
    description.position = position;
    description.range = range;
    description.intensity = intensity;
    description.renderMode = renderMode;
    return description;
}

LightSpec DirectionalTo(const Quaternionf& rotation, float intensity, int shadows = kShadowNone)
{
    LightSpec description;
    description.type = kLightTypeDirectional;
    description.rotation = rotation;
    description.intensity = intensity;
    description.shadows = shadows;
    return description;
}

struct SelectionCase
{
    // Inputs of one split. The defaults give two pixel slots and eight vertex slots, so a case
    // sets only what it is about. Name also labels failures through SCOPED_TRACE.
    const char* name;
    std::vector<Entry> entries;
    bool hasMainLight = false;
    bool lightmapped = false;
    bool vertexMode = false;
    int pixelLightCount = 2;
    bool noAdditionalPass = false;
    int maxVertexLights = 8;
    ColorRGBAf ambient = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
};

// The object: a box of half size (0.5, 1, 0.25) at (0.5, 0.2, 0.1), scale 2.
VisibleRenderer MakeObject(LayerRenderer& renderer)
{
    // Only the renderer's address is kept, so the renderer must outlive the returned object.
    VisibleRenderer object;
    object.renderer = &renderer;
    object.transformInfo.worldAABB = AABB(Vector3f(0.5f, 0.2f, 0.1f), Vector3f(1, 2, 0.5f));
    object.transformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 1, 0.25f));
    // The inverse of the scale: local half size (0.5, 1, 0.25) times 2 gives the world half size
    // (1, 2, 0.5) above. The three values have to change together.
    object.transformInfo.invScale = 0.5f;
    return object;
}

nlohmann::json LightJson(const Light& light, const VisibleLight& visible)
{
    // Values are read back from the Light rather than from its LightSpec, so the reference works
    // on what the C++ side really sees. The shadow type is reduced to a yes or no.
    const ColorRGBAf& c = light.GetColor();
    return {{"type", light.GetType()},
            {"color", {c.r, c.g, c.b, c.a}},
            {"intensity", light.GetIntensity()},
            {"range", light.GetRange()},
            {"shadows", light.GetShadows() != kShadowNone},
            {"position", AsJson(light.GetWorldPosition())},
            {"forward", AsJson(light.GetForwardDirection())},
            {"renderMode", visible.renderMode},
            {"cookie", visible.hasCookie},
            {"lightmapping", visible.lightmappingMode},
            {"cullingMask", visible.cullingMask},
            {"offScreen", visible.offScreen}};
}

/// The lights as culling would list them: directional lights filled as such,
/// the others as on-screen or off-screen spot and point lights.
void BuildVisibleList(LightSet& set, const std::vector<Entry>& entries, bool hasMainLight, VisibleLightList& lights)
{
    // The cases place their lights within ten units of the origin, far inside these limits, so
    // distance cut-offs stay out of the comparison.
    LightCullingView view;
    view.shadowDistance = 1000.0f;
    view.farClip = 1000.0f;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // One entry is appended per light, in order, so index k means the same light in the set,
        // in the visible list and in the reference's answer. LightJson is called with both halves
        // on that assumption.
        Light& light = set.Add(entries[i].description);
        if (light.GetType() == kLightTypeDirectional)
            FillVisibleDirectionalLight(lights, light);
        else
            FillVisibleLight(lights, light, Sphere(light.GetWorldPosition(), light.GetRange()), Rectf(0, 0, 1, 1),
                             !entries[i].offScreen, 1.0f, view);
        // Set after the fill, because the entry exists only once it has been appended.
        lights.lights.back().hasCookie = entries[i].cookie;
    }
    lights.hasMainLight = hasMainLight ? 1 : 0;
}

int IndexOf(const VisibleLightList& lights, const VisibleLight* visible)
{
    // Turns a pointer from a record into the index the reference speaks of, with -1 for no light.
    // The pointer must point into this very list, or the subtraction means nothing.
    return visible == nullptr ? -1 : static_cast<int>(visible - lights.lights.data());
}

std::vector<SelectionCase> SelectionCases()
{
    // Two rotations about different axes, so that the directional lights point different ways and
    // a swapped pair shows up in the harmonics.
    const Quaternionf tilted = AxisHalfAngleToQuaternion(Normalize(Vector3f(1, 0.5f, 0)), 0.6f);
    const Quaternionf other = AxisHalfAngleToQuaternion(Normalize(Vector3f(0, 1, 0.3f)), -1.1f);
    std::vector<SelectionCase> cases;
    {
        // A shadowed sun, an important light and six auto lights, two pixel slots.
        SelectionCase c;
        // Position, range and intensity all change with i: the auto lights run from (1, -1, 2)
        // with range 6 and intensity 1 to (6, 0.5, -1.5) with range 11 and intensity 0.5. Rank
        // therefore depends on brightness and distance together.
        c.name = "sun, one important and six auto lights";
        c.hasMainLight = true;
        c.entries.push_back({DirectionalTo(tilted, 1.0f, kShadowSoft)});
        c.entries.push_back({PointAt(Vector3f(3, 1, 0), 10, 0.5f, kLightRenderImportant)});
        for (int i = 0; i < 6; ++i)
            c.entries.push_back(
                {PointAt(Vector3f(1.0f + i, -1.0f + 0.3f * i, 2.0f - 0.7f * i), 6.0f + i, 1.0f - 0.1f * i)});
        cases.push_back(c);
    }
    {
        // Important and not-important lights are 1000 apart from the auto ones.
        SelectionCase c;
        // One important, one auto and three not-important lights compete for the default two pixel
        // slots, so neighbouring scores at the cut come from different render modes and the fades
        // are computed across the large gap.
        c.name = "score gaps of a thousand";
        c.entries.push_back({PointAt(Vector3f(1, 2, 0), 8, 0.7f, kLightRenderImportant)});
        c.entries.push_back({PointAt(Vector3f(-2, 1, 1), 9, 0.9f)});
        c.entries.push_back({PointAt(Vector3f(-3, -1, 2), 7, 0.4f, kLightRenderNotImportant)});
        c.entries.push_back({PointAt(Vector3f(2, 0, -3), 12, 0.8f, kLightRenderNotImportant)});
        c.entries.push_back({PointAt(Vector3f(4, 4, 4), 20, 0.3f, kLightRenderNotImportant)});
        cases.push_back(c);
    }
    {
        // A lightmapped object: the realtime-only sun is a pixel light, the
        // auto-lightmapped lights get no vertex or harmonics share.
        SelectionCase c;
        c.name = "lightmapped object";
        c.hasMainLight = true;
        c.lightmapped = true;
        // Unlike the four points below, the sun is not marked as lightmapped, so one object sees
        // both kinds.
        c.entries.push_back({DirectionalTo(tilted, 0.9f)});
        for (int i = 0; i < 4; ++i)
        {
            // The points step through x = 2, 1, 0, -1 while their intensity falls 0.9, 0.75, 0.6,
            // 0.45.
            LightSpec description = PointAt(Vector3f(2.0f - i, 1.0f + 0.5f * i, -1.0f), 9.0f, 0.9f - 0.15f * i);
            description.actuallyLightmapped = true;
            description.lightmapping = kLightmappingAuto;
            c.entries.push_back({description});
        }
        cases.push_back(c);
    }
    {
        // No main light in the list; the first directional light has a cookie.
        SelectionCase c;
        c.name = "cookie light";
        // The third member of the entry is the cookie flag, so false has to be spelled out for
        // offScreen first. This is also the brightest light of the case, which makes a choice by
        // brightness alone differ from one that heeds the cookie.
        c.entries.push_back({DirectionalTo(tilted, 1.5f), false, true});
        c.entries.push_back({DirectionalTo(other, 0.6f)});
        c.entries.push_back({PointAt(Vector3f(1, 1, 1), 10, 0.8f)});
        c.entries.push_back({DirectionalTo(Quaternionf(0, 0, 0, 1), 0.3f)});
        // Three directional lights and a point share a single pixel slot, so most of them must
        // find another place.
        c.pixelLightCount = 1;
        cases.push_back(c);
    }
    {
        SelectionCase c;
        c.name = "vertex mode, ten lights, eight slots";
        c.vertexMode = true;
        c.hasMainLight = true;
        // The sun and nine points make ten lights for the default eight vertex slots. The points
        // with i of 7 and 8 are off screen and, at intensities 0.69 and 0.76, also the brightest,
        // so including or dropping them changes the result visibly.
        c.entries.push_back({DirectionalTo(tilted, 0.5f)});
        for (int i = 0; i < 9; ++i)
            c.entries.push_back({PointAt(Vector3f(-4.0f + i, 0.5f * i, 1), 8.0f, 0.2f + 0.07f * i), i >= 7});
        cases.push_back(c);
    }
    {
        SelectionCase c;
        // An empty list: the index count is zero, and the ambient colour is the only colour left
        // to go into the harmonics.
        c.name = "no lights";
        c.hasMainLight = false;
        cases.push_back(c);
    }
    {
        // No pixel slots: four vertex lights, the fourth fading, the rest and
        // the directional lights in the harmonics; off-screen lights ignored.
        SelectionCase c;
        c.name = "only vertex and harmonics lights";
        c.pixelLightCount = 0;
        c.entries.push_back({DirectionalTo(other, 0.7f, kShadowHard)});
        c.entries.push_back({DirectionalTo(tilted, 0.4f)});
        for (int i = 0; i < 7; ++i)
        {
            // The points circle the object while sinking by 0.4 each, with range growing from 5 to
            // 11 and intensity falling from 0.9 to 0.3, so no two share a direction or a
            // brightness.
            const Vector3f position(2.0f * std::sin(1.3f * i), 1.0f - 0.4f * i, 2.0f * std::cos(1.3f * i));
            c.entries.push_back({PointAt(position, 5.0f + i, 0.9f - 0.1f * i)});
        }
        // Only 0.1 from the object's centre and at full intensity, so it would rank high if the
        // off-screen flag were overlooked.
        c.entries.push_back({PointAt(Vector3f(0.4f, 0.2f, 0.1f), 7.0f, 1.0f), true});
        cases.push_back(c);
    }
    {
        SelectionCase c;
        c.name = "no additional pass";
        c.hasMainLight = true;
        c.noAdditionalPass = true;
        c.entries.push_back({DirectionalTo(tilted, 1.0f)});
        c.entries.push_back({PointAt(Vector3f(3, 1, 0), 10, 0.5f, kLightRenderImportant)});
        // Exactly at the object's centre, which makes the distance zero.
        c.entries.push_back({PointAt(Vector3f(0.5f, 0.2f, 0.1f), 4, 0.6f)});
        c.entries.push_back({PointAt(Vector3f(-2, 2, 2), 9, 0.5f)});
        cases.push_back(c);
    }
    return cases;
}
} // namespace

TEST(ForwardLights, SplitAndHarmonicsEqualPythonsOverTheSameLights)
{
    const std::vector<SelectionCase> cases = SelectionCases();
    LayerRenderer renderer(3);
    const VisibleRenderer object = MakeObject(renderer);

    // Visible entries point at lights owned by the sets, and records point at entries of the
    // lists. Holding each set by unique_ptr keeps its address when the vector grows, and the lists
    // are sized up front, so none of those pointers goes stale between the two loops.
    std::vector<std::unique_ptr<LightSet>> sets;
    std::vector<VisibleLightList> lists(cases.size());
    nlohmann::json requests = nlohmann::json::array();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SelectionCase& c = cases[i];
        sets.push_back(std::make_unique<LightSet>());
        BuildVisibleList(*sets.back(), c.entries, c.hasMainLight, lists[i]);
        nlohmann::json lights = nlohmann::json::array();
        nlohmann::json indices = nlohmann::json::array();
        for (size_t k = 0; k < lists[i].lights.size(); ++k)
        {
            // All cases go into one request array and are answered by a single reference run; the
            // answers are matched to the cases by position.
            lights.push_back(LightJson((*sets.back())[k], lists[i].lights[k]));
            indices.push_back(k);
        }
        // The centre is sent in world space but the extent in local space; invScale relates the
        // two. The layer of 3 repeats the one given to the renderer above and must follow it.
        const AABB& local = object.transformInfo.localAABB;
        requests.push_back({{"op", "forward"},
                            {"object",
                             {{"center", AsJson(object.transformInfo.worldAABB.GetCenter())},
                              {"extent", AsJson(local.GetExtent())},
                              {"invScale", object.transformInfo.invScale},
                              {"layer", 3}}},
                            {"lights", lights},
                            {"indices", indices},
                            {"hasMainLight", c.hasMainLight},
                            {"lightmapped", c.lightmapped},
                            {"dual", false},
                            {"vertexMode", c.vertexMode},
                            {"pixelLightCount", c.pixelLightCount},
                            {"noAdditionalPass", c.noAdditionalPass},
                            {"maxVertexLights", c.maxVertexLights},
                            {"ambient", {c.ambient.r, c.ambient.g, c.ambient.b}}});
    }
    const nlohmann::json expected = lighttest::RunLightReference(requests);
    ASSERT_EQ(expected.size(), cases.size());

    // One buffer serves all cases, so later records start at non-zero offsets and the split is
    // tested there too.
    ForwardLightsBuffer buffer(kMemTempAlloc);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        const SelectionCase& c = cases[i];
        SCOPED_TRACE(c.name);
        std::vector<int> indices;
        for (size_t k = 0; k < lists[i].lights.size(); ++k)
            indices.push_back(static_cast<int>(k));
        ForwardLightsParams params;
        params.lightmapped = c.lightmapped;
        params.vertexMode = c.vertexMode;
        params.pixelLightCount = c.pixelLightCount;
        params.noAdditionalPass = c.noAdditionalPass;
        params.maxVertexLights = c.maxVertexLights;
        params.ambient = c.ambient;
        const size_t offset = ComputeForwardLights(buffer, indices.data(), static_cast<int>(indices.size()), lists[i],
                                                   object, params);
        // Looked up by offset after the call, because the buffer grows with each record. The
        // reference is used only until the next ComputeForwardLights.
        const ForwardLightsRecord& record = GetForwardLightsRecord(buffer, offset);
        const nlohmann::json& e = expected[i];

        // Indices are compared rather than pointers, and the lists in order, since the last pixel
        // and the last vertex light are the ones the fades belong to.
        EXPECT_EQ(IndexOf(lists[i], record.mainLight), e["main"].get<int>());
        std::vector<int> pixel;
        for (int k = 0; k < record.pixelLightCount; ++k)
            pixel.push_back(IndexOf(lists[i], record.GetLights()[k]));
        std::vector<int> vertex;
        for (int k = 0; k < record.vertexLightCount; ++k)
            vertex.push_back(IndexOf(lists[i], record.GetVertexLights()[k]));
        EXPECT_EQ(pixel, e["pixel"].get<std::vector<int>>());
        EXPECT_EQ(vertex, e["vertex"].get<std::vector<int>>());
        EXPECT_NEAR(record.lastPixelLightFade, e["pixelFade"].get<double>(), 1e-4);
        EXPECT_NEAR(record.lastVertexLightFade, e["vertexFade"].get<double>(), 1e-4);
        if (!c.vertexMode)
        {
            for (int k = 0; k < kSHCoefficientCount; ++k)
                EXPECT_NEAR(record.sh[k], e["sh"][static_cast<size_t>(k)].get<double>(), 1e-4) << "coefficient " << k;
        }
        else
        {
            // Compared exactly: in vertex mode nothing may be added to the harmonics, so there is
            // no rounding to allow for.
            for (int k = 0; k < kSHCoefficientCount; ++k)
                EXPECT_EQ(record.sh[k], 0.0f) << "coefficient " << k;
        }
    }
}

TEST(ForwardLights, TheFirstCaseSplitsAsExpected)
{
    // The reference could share a misreading; pin the shape of the first
    // case by hand: sun main, the important light and the brightest auto
    // light per pixel, four auto lights per vertex (the fading pixel light
    // first), the last auto light in the harmonics.
    const SelectionCase c = SelectionCases()[0];
    LightSet set;
    VisibleLightList lights;
    BuildVisibleList(set, c.entries, c.hasMainLight, lights);
    LayerRenderer renderer(3);
    const VisibleRenderer object = MakeObject(renderer);
    std::vector<int> indices;
    for (size_t k = 0; k < lights.lights.size(); ++k)
        indices.push_back(static_cast<int>(k));
    std::vector<LightScore> scores(indices.size());
    ScoreAndSortObjectLights(scores.data(), indices.data(), static_cast<int>(indices.size()), lights,
                             object.transformInfo.worldAABB.GetCenter());
    // The important light sorts ahead of the sun, so scores[2] is the best auto light. The
    // expectations below index the scores on that basis, hence the ASSERTs.
    ASSERT_EQ(scores[0].index, 1);
    ASSERT_EQ(scores[1].index, 0);

    ForwardLightsParams params;
    params.pixelLightCount = 2;
    ForwardLightsBuffer buffer(kMemTempAlloc);
    const ForwardLightsRecord& record = GetForwardLightsRecord(
        buffer, ComputeForwardLights(buffer, indices.data(), static_cast<int>(indices.size()), lights, object, params));
    EXPECT_EQ(record.mainLight, &lights.lights[0]);
    ASSERT_EQ(record.pixelLightCount, 2);
    EXPECT_EQ(record.GetLights()[0], &lights.lights[1]);
    // The sun holds rank 1 but is drawn as the main light, so the second pixel slot passes over it
    // to rank 2.
    EXPECT_EQ(record.GetLights()[1], &lights.lights[static_cast<size_t>(scores[2].index)]);
    ASSERT_EQ(record.vertexLightCount, 4);
    // The pixel light that fades is listed again at the head of the vertex lights, so the four
    // counted above include it.
    EXPECT_EQ(record.GetVertexLights()[0], record.GetLights()[1]);
    EXPECT_LT(record.lastPixelLightFade, 1.0f);
    // The fade tells how far the last pixel light stands above the next one, relative to the score
    // before it. With made-up scores 9, 5 and 1 for ranks 1 to 3 it is (5 - 1) / (9 - 1 + 0.001),
    // about 0.5. The 0.001 keeps the divisor above zero when the scores are equal.
    const float expectedFade =
        (scores[2].score - scores[3].score) / (scores[1].score - scores[3].score + 0.001f);
    EXPECT_NEAR(record.lastPixelLightFade, expectedFade, 1e-6);
}

TEST(ForwardLights, RecordsFollowEachOtherAtTheirOffsets)
{
    LightSet set;
    VisibleLightList lights;
    std::vector<Entry> entries = {{PointAt(Vector3f(1, 0, 0), 5, 1.0f, kLightRenderImportant)},
                                  {PointAt(Vector3f(0, 1, 0), 5, 0.5f)}};
    BuildVisibleList(set, entries, false, lights);
    LayerRenderer renderer(0);
    const VisibleRenderer object = MakeObject(renderer);
    const int indices[] = {0, 1};
    ForwardLightsParams params;
    // Four slots for at most two lights, so each light is a pixel light and no vertex pointers
    // enter the sizes checked below.
    params.pixelLightCount = 4;
    ForwardLightsBuffer buffer(kMemTempAlloc);
    const size_t first = ComputeForwardLights(buffer, indices, 2, lights, object, params);
    const size_t second = ComputeForwardLights(buffer, indices, 1, lights, object, params);
    EXPECT_EQ(first, 0u);
    // A record is its header followed directly by its light pointers. With 8-byte pointers the
    // second record starts 16 bytes after the first header ends, and its own single pointer adds
    // 8.
    EXPECT_EQ(second, sizeof(ForwardLightsRecord) + 2 * sizeof(VisibleLight*));
    EXPECT_EQ(buffer.size(), second + sizeof(ForwardLightsRecord) + sizeof(VisibleLight*));
    EXPECT_EQ(GetForwardLightsRecord(buffer, first).pixelLightCount, 2);
    EXPECT_EQ(GetForwardLightsRecord(buffer, second).pixelLightCount, 1);
    // The first record is read again after the second was appended, which shows that offsets stay
    // usable while the buffer grows.
    EXPECT_EQ(GetForwardLightsRecord(buffer, second).GetLights()[0], &lights.lights[0]);
}

TEST(ForwardLights, VertexLitListTakesTheBestIncludingOffScreenLights)
{
    LightSet set;
    VisibleLightList lights;
    std::vector<Entry> entries;
    // Brightness grows with the index; the last two are off screen.
    for (int i = 0; i < 6; ++i)
        entries.push_back({PointAt(Vector3f(2, 0, 0), 10, 0.2f + 0.1f * i), i >= 4});
    BuildVisibleList(set, entries, false, lights);
    LayerRenderer renderer(0);
    const VisibleRenderer object = MakeObject(renderer);
    const int indices[] = {0, 1, 2, 3, 4, 5};
    ForwardLightsBuffer buffer(kMemTempAlloc);
    // With a limit of 3 the picks are 0.7, 0.6 and 0.5, that is indices 5, 4 and 3. The first two
    // are off screen, which the forward split would have left out.
    const size_t offset = ComputeVertexLitLights(buffer, indices, 6, lights, object, 3);
    const VertexLitLightList& list = GetVertexLitLightList(buffer, offset);
    ASSERT_EQ(list.lightCount, 3);
    EXPECT_EQ(list.GetLights()[0], &lights.lights[5]);
    EXPECT_EQ(list.GetLights()[1], &lights.lights[4]);
    EXPECT_EQ(list.GetLights()[2], &lights.lights[3]);
    // Space is taken for the three lights kept, not for the six offered.
    EXPECT_EQ(buffer.size(), sizeof(VertexLitLightList) + 3 * sizeof(VisibleLight*));
}

TEST(ForwardLights, OneLightInHarmonicsEqualsPython)
{
    // A point light inside the range of a large object, a point light far
    // off, a light at the object's centre and a directional light.
    LayerRenderer renderer(0);
    const VisibleRenderer object = MakeObject(renderer);
    LightSpec sun;
    sun.type = kLightTypeDirectional;
    sun.rotation = AxisHalfAngleToQuaternion(Normalize(Vector3f(1, 2, 0.5f)), 0.8f);
    sun.color = ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f);
    sun.intensity = 0.7f;
    // The first light is about 1.3 from the object's centre, within its range of 1.5. The third is
    // at the centre itself, where there is no direction to normalise.
    const std::vector<LightSpec> descriptions = {PointAt(Vector3f(1, 1, 1), 1.5f, 1.2f), PointAt(Vector3f(5, -3, 2), 9, 0.8f),
                                          PointAt(Vector3f(0.5f, 0.2f, 0.1f), 4, 1.0f), sun};
    LightSet set(descriptions);
    nlohmann::json requests = nlohmann::json::array();
    // Weights below 1 check that a light's share is scaled, as it is when a light goes only partly
    // into the harmonics.
    const float weights[] = {1.0f, 0.5f, 1.0f, 0.25f};
    for (size_t i = 0; i < descriptions.size(); ++i)
    {
        // Left at its defaults, only to complete the JSON; AddLightToSH takes the Light itself and
        // never sees these fields.
        VisibleLight visible;
        requests.push_back({{"op", "sh_light"},
                            {"object",
                             {{"center", AsJson(object.transformInfo.worldAABB.GetCenter())},
                              {"extent", AsJson(object.transformInfo.localAABB.GetExtent())},
                              {"invScale", object.transformInfo.invScale}}},
                            {"light", LightJson(set[i], visible)},
                            {"weight", weights[i]}});
    }
    const nlohmann::json expected = lighttest::RunLightReference(requests);
    ASSERT_EQ(expected.size(), descriptions.size());
    for (size_t i = 0; i < descriptions.size(); ++i)
    {
        // AddLightToSH adds to what is there, so each light needs a zeroed array of its own.
        float sh[kSHCoefficientCount] = {};
        AddLightToSH(object, set[i], sh, weights[i]);
        for (int k = 0; k < kSHCoefficientCount; ++k)
            EXPECT_NEAR(sh[k], expected[i]["sh"][static_cast<size_t>(k)].get<double>(), 1e-5)
                << "light " << i << " coefficient " << k;
    }
}

TEST(ForwardLights, OnlyTheLightThatIsMainIsLeftToTheBasePass)
{
    // Without a main light in the list, a black directional light takes the
    // role; the first entry, a not-important directional light, is not the
    // main light and must still reach the harmonics rather than be dropped.
    LightSpec notImportant = DirectionalTo(AxisHalfAngleToQuaternion(Vector3f(1, 0, 0), 0.5f), 1.0f);
    notImportant.renderMode = kLightRenderNotImportant;
    LightSpec black = DirectionalTo(Quaternionf(0, 0, 0, 1), 1.0f);
    black.color = ColorRGBAf(0, 0, 0, 1);
    LightSet set;
    VisibleLightList lights;
    BuildVisibleList(set, {{notImportant}, {black}}, false, lights);
    LayerRenderer renderer(0);
    const VisibleRenderer object = MakeObject(renderer);
    const int indices[] = {0, 1};
    ForwardLightsParams params;
    // More slots than lights, so the not-important light stays out of the pixel list because of
    // its render mode and not for lack of room.
    params.pixelLightCount = 4;
    ForwardLightsBuffer buffer(kMemTempAlloc);
    const ForwardLightsRecord& record =
        GetForwardLightsRecord(buffer, ComputeForwardLights(buffer, indices, 2, lights, object, params));
    EXPECT_EQ(record.mainLight, &lights.lights[1]);
    EXPECT_EQ(record.pixelLightCount, 0);
    EXPECT_EQ(record.vertexLightCount, 0);
    float expected[kSHCoefficientCount] = {};
    AddLightToSH(object, set[0], expected, 1.0f);
    // AddLightToSH is given no ambient colour, while the record is built with params.ambient, so
    // coefficients 0 to 2 are not compared. From 3 up the record must equal light 0 alone at full
    // weight; the black main light adds nothing.
    for (int k = 3; k < kSHCoefficientCount; ++k)
        EXPECT_NEAR(record.sh[k], expected[k], 1e-6) << "coefficient " << k;
    // Keeps the loop above from passing on two arrays of zeros.
    EXPECT_NE(record.sh[4], 0.0f);
}

TEST(ForwardLights, ALightCullingDemotedStillLightsPerVertexAfterANearMissOfAnotherKind)
{
    // Culled as a camera at the origin looking down +z (60 degrees, aspect
    // 1.5) sees them: a spot whose cone sphere (radius 1 / cos 15) lies 1.5
    // outside the right plane is a near miss; an auto-lightmapped point whose
    // shadows cannot reach the view has a rectangle but nothing to draw in it,
    // so culling demotes it to the off-screen points, after the spot.
    LightCullingView view;
    view.nearClip = 0.3f;
    view.farClip = 100.0f;
    view.shadowDistance = 5.0f;
    view.worldToClip = lighttest::CameraWorldToClip(view.position, 60.0f, 1.5f, view.nearClip, view.farClip);
    SceneCullingParameters parameters;
    ExtractProjectionPlanes(view.worldToClip, parameters.cullingPlanes);
    // The extraction fills only the plane array; the count has to be set beside it.
    parameters.cullingPlaneCount = 6;
    // Half the view's width at depth 1 is tan 30 * 1.5 = 0.866, whose square is 0.75, so the right
    // plane's unit normal has an x part of 1 / sqrt(1.75) = 0.756. At depth 10 the plane is at x =
    // 8.66; adding 1.5 / 0.756 = 1.98 puts the spot at x = 10.64, which is 1.5 from the plane
    // along its normal and more than its radius of 1.035.
    const float rightNormalX = 1.0f / std::sqrt(1.0f + 0.75f);
    LightSpec nearMiss = PointAt(Vector3f((10.0f * 0.8660254f * rightNormalX + 1.5f) / rightNormalX, 0, 10), 1, 1);
    nearMiss.type = kLightTypeSpot;
    // In plain view, but at least 10 units from the camera even with its range of 2 taken off, so
    // the shadow distance of 5 ends well before it.
    LightSpec demoted = PointAt(Vector3f(0, 1, 12), 2, 1);
    demoted.actuallyLightmapped = true;
    demoted.lightmapping = kLightmappingAuto;
    LightSet set({nearMiss, demoted});
    VisibleLightList lights;
    CullLightList(set.data(), set.size(), parameters, view, nullptr, lights);
    // These ASSERTs pin the culling result the test depends on: the near miss comes first and the
    // demoted point second. A split that stopped at the first off-screen entry would lose the
    // point.
    ASSERT_EQ(lights.lights.size(), 2u);
    ASSERT_EQ(lights.lights[0].light, &set[0]);
    ASSERT_TRUE(lights.lights[0].offScreen) << "the spot is a near miss";
    ASSERT_EQ(lights.lights[1].light, &set[1]);
    ASSERT_FALSE(lights.lights[1].onScreen) << "the point was demoted";

    LayerRenderer renderer(0);
    const VisibleRenderer object = MakeObject(renderer);
    // The indices are given by hand with no culling per object, so the point is offered although
    // it is about 12 away with a range of 2.
    const int indices[] = {0, 1};
    ForwardLightsParams params;
    // With no pixel slots, the point can show up only per vertex or in the harmonics.
    params.pixelLightCount = 0;
    ForwardLightsBuffer buffer(kMemTempAlloc);
    const ForwardLightsRecord& record =
        GetForwardLightsRecord(buffer, ComputeForwardLights(buffer, indices, 2, lights, object, params));
    EXPECT_EQ(record.pixelLightCount, 0);
    ASSERT_EQ(record.vertexLightCount, 1) << "the near miss never lights in forward; the demoted point still does";
    EXPECT_EQ(record.GetVertexLights()[0], &lights.lights[1]);
}

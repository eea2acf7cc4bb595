// Lights into device state, read back by built-in parameter name from a
// recording device: the base pass's vertex lights, harmonics and main light,
// one light per pass, and the fixed-function lights. Expected values are
// worked by hand from the lights below.

#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using lighttest::LightSet;
using lighttest::LightSpec;

// Keeps the fixed-function calls in the order they arrive so that tests can compare them. A test
// only has to construct one: the code under test then reaches it through GetGfxDevice().
class LightRecordingDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    struct SetLightCall
    {
        int index;
        GfxVertexLight data;
    };
    // Recorded and also passed on to the base class, unlike the two overrides below, which only
    // record.
    void SetLight(int light, const GfxVertexLight& data) override
    {
        lights.push_back({light, data});
        RecordingGfxDevice::SetLight(light, data);
    }
    void DisableLights(int startLight) override { disabledFrom.push_back(startLight); }
    void SetAmbient(const Vector4f& ambient) override { ambients.push_back(ambient); }

    std::vector<SetLightCall> lights;
    std::vector<int> disabledFrom;
    std::vector<Vector4f> ambients;
};

// Looks values up by shader name rather than by the enum, so a wrong index in the enum shows up as
// a failing test. An unknown name fails the test without stopping it and yields zeros, which
// avoids reading the table at -1.
Vector4f Vector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
    return index < 0 ? Vector4f(0, 0, 0, 0) : GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
}

// Plants a value before the call under test, to tell "written" from "left alone". The ASSERT
// returns from this helper only; the calling test goes on.
void SetVector(const char* name, const Vector4f& value)
{
    int index = -1;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

// Returns a writable reference into the device's table, so a test can both read the matrix and
// plant one of its own. As the function returns a value, it has to use EXPECT rather than ASSERT.
Matrix4x4f& LightMatrix()
{
    int index = -1;
    EXPECT_TRUE(BuiltinShaderParamNames::FindMatrix("_LightMatrix0", &index));
    return GetGfxDevice().GetBuiltinParamValues().GetWritableMatrixParam(index);
}

// Compares each component on its own, so that a failure names the one that differs. The tolerance
// of 1e-5 absorbs float rounding in the products.
void ExpectVector(const Vector4f& actual, const Vector4f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what << ".y";
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what << ".z";
    EXPECT_NEAR(actual.w, expected.w, 1e-5) << what << ".w";
}

// Sets only the four fields the tests vary; the type and rotation stay at LightSpec's defaults.
LightSpec PointLight(const Vector3f& position, float range, const ColorRGBAf& color, float intensity)
{
    LightSpec description;
    description.position = position;
    description.range = range;
    description.color = color;
    description.intensity = intensity;
    return description;
}

/// A record with the given pixel and vertex lights, built as the selection writes it.
struct RecordBuilder
{
    // Owns the memory of the record that Make returns, so the builder must outlive that reference,
    // and a second Make on the same builder overwrites the first record.
    ForwardLightsBuffer buffer{kMemTempAlloc};

    const ForwardLightsRecord& Make(const VisibleLight* main, const std::vector<const VisibleLight*>& pixel,
                                    const std::vector<const VisibleLight*>& vertex, float pixelFade, float vertexFade)
    {
        // The record is followed directly by its light pointers, pixel lights first and vertex
        // lights after them. One light of each kind therefore needs the record's size plus two
        // pointers.
        buffer.resize_initialized(sizeof(ForwardLightsRecord) + sizeof(VisibleLight*) * (pixel.size() + vertex.size()));
        ForwardLightsRecord& record = *reinterpret_cast<ForwardLightsRecord*>(buffer.data());
        // Distinct, mostly non-zero coefficients; the tests here check only the constant w of SHC,
        // not these values.
        for (int k = 0; k < kSHCoefficientCount; ++k)
            record.sh[k] = 0.1f * k;
        record.mainLight = main;
        record.pixelLightCount = static_cast<int>(pixel.size());
        record.vertexLightCount = static_cast<int>(vertex.size());
        record.lastPixelLightFade = pixelFade;
        record.lastVertexLightFade = vertexFade;
        // One past the record is where the pointer list starts. The order of the two loops
        // matters, because the vertex lights are found behind pixelLightCount entries.
        const VisibleLight** list = reinterpret_cast<const VisibleLight**>(&record + 1);
        for (const VisibleLight* light : pixel)
            *list++ = light;
        for (const VisibleLight* light : vertex)
            *list++ = light;
        return record;
    }
};

// The entries point at the lights in the set, so the set must stay alive for as long as the list
// is used.
VisibleLightList ListOf(LightSet& set)
{
    VisibleLightList lights;
    LightCullingView view;
    for (int i = 0; i < set.size(); ++i)
    {
        Light& light = set[static_cast<size_t>(i)];
        // A non-directional light gets a fade that depends on its position in the set: 0.5 for the
        // first, 0.6 for the second and 0.7 for the third, so tests can recognise a light by its
        // fade.
        if (light.GetType() == kLightTypeDirectional)
            FillVisibleDirectionalLight(lights, light);
        else
            FillVisibleLight(lights, light, Sphere(light.GetWorldPosition(), light.GetRange()), Rectf(0, 0, 1, 1), true,
                             0.5f + 0.1f * i, view);
    }
    return lights;
}
} // namespace

// Covers both the filled and the empty slots, with a record that has no pixel lights and no main
// light.
TEST(LightDeviceSetup, TwoVertexLightsFillTwoSlotsAndSetTheKeyword)
{
    LightRecordingDevice device;
    LightSet set({PointLight(Vector3f(1, 2, 3), 5, ColorRGBAf(1, 0.5f, 0.25f, 1), 0.8f),
                  PointLight(Vector3f(-1, 0, 4), 2, ColorRGBAf(0.2f, 0.4f, 0.6f, 0.5f), 1.5f)});
    const VisibleLightList lights = ListOf(set);
    // Planted so that the black main colour checked at the end can only come from the call itself.
    // This is the main light's parameter, not the first vertex light's velto_LightColor0.
    SetVector("_LightColor0", Vector4f(9, 9, 9, 9));
    RecordBuilder builder;
    const ForwardLightsRecord& record = builder.Make(nullptr, {}, {&lights.lights[0], &lights.lights[1]}, 1.0f, 0.5f);
    // Starts with no keywords, so finding the vertex light keyword later proves that the call
    // enabled it.
    GlobalShaderKeywords().Reset();
    SetupForwardBaseLights(record);

    ExpectVector(Vector("velto_4LightPosX0"), Vector4f(1, -1, 0, 0), "x");
    ExpectVector(Vector("velto_4LightPosY0"), Vector4f(2, 0, 0, 0), "y");
    ExpectVector(Vector("velto_4LightPosZ0"), Vector4f(3, 4, 0, 0), "z");
    // 25 / 5^2 and 25 / 2^2; empty slots 1.
    ExpectVector(Vector("velto_4LightAtten0"), Vector4f(1, 6.25f, 1, 1), "attenuation");
    // 2 x intensity; the last vertex light also by its fade.
    ExpectVector(Vector("velto_LightColor0"), Vector4f(1.6f, 0.8f, 0.4f, 1.6f), "colour 0");
    // 2 * 1.5 * 0.5 gives a factor of 1.5, applied to (0.2, 0.4, 0.6, 0.5); alpha is scaled along
    // with the colour.
    ExpectVector(Vector("velto_LightColor1"), Vector4f(0.3f, 0.6f, 0.9f, 0.75f), "colour 1");
    ExpectVector(Vector("velto_LightColor2"), Vector4f(0, 0, 0, 0), "colour 2");
    ExpectVector(Vector("velto_LightColor3"), Vector4f(0, 0, 0, 0), "colour 3");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate("VERTEXLIGHT_ON")));
    ExpectVector(Vector("_LightColor0"), Vector4f(0, 0, 0, 0), "no main light");
}

// The same light appears in both lists, with a pixel fade of 0.25 and a vertex fade of 0.5. The
// factor must be 1.6 * 0.75 = 1.2; applying the vertex fade as well would give 0.6.
TEST(LightDeviceSetup, FadingPixelLightRepeatsAsTheFirstVertexLight)
{
    LightRecordingDevice device;
    LightSet set({PointLight(Vector3f(1, 2, 3), 5, ColorRGBAf(1, 0.5f, 0.25f, 1), 0.8f)});
    const VisibleLightList lights = ListOf(set);
    RecordBuilder builder;
    // It is also the last vertex light, but that fade is not applied to it.
    const ForwardLightsRecord& record = builder.Make(nullptr, {&lights.lights[0]}, {&lights.lights[0]}, 0.25f, 0.5f);
    SetupForwardBaseLights(record);
    ExpectVector(Vector("velto_LightColor0"), Vector4f(1.2f, 0.6f, 0.3f, 1.2f), "0.75 of 2 x 0.8");
}

TEST(LightDeviceSetup, BaseWithoutVertexLightsClearsOnlyTheKeyword)
{
    LightRecordingDevice device;
    // The planted sevens and the enabled keyword stand for what an earlier object left behind: the
    // first must survive and the second must go.
    SetVector("velto_4LightPosX0", Vector4f(7, 7, 7, 7));
    GlobalShaderKeywords().Enable(ShaderKeywords::GetOrCreate("VERTEXLIGHT_ON"));
    RecordBuilder builder;
    const ForwardLightsRecord& record = builder.Make(nullptr, {}, {}, 1.0f, 1.0f);
    SetupForwardBaseLights(record);
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate("VERTEXLIGHT_ON")));
    ExpectVector(Vector("velto_4LightPosX0"), Vector4f(7, 7, 7, 7), "left as it was");
    // The harmonics are always written: SHC's w is 1.
    EXPECT_FLOAT_EQ(Vector("velto_SHC").w, 1.0f);
}

// Starts with the point keyword enabled, so the test also shows that choosing the directional
// keyword switches the other one off.
TEST(LightDeviceSetup, MainLightSetsDirectionColourAndKeyword)
{
    LightRecordingDevice device;
    LightSpec sun;
    sun.type = kLightTypeDirectional;
    sun.rotation = AxisHalfAngleToQuaternion(Vector3f(1, 0, 0), 0.3926991f); // 45 degrees about x
    sun.color = ColorRGBAf(1, 0.9f, 0.8f, 1);
    sun.intensity = 0.5f;
    LightSet set({sun});
    const VisibleLightList lights = ListOf(set);
    RecordBuilder builder;
    const ForwardLightsRecord& record = builder.Make(&lights.lights[0], {}, {}, 1.0f, 1.0f);
    GlobalShaderKeywords().Enable(kLightKeywordPoint);
    SetupForwardBaseLights(record);
    // +z turned 45 degrees about x points to (0, -0.707, 0.707); the shaders get the way back.
    ExpectVector(Vector("_WorldSpaceLightPos0"), Vector4f(0, 0.7071068f, -0.7071068f, 0), "direction");
    // Colour times intensity, alpha included: 0.9 * 0.5 = 0.45. The doubling used for vertex
    // lights does not apply to the main light.
    ExpectVector(Vector("_LightColor0"), Vector4f(0.5f, 0.45f, 0.4f, 0.5f), "final colour");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(kLightKeywordDirectional));
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(kLightKeywordPoint));
}

TEST(LightDeviceSetup, PassLightsGivePositionOrDirectionAndTheirMatrix)
{
    LightRecordingDevice device;
    LightSpec area;
    area.type = kLightTypeArea;
    area.position = Vector3f(4, 5, 6);
    LightSpec sun;
    sun.type = kLightTypeDirectional;
    // A position that must not appear in the result, since a directional light is described by its
    // direction alone.
    sun.position = Vector3f(9, 9, 9);
    LightSet set({PointLight(Vector3f(1, 2, 3), 4, ColorRGBAf(1, 1, 1, 1), 1.0f), area, sun});

    SetupLightForPass(set[0], 0.5f);
    ExpectVector(Vector("_WorldSpaceLightPos0"), Vector4f(1, 2, 3, 1), "point position");
    ExpectVector(Vector("_LightColor0"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f), "half the colour");
    // Range-scaled: the light's own space divided by its range.
    const Matrix4x4f& matrix = LightMatrix();
    // The point lies 4 units along x from the light at (1, 2, 3), which is exactly its range, so
    // it maps to 4 / 4 = 1; the light's own position maps to 0.
    EXPECT_NEAR(matrix.MultiplyPoint3(Vector3f(5, 2, 3)).x, 1.0f, 1e-6);
    EXPECT_NEAR(matrix.MultiplyPoint3(Vector3f(1, 2, 3)).x, 0.0f, 1e-6);

    SetupLightForPass(set[1], 1.0f);
    ExpectVector(Vector("_WorldSpaceLightPos0"), Vector4f(4, 5, 6, 1), "area position");

    // A directional light without a cookie has no matrix: the last one stays.
    Matrix4x4f sentinel;
    sentinel.SetScale(Vector3f(7, 8, 9));
    // Planted after the other two passes, so that only the directional pass could have replaced
    // it.
    LightMatrix() = sentinel;
    SetupLightForPass(set[2], 1.0f);
    // The unrotated light shines along +z, so the way back to it is -z, with w = 0 for a
    // direction.
    ExpectVector(Vector("_WorldSpaceLightPos0"), Vector4f(0, 0, -1, 0), "direction back to the light");
    EXPECT_TRUE(CompareApproximately(LightMatrix(), sentinel, 1e-6f));
}

namespace
{
// Overrides the global light slot count for one test. The old value is saved before the
// constructor body overwrites it, and the destructor restores it even when a failed ASSERT leaves
// the test early.
struct DeviceLightSlots
{
    explicit DeviceLightSlots(int count) : saved(GetGraphicsCaps().gles.maxLights)
    {
        GetGraphicsCaps().gles.maxLights = count;
    }
    ~DeviceLightSlots() { GetGraphicsCaps().gles.maxLights = saved; }
    int saved;
};
} // namespace

TEST(LightDeviceSetup, ScriptVertexLightsSkipNullsWithoutGaps)
{
    LightRecordingDevice device;
    DeviceLightSlots slots(4);
    LightSet set({PointLight(Vector3f(1, 0, 0), 3, ColorRGBAf(1, 0, 0, 1), 1.0f),
                  PointLight(Vector3f(0, 1, 0), 3, ColorRGBAf(0, 1, 0, 1), 0.5f)});
    Light* array[] = {&set[0], nullptr, &set[1]};
    Graphics::SetupVertexLights(array, 3, ColorRGBAf(0.4f, 0.2f, 0.1f, 0.8f));
    ASSERT_EQ(device.ambients.size(), 1u);
    // Colour is halved while alpha stays at 0.8. The expected numbers hold in gamma space, where
    // the ambient colour is not converted first.
    ExpectVector(device.ambients[0], Vector4f(0.2f, 0.1f, 0.05f, 0.8f), "half the ambient");
    ASSERT_EQ(device.lights.size(), 2u);
    EXPECT_EQ(device.lights[0].index, 0);
    EXPECT_EQ(device.lights[1].index, 1);
    // Full green times intensity 0.5; script lights always use a fade of 1.
    EXPECT_NEAR(device.lights[1].data.color.g, 0.5f, 1e-6);
    // Three entries but two lights set, so disabling starts at 2 and not at 3.
    EXPECT_EQ(device.disabledFrom, std::vector<int>({2}));
}

TEST(LightDeviceSetup, VertexLitListStopsAtTheDevicesLightsAndUsesTheFades)
{
    LightRecordingDevice device;
    DeviceLightSlots slots(2);
    LightSet set({PointLight(Vector3f(1, 0, 0), 3, ColorRGBAf(1, 1, 1, 1), 1.0f),
                  PointLight(Vector3f(0, 1, 0), 3, ColorRGBAf(1, 1, 1, 1), 1.0f),
                  PointLight(Vector3f(0, 0, 1), 3, ColorRGBAf(1, 1, 1, 1), 1.0f)});
    const VisibleLightList lights = ListOf(set);
    // Deliberately not in set order: the fades in this order are 0.7, 0.5 and 0.6, so the results
    // show that the list's order decides and that the third entry is dropped.
    const VisibleLight* list[] = {&lights.lights[2], &lights.lights[0], &lights.lights[1]};
    SetupVertexLightList(3, list);
    ASSERT_EQ(device.lights.size(), 2u);
    // Fades 0.7 and 0.5 as the list above gave them.
    EXPECT_NEAR(device.lights[0].data.color.r, 0.7f, 1e-6);
    EXPECT_NEAR(device.lights[1].data.color.r, 0.5f, 1e-6);
    EXPECT_EQ(device.disabledFrom, std::vector<int>({2}));
}

TEST(LightDeviceSetup, ScriptVertexLightsStopAtTheDevicesSlots)
{
    // Ten lights for four slots: the surplus is not set, since the device's
    // light values past its slots are other built-in values.
    LightRecordingDevice device;
    DeviceLightSlots slots(4);
    LightSet set;
    std::vector<Light*> array;
    // The pointers are collected while the set is still growing, so adding a light must not move
    // the earlier ones.
    for (int i = 0; i < 10; ++i)
        array.push_back(&set.Add(PointLight(Vector3f(1.0f * i, 0, 0), 3, ColorRGBAf(1, 1, 1, 1), 1.0f)));
    Graphics::SetupVertexLights(array.data(), 10, ColorRGBAf(0, 0, 0, 1));
    // An ASSERT, because back() below needs a non-empty vector.
    ASSERT_EQ(device.lights.size(), 4u);
    EXPECT_EQ(device.lights.back().index, 3);
    EXPECT_EQ(device.disabledFrom, std::vector<int>({4}));
}

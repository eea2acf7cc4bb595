// The light component: the consistency check on cookies and ranges, the
// derived values the render loops read, the per-vertex light record, the
// light matrices, the keyword and colour set-up, and the halo and flare
// records kept in step with it.

#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <iterator>
#include <string>

using namespace lighttest;
using testsupport::LogCapture;

namespace
{
// The colour space reported to the lights. The service callback captures nothing, so the value
// lives outside the fixture; SetUp puts it back to 0 for each test. With 1 light colours are
// converted to linear, with 0 they are used as given.
int g_LightColorSpace = 0;

// Gives each test fresh built-in textures, global properties and global keywords, and owns what
// the test makes: lights through Make, other objects through Keep. Anything a test destroys itself
// must not be handed to either, or TearDown would destroy it twice.
class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBuiltinTextures();
        Tintora::CreateGlobalProperties();
        GlobalShaderKeywords().Reset();
        // The present services are read, changed in one entry and set again, so the other texture
        // services stay as they were. TearDown clears the entry in the same way.
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = [] { return g_LightColorSpace; };
        SetTextureServices(&textures);
        g_LightColorSpace = 0;
    }
    void TearDown() override
    {
        // Lights go before the kept objects, because a light may still refer to one of them as its
        // cookie or flare.
        for (Light* light : m_Lights)
            DestroyLight(*light);
        for (Object* object : m_Objects)
            DestroyObjectAndFree(object);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = nullptr;
        SetTextureServices(&textures);
        Tintora::DestroyGlobalProperties();
        ReleaseBuiltinTextures();
    }
    Light& Make(int type, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Light& light = MakeLight(type, position);
        m_Lights.push_back(&light);
        return light;
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    LightDevice device;
    // Outlives TearDown, so lights destroyed there can still give back their halos and flares
    // through the callbacks. Being declared after the device, it is also destroyed before it.
    EffectRecords effects;
    std::vector<Light*> m_Lights;
    std::vector<Object*> m_Objects;
};

constexpr float kTolerance = 1e-6f;

// Held in a function static because the log callback captures nothing and needs a place it can
// reach without an object.
std::vector<int>& ReportedObjects()
{
    static std::vector<int> ids;
    return ids;
}

/// The objects the reports made while it lives are about.
struct ReportedObjectCapture
{
    ReportedObjectCapture()
    {
        // Emptied at the start, so IDs left by an earlier capture are not counted.
        ReportedObjects().clear();
        SetLogEntryCallback([](const char*, int, const char*, int, int, int instanceID, int) {
            ReportedObjects().push_back(instanceID);
        });
    }
    ~ReportedObjectCapture() { SetLogEntryCallback(nullptr); }
};

TEST_F(LightTest, ACookieOfTheWrongKindIsDroppedAndTheLightTextureFollows)
{
    Texture2D* square = Keep(MakeTexture(64, 64));
    Texture2D* wide = Keep(MakeTexture(128, 64));
    Cubemap* cube = Keep(MakeCubemap(16));
    // A point light without a usable cookie falls back to this texture, which is why the refused
    // 2D cookie below expects its ID.
    const int attenuation = GetBuiltinAttenuationTexture()->GetInstanceID();
    struct Case
    {
        const char* what;
        int type;
        Texture* cookie;
        bool kept;
        int keyword;
        int lightTexture;
        int matrixKind;
    };
    // The shape of the cookie decides: point lights take cube maps, spot and directional lights
    // take 2D textures. The 128 x 64 texture is fine for a directional light, as only spots ask
    // for a square one. A spot keeps its keyword and matrix kind with or without a cookie, whereas
    // a directional light changes both.
    const Case cases[] = {
        {"point with a 2D cookie", kLightTypePoint, square, false, kLightKeywordPoint, attenuation, kLightMatrixPoint},
        {"point with a cube map", kLightTypePoint, cube, true, kLightKeywordPointCookie, cube->GetInstanceID(),
         kLightMatrixPoint},
        {"spot with a square cookie", kLightTypeSpot, square, true, kLightKeywordSpot, square->GetInstanceID(),
         kLightMatrixSpot},
        {"spot with a cube map", kLightTypeSpot, cube, false, kLightKeywordSpot, 0, kLightMatrixSpot},
        {"directional with a 2D cookie", kLightTypeDirectional, wide, true, kLightKeywordDirectionalCookie,
         wide->GetInstanceID(), kLightMatrixDirectionalCookie},
        {"directional with a cube map", kLightTypeDirectional, cube, false, kLightKeywordDirectional, 0,
         kLightMatrixNone},
    };
    for (const Case& c : cases)
    {
        Light& light = Make(c.type);
        light.SetCookie(c.cookie);
        // A refused cookie reads back as ID 0, and keyword, texture and matrix kind must then be
        // those of a light that never had one.
        EXPECT_EQ(light.GetCookieInstanceID(), c.kept ? c.cookie->GetInstanceID() : 0) << c.what;
        EXPECT_EQ(light.GetLightKeyword(), c.keyword) << c.what;
        EXPECT_EQ(light.GetLightTextureID(), c.lightTexture) << c.what;
        EXPECT_EQ(light.GetLightMatrixKind(), c.matrixKind) << c.what;
    }
}

TEST_F(LightTest, ASpotCookieThatIsNotSquareIsRefusedWithTheMessage)
{
    Texture2D* wide = Keep(MakeTexture(128, 64));
    Light& light = Make(kLightTypeSpot);
    // Both captures start before the cookie is set, since the report is made inside SetCookie.
    LogCapture log;
    ReportedObjectCapture objects;
    light.SetCookie(wide);
    EXPECT_EQ(light.GetCookieInstanceID(), 0);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Spotlight cookies must be square (width and height must be equal)");
    // The report names the light and not the texture, and there is one entry, so the refusal is
    // reported once.
    EXPECT_EQ(ReportedObjects(), std::vector<int>{light.GetInstanceID()});
    // Without its cookie the spot falls back to the scene's (none here: no built-in "Soft.psd").
    EXPECT_EQ(light.GetLightTextureID(), 0);
}

TEST_F(LightTest, TheConsistencyCheckClampsRangeAngleAndShadowValues)
{
    // Seven values go in and six come out, as strength has no expected value of its own: it must
    // read back as it was set.
    struct Case
    {
        float range, angle, cookieSize, bias, softness, fade, strength;
        float wantRange, wantAngle, wantCookieSize, wantBias, wantSoftness, wantFade;
    };
    // The first row lies below the limits and the second above those that have an upper one; the
    // third is inside and must pass unchanged. Together they give angle 1 to 179, bias 0 to 10,
    // softness 1 to 8 and fade 0.1 to 5, while range and cookie size stop at 0 from below.
    const Case cases[] = {
        {-3, 0, -1, -1, 0, 0, -2, 0, 1, 0, 0, 1, 0.1f},
        {5, 200, 4, 11, 9, 6, 7, 5, 179, 4, 10, 8, 5},
        {2, 45, 3, 0.5f, 3, 2, 0.5f, 2, 45, 3, 0.5f, 3, 2},
    };
    Light& light = Make(kLightTypeSpot);
    for (const Case& c : cases)
    {
        light.SetRange(c.range);
        light.SetCookieSize(c.cookieSize);
        light.SetShadowBias(c.bias);
        light.SetShadowSoftness(c.softness);
        light.SetShadowSoftnessFade(c.fade);
        light.SetShadowStrength(c.strength);
        // Setters of shadow values store them as they are; the check clamps.
        EXPECT_EQ(light.GetShadowBias(), c.bias);
        // Has to come after the shadow setters: setting the angle runs the consistency check,
        // which clamps the shadow values stored raw above. For the second row the bias reads 11
        // before this call and 10 after it.
        light.SetSpotAngle(c.angle);
        EXPECT_EQ(light.GetRange(), c.wantRange);
        EXPECT_EQ(light.GetSpotAngle(), c.wantAngle);
        EXPECT_EQ(light.GetCookieSize(), c.wantCookieSize);
        EXPECT_EQ(light.GetShadowBias(), c.wantBias);
        EXPECT_EQ(light.GetShadowSoftness(), c.wantSoftness);
        EXPECT_FLOAT_EQ(light.GetShadowSoftnessFade(), c.wantFade);
        EXPECT_EQ(light.GetShadowStrength(), c.strength) << "strength is never clamped";
    }
}

TEST_F(LightTest, IntensityIsClampedAndTheFinalColourFollowsTheColourSpace)
{
    Light& light = Make(kLightTypePoint);
    // Intensity runs from 0 to 8, so 12 becomes 8 and -1 becomes 0.
    light.SetIntensity(12.0f);
    EXPECT_EQ(light.GetIntensity(), 8.0f);
    light.SetIntensity(-1.0f);
    EXPECT_EQ(light.GetIntensity(), 0.0f);

    // NaN has no place in a range: every clamped value keeps the one it had;
    // the infinities go to the ends.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values inside their ranges and away from the ends, so that a NaN which is ignored can be
    // told from one clamped to a limit.
    light.SetIntensity(3.0f);
    light.SetRange(7.0f);
    light.SetSpotAngle(40.0f);
    light.SetCookieSize(2.0f);
    light.SetIntensity(nan);
    light.SetRange(nan);
    light.SetSpotAngle(nan);
    light.SetCookieSize(nan);
    EXPECT_EQ(light.GetIntensity(), 3.0f);
    EXPECT_EQ(light.GetRange(), 7.0f);
    EXPECT_EQ(light.GetSpotAngle(), 40.0f);
    EXPECT_EQ(light.GetCookieSize(), 2.0f);
    light.SetIntensity(inf);
    light.SetSpotAngle(-inf);
    EXPECT_EQ(light.GetIntensity(), 8.0f);
    EXPECT_EQ(light.GetSpotAngle(), 1.0f);
    // These setters store the NaN itself, so the check has no former value to keep and falls to
    // the low ends, 0 for bias and 1 for softness.
    light.SetShadowBias(nan);
    light.SetShadowSoftness(nan);
    light.CheckConsistency();
    EXPECT_EQ(light.GetShadowBias(), 0.0f) << "a NaN met at the check takes the low end";
    EXPECT_EQ(light.GetShadowSoftness(), 1.0f);
    light.SetIntensity(1.0f);

    // Linear values from Python: 2 ** 2.4, (0.555 / 1.055) ** 2.4, 0.04 / 12.92.
    struct Case
    {
        int colorSpace;
        ColorRGBAf color;
        float intensity;
        ColorRGBAf final;
    };
    // The colour is converted first and multiplied by the intensity afterwards. In the second row
    // green 0.5 becomes 0.2140411 and then, times 2, 0.4280823; converting the product 1.0 would
    // have given 1. Alpha takes the intensity but no conversion: 0.5 x 2 = 1.
    const Case cases[] = {
        {1, ColorRGBAf(2.0f, 0.5f, 0.04f, 0.5f), 1.0f, ColorRGBAf(5.2780316f, 0.2140411f, 0.0030960f, 0.5f)},
        {1, ColorRGBAf(2.0f, 0.5f, 0.04f, 0.5f), 2.0f, ColorRGBAf(10.556063f, 0.4280823f, 0.0061920f, 1.0f)},
        {0, ColorRGBAf(2.0f, 0.5f, 0.04f, 0.5f), 2.0f, ColorRGBAf(4.0f, 1.0f, 0.08f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        // Switched before the setters, so the final colour is worked out in the colour space of
        // the case.
        g_LightColorSpace = c.colorSpace;
        light.SetIntensity(c.intensity);
        light.SetColor(c.color);
        const ColorRGBAf& final = light.GetFinalColor();
        EXPECT_NEAR(final.r, c.final.r, 1e-5f);
        EXPECT_NEAR(final.g, c.final.g, 1e-6f);
        EXPECT_NEAR(final.b, c.final.b, 1e-6f);
        EXPECT_EQ(final.a, c.final.a) << "alpha is never converted";
    }
}

TEST_F(LightTest, TheSpotConeValuesFollowTheAngle)
{
    // The angle is left at its default of 30 degrees, so the first two values belong to a half
    // angle of 15.
    Light& light = Make(kLightTypeSpot);
    // 1 / tan(15 deg) and 1 / cos(15 deg), from Python.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 3.7320508f, kTolerance);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.0352762f, kTolerance);
    // Half of 90 is 45 degrees: the cotangent is 1 and the inverse cosine is the square root of 2.
    light.SetSpotAngle(90.0f);
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 1.0f, kTolerance);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.4142135f, kTolerance);
}

TEST_F(LightTest, ResetGivesTheSerializedDefaults)
{
    Light& light = Make(kLightTypeSpot);
    // Type, range and culling mask are moved off their defaults first, so Reset has something to
    // put back.
    light.SetRange(3);
    light.SetCullingMask(1);
    light.Reset();
    EXPECT_EQ(light.GetType(), kLightTypePoint);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetLightmappingMode(), kLightmappingAuto);
    EXPECT_EQ(light.GetShadowSettings().m_Resolution, -1);
    EXPECT_EQ(light.GetShadowBias(), 0.05f);
    EXPECT_EQ(light.GetShadowSoftness(), 4.0f);
    // -1 follows the quality level's resolution.
    EXPECT_EQ(light.GetShadowResolution(), effects.shadowResolution);
}

TEST_F(LightTest, TheVertexLightRecordDescribesEachType)
{
    Light& spot = Make(kLightTypeSpot, Vector3f(1, 2, 3));
    // Turned 90 degrees about y: local +z points along world +x.
    spot.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    spot.SetRange(5.0f);
    const GfxVertexLight& data = spot.GetVertexLightData();
    EXPECT_EQ(data.type, kLightTypeSpot);
    EXPECT_EQ(data.position, Vector4f(1, 2, 3, 1));
    EXPECT_NEAR(data.spotDirection.x, 1.0f, 1e-6f);
    EXPECT_NEAR(data.spotDirection.z, 0.0f, 1e-6f);
    EXPECT_EQ(data.spotDirection.w, 0.0f);
    EXPECT_FLOAT_EQ(data.quadAtten, 1.0f) << "25 / 5^2";
    // The full cone angle in degrees, not the half angle; lights without a cone carry -1 in this
    // field.
    EXPECT_EQ(data.spotAngle, 30.0f);
    EXPECT_EQ(data.range, 5.0f);

    // Placed away from the origin to show that its position does not enter the record, which holds
    // a direction in that field.
    Light& directional = Make(kLightTypeDirectional, Vector3f(4, 4, 4));
    const GfxVertexLight& sun = directional.GetVertexLightData();
    EXPECT_EQ(sun.position, Vector4f(0, 0, 1, 0)) << "the forward direction, w 0";
    // A fixed value for lights that are not spots; the real direction of a directional light is in
    // the position field.
    EXPECT_EQ(sun.spotDirection, Vector4f(1, 0, 0, 0));
    EXPECT_EQ(sun.spotAngle, -1.0f);
    EXPECT_EQ(sun.quadAtten, 0.0f);

    Light& point = Make(kLightTypePoint, Vector3f(-1, 0, 0));
    point.SetRange(10.0f);
    const GfxVertexLight& lamp = point.GetVertexLightData();
    EXPECT_EQ(lamp.type, kLightTypePoint);
    EXPECT_EQ(lamp.position, Vector4f(-1, 0, 0, 1));
    // 25 / 10^2 = 0.25, the same rule as for the spot above.
    EXPECT_FLOAT_EQ(lamp.quadAtten, 0.25f);
    EXPECT_EQ(lamp.spotAngle, -1.0f);

    // A move reaches the record through the transform message.
    point.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(7, 0, 0));
    // The record is asked for again after the move, so a cached one that was not refreshed would
    // still show x = -1.
    EXPECT_EQ(point.GetVertexLightData().position, Vector4f(7, 0, 0, 1));
    EXPECT_EQ(point.GetWorldPosition(), Vector3f(7, 0, 0));

    LogCapture log;
    // A type outside the known ones is accepted by the setter. The two calls together must log one
    // message.
    point.SetType(9);
    point.GetVertexLightData();
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Unsupported light type");
}

TEST_F(LightTest, SetupVertexLightScalesTheColourButNotItsAlpha)
{
    Light& light = Make(kLightTypePoint);
    light.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.5f));
    light.SetIntensity(2.0f);
    // Colour x intensity 2 x scale 0.5 gives back the colour that was set, for example 0.5 x 2 x
    // 0.5 = 0.5. Alpha takes the intensity but not the scale: 0.5 x 2 = 1.
    light.SetupVertexLight(2, 0.5f);
    ASSERT_EQ(device.lights.count(2), 1u);
    EXPECT_EQ(device.lights[2].color, ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    // The scale goes into what the device receives and not into the light's own record, so calls
    // with different scales do not build up.
    EXPECT_EQ(light.GetVertexLightData().color, ColorRGBAf(1.0f, 0.5f, 2.0f, 1.0f)) << "the kept record is unscaled";
}

TEST_F(LightTest, TheLightMatrixMapsTheLightsVolume)
{
    Light& point = Make(kLightTypePoint, Vector3f(1, 2, 3));
    point.SetRange(4.0f);
    Matrix4x4f out = Matrix4x4f::identity;
    point.GetLightMatrix(point.GetWorldToLocalMatrix(), out);
    // A point at the edge of the range maps to distance 1.
    const Vector3f edge = out.MultiplyPoint3(Vector3f(1, 2, 7));
    EXPECT_NEAR(edge.z, 1.0f, kTolerance);
    EXPECT_NEAR(edge.x, 0.0f, kTolerance);

    Light& spot = Make(kLightTypeSpot);
    spot.SetRange(2.0f);
    spot.SetSpotAngle(90.0f);
    spot.GetLightMatrix(spot.GetWorldToLocalMatrix(), out);
    // (1, 0, 2) at range 2: S gives (0.5, 0, 1); P keeps x, y, z and w = 2 / cot(45) x z = 2.
    const Vector4f cone = out * Vector4f(1, 0, 2, 1);
    EXPECT_NEAR(cone.x, 0.5f, kTolerance);
    EXPECT_NEAR(cone.z, 1.0f, kTolerance);
    EXPECT_NEAR(cone.w, 2.0f, 1e-5f);

    Texture2D* cookie = Keep(MakeTexture(16, 16));
    Light& sun = Make(kLightTypeDirectional, Vector3f(10, 0, 0));
    sun.SetCookie(cookie);
    sun.SetCookieSize(4.0f);
    sun.GetLightMatrix(sun.GetWorldToLocalMatrix(), out);
    // One cookie tile spans 4 units, centred on the light; depth is flattened.
    const Vector3f tile = out.MultiplyPoint3(Vector3f(12, 1, 9));
    EXPECT_NEAR(tile.x, 1.0f, kTolerance);
    EXPECT_NEAR(tile.y, 0.75f, kTolerance);
    EXPECT_NEAR(tile.z, 0.0f, kTolerance);

    Light& plain = Make(kLightTypeDirectional);
    Matrix4x4f untouched;
    // A scale of 3 serves as a marker: neither an identity nor a freshly built matrix would leave
    // it in place.
    untouched.SetScale(Vector3f(3, 3, 3));
    plain.GetLightMatrix(plain.GetWorldToLocalMatrix(), untouched);
    EXPECT_EQ(untouched.Get(0, 0), 3.0f) << "a directional light without cookie leaves the matrix alone";
}

TEST_F(LightTest, TheKeywordAndColourSetUpReachTheGlobalState)
{
    // The registry enters the light keywords first, so the light's value is the keyword index.
    const char* const names[] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    // GetOrCreate returns the index of a keyword that exists already, so a name entered in another
    // order shows up as a different number.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ShaderKeywords::GetOrCreate(names[i]), i) << names[i];
    // The lightmap and vertex-light keywords are built in after the shadow ones.
    struct Builtin
    {
        const char* name;
        int index;
    };
    const Builtin builtins[] = {{"LIGHTMAP_OFF", 12}, {"LIGHTMAP_ON", 13}, {"DIRLIGHTMAP_OFF", 14},
                                {"DIRLIGHTMAP_ON", 15}, {"VERTEXLIGHT_ON", 16}};
    for (const Builtin& builtin : builtins)
        EXPECT_EQ(ShaderKeywords::GetOrCreate(builtin.name), builtin.index) << builtin.name;
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // Two light keywords are on at once, together with one outside the first five, so the call
    // below has both something to clear and something to leave alone.
    keywords.Enable(kLightKeywordPoint);
    keywords.Enable(kLightKeywordSpot);
    keywords.Enable(20);
    Light& light = Make(kLightTypeDirectional);
    light.SetLightKeyword();
    // Of the five light keywords exactly one may be on afterwards, whatever was on before.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keywords.IsEnabled(i), i == kLightKeywordDirectional) << names[i];
    EXPECT_TRUE(keywords.IsEnabled(20)) << "other keywords stay";

    Light& point = Make(kLightTypePoint);
    point.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    point.SetLightColorAndTexture(0.5f);
    int colorIndex = -1;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("_LightColor0", &colorIndex));
    // The scale of 0.5 reaches all four components, alpha included, unlike the vertex light
    // set-up, which leaves alpha unscaled.
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(colorIndex), Vector4f(0.5f, 0.25f, 0.125f, 0.5f));
    // The texture is set as a global property; this point light has no cookie, so the built-in
    // attenuation texture is expected.
    Tintora::TexEnv* env = Tintora::GetGlobalProperties()->FindTexEnv(Tintora::GetPropertyID("_LightTexture0"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTextureID(), GetBuiltinAttenuationTexture()->GetTextureID());
}

TEST_F(LightTest, AttenuationAndValidityFollowTheRange)
{
    Light& light = Make(kLightTypePoint);
    light.SetRange(10.0f);
    EXPECT_EQ(light.AttenuationForSquaredDistance(0.0f), 1.0f);
    // The falloff is 1 / (1 + 25 x d^2 / range^2). At the edge of the range d equals the range,
    // which leaves 1 / 26 for any range.
    EXPECT_FLOAT_EQ(light.AttenuationForSquaredDistance(100.0f), 1.0f / 26.0f);
    EXPECT_FLOAT_EQ(QuadraticAttenuationForRange(5.0f), 1.0f);
    struct Case
    {
        int type;
        float range;
        float angle;
        bool valid;
    };
    // A point light fails at range 0 but passes at 1e-7, while a spot needs more: 0.0005 fails and
    // 0.01 passes. Directional and area lights are valid even at range 0.
    const Case cases[] = {
        {kLightTypePoint, 0.0f, 30.0f, false},  {kLightTypePoint, 1e-7f, 30.0f, true},
        {kLightTypeSpot, 0.0005f, 30.0f, false}, {kLightTypeSpot, 0.01f, 30.0f, true},
        {kLightTypeDirectional, 0.0f, 30.0f, true}, {kLightTypeArea, 0.0f, 30.0f, true},
    };
    for (const Case& c : cases)
    {
        light.SetType(c.type);
        light.SetRange(c.range);
        EXPECT_EQ(light.IsValidToRender(), c.valid) << "type " << c.type << " range " << c.range;
    }
}

TEST_F(LightTest, HaloAndFlareRecordsFollowTheLight)
{
    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
    // The light reads the halo and flare strengths from the settings in this slot, so they are in
    // place before it is made.
    SetManagerInSlot(kRenderSettingsSlot, settings);
    settings->SetHaloStrength(0.5f);
    settings->SetFlareStrength(0.75f);

    Light& light = Make(kLightTypePoint, Vector3f(1, 2, 3));
    light.GetGameObject().SetLayer(3);
    light.SetRange(4.0f);
    light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    light.SetDrawHalo(true);
    ASSERT_EQ(light.GetHaloHandle(), 1);
    // References into the map stay valid while the entry exists, and an update writes to the same
    // entry, so a later change would show through this reference too.
    const EffectRecords::Halo& halo = effects.halos.at(1);
    // Colour x (strength 0.5 x intensity 1 x alpha 1), to bytes rounded: 127.5 -> 128, 63.75 -> 64.
    EXPECT_EQ(halo.color, ColorRGBA32(128, 64, 0, 128));
    // Range 4 x halo strength 0.5.
    EXPECT_EQ(halo.size, 2.0f);
    EXPECT_EQ(halo.layerMask, 1u << 3);
    EXPECT_EQ(halo.position, Vector3f(1, 2, 3));

    Object* flareAsset = Keep(MakeTexture(4, 4));  // any object stands for the flare asset
    light.SetFlare(flareAsset);
    // 0 is the first flare handle and a valid one; a light without a flare has -1.
    ASSERT_EQ(light.GetFlareHandle(), 0);
    const EffectRecords::Flare& flare = effects.flares.at(0);
    EXPECT_EQ(flare.flare, flareAsset->GetInstanceID());
    EXPECT_FALSE(flare.directional);
    EXPECT_EQ(flare.brightness, 0.75f);
    EXPECT_EQ(flare.fadeSpeed, 3.0f);
    EXPECT_EQ(flare.ignoreLayers, 6u);
    light.SetType(kLightTypeDirectional);
    // Still found under handle 0: the change of type updates the flare and does not trade it for a
    // new one, which would have had handle 1.
    EXPECT_TRUE(effects.flares.at(0).directional);
    EXPECT_EQ(effects.flares.at(0).position, Vector3f(0, 0, 1)) << "a directional flare gets the direction";

    // The strength of the scene reaches every light.
    settings->SetHaloStrength(1.0f);
    // The size is now 4 x 1, with no call on the light itself: the settings pass the change on.
    EXPECT_EQ(effects.halos.at(1).size, 4.0f);

    light.SetEnabled(false);
    EXPECT_FALSE(light.IsInManager());
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    // One entry each shows that the handles were given back once.
    EXPECT_EQ(effects.deletedHalos, std::vector<int>{1});
    EXPECT_EQ(effects.deletedFlares, std::vector<int>{0});

    // A manager that hands out nothing leaves the light without a halo, and usable.
    effects.refuse = true;
    // Both effects are still asked for, so enabling requests new handles and is refused; the light
    // must enter the manager all the same.
    light.SetEnabled(true);
    EXPECT_TRUE(light.IsInManager());
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_EQ(light.GetFlareHandle(), -1);

    // The slot is emptied before the settings are destroyed, because the light lives on until
    // TearDown and must not meet a freed object there.
    SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
}

TEST_F(LightTest, ADestroyedLightTakesItsHaloAndFlareWithIt)
{
    // Not made through the fixture, as the test destroys this light itself.
    Light& light = MakeLight(kLightTypePoint);
    light.SetDrawHalo(true);
    // The flare can be any object here; the light's own game object saves making another.
    light.SetFlare(light.GetGameObjectPtr());
    ASSERT_EQ(effects.halos.size(), 1u);
    ASSERT_EQ(effects.flares.size(), 1u);
    // Destroyed while still enabled, as a level unload does.
    GameObject& gameObject = light.GetGameObject();
    gameObject.MarkBeingDestroyed();
    // Unlike DestroyLight, this path does not switch the light off first, so the destruction has
    // to release halo, flare and list entry by itself.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&light));
    DestroyObjectAndFree(&light);
    EXPECT_TRUE(effects.halos.empty());
    EXPECT_TRUE(effects.flares.empty());
    EXPECT_EQ(GetLightManager().GetLightCount(), 0);
    // The components left over, the transform among them, are detached and freed before the game
    // object.
    while (gameObject.GetComponentCount() > 0)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(&gameObject);
}

TEST_F(LightTest, TheTypeTreesFollowTheFileFormat)
{
    struct Field
    {
        const char* name;
        const char* type;
        TransferMetaFlags flags;
    };
    // Names, types and meta flags of the file format, in order, after the component's fields.
    const Field lightFields[] = {
        {"m_Type", "int", 0x800},        {"m_Color", "ColorRGBA", 0x800},       {"m_Intensity", "float", 0},
        {"m_Range", "float", 0x800},     {"m_SpotAngle", "float", 0x800},       {"m_CookieSize", "float", 0},
        {"m_Shadows", "ShadowSettings", 0}, {"m_Cookie", "PPtr<Texture>", 0},   {"m_DrawHalo", "bool", 0x800},
        {"m_ActuallyLightmapped", "bool", 0x800000}, {"m_Flare", "PPtr<Flare>", 0}, {"m_RenderMode", "int", 0},
        {"m_CullingMask", "BitField", 0}, {"m_Lightmapping", "int", 0},
    };
    const Field settingsFields[] = {
        {"m_Fog", "bool", 0x800},          {"m_FogColor", "ColorRGBA", 0x800},   {"m_FogMode", "int", 0x800},
        {"m_FogDensity", "float", 0x800},  {"m_LinearFogStart", "float", 0x800}, {"m_LinearFogEnd", "float", 0x800},
        {"m_AmbientLight", "ColorRGBA", 0x800}, {"m_SkyboxMaterial", "PPtr<Material>", 0x800},
        {"m_HaloStrength", "float", 0},    {"m_FlareStrength", "float", 0},      {"m_FlareFadeSpeed", "float", 0},
        {"m_HaloTexture", "PPtr<Texture2D>", 0}, {"m_SpotCookie", "PPtr<Texture2D>", 0},
    };
    // Compares the children of a tree with a table, in order, after passing over the first skip
    // entries. A failed ASSERT leaves this lambda only, so the test goes on after it.
    const auto check = [](Object& object, const Field* fields, size_t count, size_t skip, int version) {
        TypeTree tree;
        GenerateTypeTree(object, tree);
        EXPECT_EQ(tree.m_Version, version) << tree.m_Type.c_str();
        // Checked before the iterator is moved, since advancing past the end of a shorter tree
        // would be undefined.
        ASSERT_EQ(tree.m_Children.size(), skip + count) << tree.m_Type.c_str();
        auto child = tree.m_Children.begin();
        std::advance(child, skip);
        for (size_t i = 0; i < count; ++i, ++child)
        {
            EXPECT_EQ(std::string(child->m_Name.c_str()), fields[i].name);
            EXPECT_EQ(std::string(child->m_Type.c_str()), fields[i].type) << fields[i].name;
            // The alignment flag is the transfer's own bookkeeping.
            EXPECT_EQ(child->m_MetaFlag & ~(kAlignBytesFlag | kAnyChildUsesAlignBytesFlag), fields[i].flags)
                << fields[i].name;
        }
    };
    Light& light = Make(kLightTypePoint);
    // The light's tree is at version 3 and starts with two fields of the component, so 2 + 14
    // children are expected.
    check(light, lightFields, std::size(lightFields), 2, 3);
    TypeTree tree;
    GenerateTypeTree(light, tree);
    // The table above sees the shadow settings as one field, so their own children are looked up
    // and checked by name and order.
    const TypeTree* shadows = tree.FindByPath("m_Shadows");
    ASSERT_NE(shadows, nullptr);
    const char* const shadowNames[] = {"m_Type", "m_Resolution", "m_Strength", "m_Bias", "m_Softness",
                                       "m_SoftnessFade"};
    ASSERT_EQ(shadows->m_Children.size(), std::size(shadowNames));
    auto child = shadows->m_Children.begin();
    for (const char* name : shadowNames)
        EXPECT_EQ(std::string((child++)->m_Name.c_str()), name);
    EXPECT_EQ(shadows->m_Children.front().m_MetaFlag & 0x800, 0x800u);

    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
    // The settings have no component fields in front, hence a skip of 0, and their version is 1.
    check(*settings, settingsFields, std::size(settingsFields), 0, 1);
    DestroyObjectAndFree(settings);
}

} // namespace

// The scene's render settings: the fog and ambient values the device and the
// shaders get in either colour space, the consistency check, the fog amount
// flares read, the textures it binds and the built-in spot cookie.

#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lighttest;

namespace
{
// These globals feed callbacks that capture nothing. Each test that uses them sets its own start
// values, since they outlive the fixture.
int g_SettingsColorSpace = 0;
Object* g_SoftTexture = nullptr;
int g_SoftLookups = 0;

// Holds one RenderSettings in its manager slot on a test device, with built-in textures and an
// empty global sheet. Tests change the settings, then read back what reached the device's fog
// parameters, the built-in shader vectors or the global sheet.
class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The built-in textures and the global sheet must exist before AwakeAfterLoad or
        // ApplyHaloTexture runs, because these bind from the one into the other.
        InitBuiltinTextures();
        Tintora::CreateGlobalProperties();
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = [] { return g_SettingsColorSpace; };
        SetTextureServices(&textures);
        g_SettingsColorSpace = 0;
        settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
        SetManagerInSlot(kRenderSettingsSlot, settings);
    }
    void TearDown() override
    {
        // Out of the slot first, so that GetRenderSettingsPtr cannot hand out the destroyed
        // object.
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        DestroyObjectAndFree(settings);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = nullptr;
        SetTextureServices(&textures);
        // The spot cookie test installs a lookup that reads g_SoftTexture; it is removed here even
        // if that test stops early.
        SetShaderServices(nullptr);
        Tintora::DestroyGlobalProperties();
        ReleaseBuiltinTextures();
    }
    // An unknown name fails the test and returns -1 in all four components, so the bad index is
    // never used to read a parameter.
    Vector4f Builtin(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
        return index >= 0 ? device.GetBuiltinParamValues().GetVectorParam(index) : Vector4f(-1, -1, -1, -1);
    }
    static Vector4f Four(float value) { return Vector4f(value, value, value, value); }
    // An unset property gives a default TextureID, which lets the comparison fail without
    // following a null pointer.
    TextureID GlobalTexture(const char* name) const
    {
        Tintora::TexEnv* env = Tintora::GetGlobalProperties()->FindTexEnv(Tintora::GetPropertyID(name));
        return env != nullptr ? env->GetTextureID() : TextureID();
    }

    // As a member, the device is built before SetUp and destroyed after TearDown, so it is there
    // for the whole life of the settings.
    LightDevice device;
    RenderSettings* settings = nullptr;
};

TEST_F(RenderSettingsTest, FogReachesTheDeviceAsTheModeAndFourEqualFloats)
{
    struct Case
    {
        const char* what;
        bool fog;
        int mode;
        int wantMode;
        float wantStart, wantEnd, wantDensity;
    };
    // With no effective mode, the device gets a range of 10000 to 20000 and density 0 in place of
    // the stored 5, 50 and 0.25. Fog switched on with mode 0 counts as no fog.
    const Case cases[] = {
        {"fog off", false, 1, 0, 10000, 20000, 0},
        {"fog on with mode 0", true, 0, 0, 10000, 20000, 0},
        {"linear", true, 1, 1, 5, 50, 0.25f},
        {"exponential squared", true, 3, 3, 5, 50, 0.25f},
    };
    // The same settings run through all the cases, so fog is already on, with mode 0, when the
    // linear case starts.
    for (const Case& c : cases)
    {
        settings->SetFogStart(5.0f);
        settings->SetFogEnd(50.0f);
        settings->SetFogDensity(0.25f);
        settings->SetFogMode(c.mode);
        settings->SetUseFog(c.fog);
        const GfxFogParams& fog = device.GetFogParams();
        EXPECT_EQ(fog.mode, c.wantMode) << c.what;
        EXPECT_EQ(fog.start, c.wantStart) << c.what;
        EXPECT_EQ(fog.end, c.wantEnd) << c.what;
        EXPECT_EQ(fog.density, c.wantDensity) << c.what;
        // The values are checked a second time as shaders see them: each number is repeated in all
        // four components of its vector.
        EXPECT_EQ(Builtin("velto_FogStart"), Four(c.wantStart)) << c.what;
        EXPECT_EQ(Builtin("velto_FogEnd"), Four(c.wantEnd)) << c.what;
        EXPECT_EQ(Builtin("velto_FogDensity"), Four(c.wantDensity)) << c.what;
    }
}

TEST_F(RenderSettingsTest, FogAndAmbientColoursAreLinearOnlyInLinearSpace)
{
    // 0.5 in linear space is ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.2140411 (Python).
    struct Case
    {
        int colorSpace;
        ColorRGBAf ambient;
        Vector4f wantAmbient;
        float wantFogRed;
    };
    // White is a fixed point of the curve, so its ambient value is 0.5 in both spaces. Grey shows
    // the conversion: 0.2140411 x 0.5 = 0.1070206. Ambient alpha skips the curve but is halved
    // like the rest.
    const Case cases[] = {
        {0, ColorRGBAf(1, 1, 1, 1), Vector4f(0.5f, 0.5f, 0.5f, 0.5f), 0.5f},
        {1, ColorRGBAf(1, 1, 1, 1), Vector4f(0.5f, 0.5f, 0.5f, 0.5f), 0.2140411f},
        {0, ColorRGBAf(0.5f, 0.5f, 0.5f, 1), Vector4f(0.25f, 0.25f, 0.25f, 0.5f), 0.5f},
        {1, ColorRGBAf(0.5f, 0.5f, 0.5f, 1), Vector4f(0.1070206f, 0.1070206f, 0.1070206f, 0.5f), 0.2140411f},
    };
    for (const Case& c : cases)
    {
        g_SettingsColorSpace = c.colorSpace;
        // Red 0.5 moves under the curve while blue 1 stays put. An alpha of 0.5 would turn into
        // 0.214 if it were converted too.
        settings->SetFogColor(ColorRGBAf(0.5f, 0.0f, 1.0f, 0.5f));
        settings->SetAmbientLight(c.ambient);
        settings->ApplyAmbient();
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(device.ambient.empty());
        const Vector4f& ambient = device.ambient.back();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ambient[i], c.wantAmbient[i], 1e-6f) << "colour space " << c.colorSpace << " channel " << i;
        const ColorRGBAf& fog = device.GetFogParams().color;
        EXPECT_NEAR(fog.r, c.wantFogRed, 1e-6f);
        EXPECT_EQ(fog.b, 1.0f);
        EXPECT_EQ(fog.a, 0.5f) << "alpha is never converted";
        EXPECT_NEAR(Builtin("velto_FogColor").x, c.wantFogRed, 1e-6f);
    }
}

TEST_F(RenderSettingsTest, TheConsistencyCheckAndTheFogAmount)
{
    // Writing the fields directly goes round the setters, so the clamped results can only come
    // from CheckConsistency.
    settings->m_FogDensity = 2.0f;
    settings->m_HaloStrength = -1.0f;
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetFogDensity(), 1.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.0f);

    // At distance 100 the exponent is (0.01 x 100) squared = 1. The default linear range of 0 to
    // 300 would give about 0.333 instead, so the check below tells the two formulas apart.
    settings->SetFogDensity(0.01f);
    settings->SetUseFog(false);
    EXPECT_EQ(settings->FogFactorAt(100.0f), 0.0f);
    settings->SetUseFog(true);
    settings->SetFogMode(kFogLinear);
    // Exponential squared whatever the mode: 1 - exp(-1) from Python.
    EXPECT_NEAR(settings->FogFactorAt(100.0f), 0.6321206f, 1e-6f);
    EXPECT_EQ(settings->FogFactorAt(0.0f), 0.0f);
}

TEST_F(RenderSettingsTest, ResetAndTheOldAmbientName)
{
    settings->SetFogMode(1);
    settings->SetHaloStrength(0.9f);
    settings->Reset();
    EXPECT_FALSE(settings->GetUseFog());
    EXPECT_EQ(settings->GetFogMode(), kFogExp2);
    EXPECT_EQ(settings->GetFogColor(), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(settings->GetFogEnd(), 300.0f);
    EXPECT_EQ(settings->GetFogDensity(), 0.01f);
    EXPECT_EQ(settings->GetAmbientLight(), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(settings->GetHaloStrength(), 0.5f);
    EXPECT_EQ(settings->GetFlareFadeSpeed(), 3.0f);
    // Transfer names the field m_AmbientLight; this allowed rename is what ties the older name
    // m_Ambient to it.
    EXPECT_TRUE(IsAllowedFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight"));
}

TEST_F(RenderSettingsTest, AwakeBindsTheLightTexturesAndSwitchesTheLightsOff)
{
    // Cleared first, so the single 0 expected below can only come from this awake: lights are
    // disabled once, starting at index 0.
    device.disabledFrom.clear();
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(GlobalTexture("_LightTextureB0"), GetBuiltinAttenuationTexture()->GetTextureID());
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), GetBuiltinHaloFalloffTexture()->GetTextureID());
    EXPECT_EQ(device.disabledFrom, std::vector<int>{0});

    Texture2D* halo = MakeTexture(8, 8);
    // Assigning the field pushes nothing, so ApplyHaloTexture has to follow.
    settings->m_HaloTexture = halo;
    settings->ApplyHaloTexture();
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), halo->GetTextureID());
    // The field still holds the ID of the destroyed texture, but it no longer resolves, so the
    // next apply takes the built-in one.
    DestroyObjectAndFree(halo);
    settings->ApplyHaloTexture();
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), GetBuiltinHaloFalloffTexture()->GetTextureID())
        << "a halo texture that is gone falls back to the built-in one";
}

TEST_F(RenderSettingsTest, TheSpotCookieFallsBackToTheBuiltInSoftTexture)
{
    Texture2D* soft = MakeTexture(16, 16);
    g_SoftTexture = soft;
    g_SoftLookups = 0;
    ShaderServices services;
    // Every lookup is counted, and only a Texture2D named "Soft.psd" is answered; a wrong class or
    // name would show up as a null cookie.
    services.findBuiltinResource = [](int classID, const char* name) -> Object* {
        ++g_SoftLookups;
        return classID == ClassID(Texture2D) && std::string(name) == "Soft.psd" ? g_SoftTexture : nullptr;
    };
    SetShaderServices(&services);

    EXPECT_EQ(settings->GetSpotCookie(), soft);
    EXPECT_EQ(settings->GetSpotCookie(), soft);
    EXPECT_EQ(g_SoftLookups, 1) << "looked up once";
    // The scene's own cookie wins over the built-in one, even after the built-in one has been
    // found.
    Texture2D* own = MakeTexture(32, 32);
    settings->m_SpotCookie = own;
    EXPECT_EQ(settings->GetSpotCookie(), own);

    // A spot light without a cookie of its own binds the scene's.
    Light& spot = MakeLight(kLightTypeSpot);
    EXPECT_EQ(spot.GetLightTextureID(), own->GetInstanceID());
    // The light goes before the textures it may be bound to, and the global is cleared last so it
    // does not point at freed memory.
    DestroyLight(spot);
    DestroyObjectAndFree(own);
    DestroyObjectAndFree(soft);
    g_SoftTexture = nullptr;
}

TEST_F(RenderSettingsTest, TheSkyboxMaterialIsHeldByInstanceID)
{
    Material* material = Material::CreateMaterialObject(kDefaultAwakeFromLoad);
    ASSERT_NE(material, nullptr);
    settings->SetSkyboxMaterial(material);
    EXPECT_EQ(settings->GetSkyboxMaterial(), material);
    EXPECT_EQ(settings->GetSkyboxMaterialInstanceID(), material->GetInstanceID());
    settings->SetSkyboxMaterial(nullptr);
    // Null is stored as ID 0, the same as never having set a material.
    EXPECT_EQ(settings->GetSkyboxMaterialInstanceID(), 0);
    // Set again so that the material is destroyed while the settings still refer to it. The lookup
    // by ID then finds nothing and returns null, where a raw pointer would dangle.
    settings->SetSkyboxMaterial(material);
    DestroyObjectAndFree(material);
    EXPECT_EQ(settings->GetSkyboxMaterial(), nullptr) << "a destroyed material is no sky";
}

} // namespace

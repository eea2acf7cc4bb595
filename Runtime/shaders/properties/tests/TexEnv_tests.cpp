/*
 * Checks how a TexEnv, one texture environment, turns its settings into the TexEnvData record a
 * program binds. Settings go in through the environment's own setters or through a PropertySheet,
 * MakeTextureBinding fills the record, and the tests compare its texture ID, dimension, matrix and
 * identity flag. Fake textures supply chosen IDs and sizes and list the environments that use
 * them. The global sheet, the built-in environments and the default-texture function are shared
 * state outside any one test object, so the fixture starts and cleans up the runtime around each
 * test.
 */
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/properties/tests/FakeTexture.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <gtest/gtest.h>

using namespace Tintora;
using ShaderTests::FakeTexture;

namespace
{
// The device's default textures: 100 + the dimension asked for.
TextureID DefaultTextures(int dimension)
{
    return TextureID(100 + dimension);
}

class TexEnvTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeRuntime();
        SetDefaultTextureIDFunction(DefaultTextures);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp; the function is a process-wide setting, so leaving
        // it in place would carry these fake IDs into later tests.
        SetDefaultTextureIDFunction(nullptr);
        CleanupRuntime();
    }
};

TEST_F(TexEnvTest, ScaleAndOffsetNearTheirNeutralValuesSnapToThem)
{
    TexEnv env;
    // The scale is off by about 5e-7, close enough to be stored as exactly 1, which is why the
    // checks can use EXPECT_EQ on floats.
    env.SetScale(1.0000005f, 1.0f);
    EXPECT_EQ(env.GetScaleX(), 1.0f);
    EXPECT_TRUE(env.IsIdentity()) << "a neutral scale leaves the identity flag as it was";
    env.SetOffset(5e-7f, -5e-7f);
    EXPECT_EQ(env.GetOffsetX(), 0.0f);
    EXPECT_TRUE(env.IsIdentity());

    env.SetScale(2.0f, 1.0f);
    EXPECT_FALSE(env.IsIdentity());
    EXPECT_EQ(env.GetMatrix()[0], 2.0f);
    env.SetScale(1.0f, 1.0f);
    EXPECT_EQ(env.GetMatrix()[0], 1.0f);
    EXPECT_FALSE(env.IsIdentity()) << "once cleared it stays cleared";

    TexEnv component;
    // Components run scale x, scale y, offset x, offset y, so index 3 is the y offset and lands in
    // matrix element 13, in the translation column of a column-major matrix.
    component.SetScaleOffsetComponent(3, 0.5f);
    EXPECT_FALSE(component.IsIdentity());
    EXPECT_EQ(component.GetMatrix()[13], 0.5f);
    EXPECT_EQ(component.GetMatrix()[0], 1.0f);
}

TEST_F(TexEnvTest, AnEmptyEnvironmentBindsItsStandInOrTheDevicesDefault)
{
    PropertySheet sheet;
    FakeTexture standIn(50, kTextureDimension2D), builtin(60, kTextureDimension2D);
    const ShaderPropertyID standInID = GetPropertyID("_StandIn");
    // The texture goes on the global sheet while the local sheet stays empty, so the first case
    // passes only if the lookup falls through to the global one.
    GetGlobalProperties()->SetTexture(standInID, &standIn);
    // A default texture that names one of the device's built-in textures.
    const ShaderPropertyID builtinID = MakeBuiltinPropertyID(kBuiltinTexEnv, 1);
    FindBuiltinTexEnv(1)->SetBuiltinTexture(&builtin, nullptr, -1);

    struct Case
    {
        ShaderPropertyID defaultProperty;
        int declared;
        int bound;
        int expectedTexture;
        int expectedDimension;
    };
    // With a default property that yields a texture, its ID is bound and the dimension stays as it
    // was set, here none. Without one, the ID comes from DefaultTextures: 104 shows it was asked
    // for 4, 102 for 2. In the last row it is asked for 5, yet the record reports 2D.
    const Case cases[] = {
        {standInID, kTextureDimension2D, kTextureDimensionNone, 50, kTextureDimensionNone},
        {builtinID, kTextureDimension2D, kTextureDimensionNone, 60, kTextureDimensionNone},
        {kNoProperty, kTextureDimensionCube, kTextureDimensionCube, 104, kTextureDimensionCube},
        {kNoProperty, kTextureDimension2D, kTextureDimensionNone, 102, kTextureDimension2D},
        {kNoProperty, kTextureDimensionAny, kTextureDimensionAny, 105, kTextureDimension2D},
    };
    for (const Case& c : cases)
    {
        TexEnv env;
        env.SetDefaultTextureProperty(c.defaultProperty);
        env.SetDeclaredDimension(c.declared);
        // An invalid ID and no texture make the environment empty, which is what sends
        // MakeTextureBinding to the defaults.
        env.SetTextureInfo(TextureID(), c.bound, nullptr, nullptr);
        TexEnvData binding;
        env.MakeTextureBinding(GetPropertyID("_MainTex"), kNoProperty, sheet, binding);
        EXPECT_EQ(binding.textureID, TextureID(c.expectedTexture)) << c.declared;
        EXPECT_EQ(binding.GetDimension(), c.expectedDimension) << c.declared;
        EXPECT_TRUE(binding.IsIdentityMatrix());
        // Despite its name, this field carries the ID of the property the binding was made for.
        EXPECT_EQ(static_cast<int>(binding.unused), GetPropertyID("_MainTex"));
    }
}

TEST_F(TexEnvTest, APaddedTextureScalesTheBoundMatrixAndTheScaleOffsetVector)
{
    PropertySheet sheet;
    const ShaderPropertyID main = GetPropertyID("_MainTex");
    FakeTexture texture(51, kTextureDimension2D);
    // Only half the width holds the image, so x coordinates must shrink by 0.5: scale 2 becomes 1
    // and offset 0.25 becomes 0.125, the value expected in matrix element 12.
    texture.uvScale[0] = 0.5f;
    sheet.SetTextureWithScaleOffset(main, &texture, 2.0f, 1.0f, 0.25f, 0.0f);
    EXPECT_EQ(sheet.FindVector(GetPropertyID("_MainTex_ST"))->x, 1.0f) << "0.5 * scale.x";

    TexEnvData binding;
    sheet.FindTexEnv(main)->MakeTextureBinding(main, kNoProperty, sheet, binding);
    const float expected[16] = {1.0f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.125f, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(binding.matrix[i], expected[i]) << i;
    // The scale has come out as 1, but the 0.125 offset still rules out the identity.
    EXPECT_FALSE(binding.IsIdentityMatrix());

    // Unpadded and unscaled: the identity stays flagged.
    FakeTexture plain(52, kTextureDimension2D);
    sheet.SetTexture(GetPropertyID("_Plain"), &plain);
    sheet.FindTexEnv(GetPropertyID("_Plain"))->MakeTextureBinding(GetPropertyID("_Plain"), kNoProperty, sheet, binding);
    EXPECT_TRUE(binding.IsIdentityMatrix());
}

TEST_F(TexEnvTest, TheMatrixComesFromAMatrixPropertyWhenOneIsNamed)
{
    PropertySheet sheet;
    const ShaderPropertyID main = GetPropertyID("_MainTex"), rotation = GetPropertyID("_Rotation");
    float values[16];
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i + 1);
    // The elements count 1 to 16, so element 15 reads 16 from this property but 1 from an identity
    // matrix, which tells the two sources apart.
    GetGlobalProperties()->SetArray(rotation, 16, values);

    TexEnv env;
    env.SetMatrixPropertyID(rotation);
    env.SetTexGenMode(kTexGenSphereMap);
    TexEnvData binding;
    env.MakeTextureBinding(main, kNoProperty, sheet, binding);
    EXPECT_EQ(binding.matrix[15], 16.0f);
    EXPECT_FALSE(binding.IsIdentityMatrix());
    EXPECT_EQ(binding.GetTexGen(), kTexGenSphereMap);

    // The caller's matrix property wins; a missing one reads the identity.
    env.MakeTextureBinding(main, GetPropertyID("_NoSuchMatrix"), sheet, binding);
    EXPECT_EQ(binding.matrix[15], 1.0f);
    EXPECT_EQ(binding.matrix[1], 0.0f);
    // The elements now equal the identity, yet the flag stays false: it follows from a matrix
    // property being named, not from comparing the values.
    EXPECT_FALSE(binding.IsIdentityMatrix());

    const float own[16] = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    env.SetMatrix(own);
    // Setting an explicit matrix drops the property ID; otherwise the next binding would go on
    // reading _Rotation and give 1 in element 0 instead of 3.
    EXPECT_EQ(env.GetMatrixPropertyID(), kNoProperty);
    env.MakeTextureBinding(main, kNoProperty, sheet, binding);
    EXPECT_EQ(binding.matrix[0], 3.0f);
}

TEST_F(TexEnvTest, ARawDeviceTextureLeavesTheTexturesList)
{
    FakeTexture texture(53, kTextureDimension2D);
    TexEnv env;
    env.SetTextureInfo(texture.GetTextureID(), kTextureDimension2D, &texture, nullptr);
    EXPECT_EQ(texture.users.size(), 1u);
    // A bare ID has no texture object behind it, so the environment must sign off from the old
    // texture's users; the UV scale is passed in because there is no texture to ask.
    env.SetTextureIDDirect(TextureID(77), 0.5f, 1.0f);
    EXPECT_TRUE(texture.users.empty());
    EXPECT_EQ(env.GetTexture(), nullptr);
    EXPECT_EQ(env.GetBoundTextureID(), TextureID(77));
    EXPECT_EQ(env.GetUVScaleX(), 0.5f);
}

TEST_F(TexEnvTest, BuiltinTexturesWriteTheirTexelSizeToTheDevicesVector)
{
    FakeTexture texture(54, kTextureDimension2D, 128, 64);
    TexEnv* builtin = FindBuiltinTexEnv(0);
    ASSERT_NE(builtin, nullptr);
    // Valid indices run from 0 to kBuiltinTexEnvCount - 1, and the count itself yields null.
    EXPECT_EQ(FindBuiltinTexEnv(kBuiltinTexEnvCount), nullptr);
    Vector4f texelSize;
    // The texel size goes to two places, the caller's vector and device vector 5, as (1/width,
    // 1/height, width, height): (0.0078125, 0.015625, 128, 64) here.
    builtin->SetBuiltinTexture(&texture, &texelSize, 5);
    EXPECT_EQ(texelSize, Vector4f(1.0f / 128, 1.0f / 64, 128, 64));
    EXPECT_EQ(GetBuiltinPropertyValues().GetVectorParam(5), texelSize);
    EXPECT_EQ(builtin->GetTextureID(), TextureID(54));

    // A sheet asking for that built-in texture gets it.
    PropertySheet sheet;
    PropertySource source;
    EXPECT_EQ(sheet.GetTexEnvProp(MakeBuiltinPropertyID(kBuiltinTexEnv, 0), kTextureDimension2D, &source), builtin);
    EXPECT_EQ(source, kFoundBuiltin);

    builtin->SetBuiltinTexture(nullptr, nullptr, -1);
    EXPECT_FALSE(builtin->GetTextureID().IsValid());
    // The built-in environments outlive this test body while the fake texture is a local, so the
    // link between them has to end before the texture does.
    ResetBuiltinTexEnvs();
    EXPECT_TRUE(texture.users.empty()) << "a reset environment leaves the texture's list";
}

} // namespace

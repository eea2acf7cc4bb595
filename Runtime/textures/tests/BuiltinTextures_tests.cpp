/*
 * Checks the engine's built-in textures through the fixture's device, which records uploads and
 * holds the built-in shader parameters. The textures are state shared by the whole program: a test
 * makes them with InitBuiltinTextures, looks at their pixels and at the texture environments they
 * are bound to, and TearDown releases them. Because making them reads the graphics caps and writes
 * the device's parameters, a test that needs other caps or a marker value must set it before the
 * call.
 */
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/volume/Texture3D.h"

#include <cmath>
#include <cstring>

using namespace texturetest;

namespace
{
class BuiltinTextures : public TextureTest
{
protected:
    // A second InitBuiltinTextures makes nothing while the textures exist, so without this release
    // the next test would start with this one's textures and see no uploads.
    void TearDown() override
    {
        ReleaseBuiltinTextures();
        TextureTest::TearDown();
    }

    // Returns a copy, which stays valid after ReleaseBuiltinTextures; the random rotation test
    // compares such a copy with a later set.
    static std::vector<uint8_t> Pixels(Texture2D* texture)
    {
        return std::vector<uint8_t>(texture->GetRawImageData(),
                                    texture->GetRawImageData() + texture->GetCompleteImageSize());
    }
};

TEST_F(BuiltinTextures, TexturesHoldTheirValuesAndBindToTheDevice)
{
    InitBuiltinTextures();
    const size_t uploads = m_Device->uploads.size();
    InitBuiltinTextures();
    EXPECT_EQ(m_Device->uploads.size(), uploads) << "a second call makes nothing";

    struct Case
    {
        Texture2D* texture;
        int environment;
        uint8_t pixel[4];
    };
    // Each row gives the texture, the environment it must be bound to and the first pixel's four
    // bytes in memory order. Red has 0 in its last byte, unlike white.
    const Case cases[] = {
        {GetBuiltinWhiteTexture(), 0, {255, 255, 255, 255}},
        {GetBuiltinBlackTexture(), 1, {0, 0, 0, 0}},
        {GetBuiltinRedTexture(), 2, {255, 0, 0, 0}},
        {GetBuiltinGrayTexture(), 4, {127, 127, 127, 127}},
        {GetBuiltinFlatNormalTexture(), 7, {127, 127, 255, 127}},
    };
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    for (const Case& c : cases)
    {
        ASSERT_NE(c.texture, nullptr);
        EXPECT_EQ(std::memcmp(c.texture->GetRawImageData(), c.pixel, 4), 0) << c.environment;
        EXPECT_EQ(c.texture->GetHideFlags(), 13);
        EXPECT_EQ(values.GetTexEnvParam(c.environment).textureID, c.texture->GetTextureID()) << c.environment;
        const Upload* upload = m_Device->LastUploadOf(c.texture->GetTextureID());
        ASSERT_NE(upload, nullptr);
        EXPECT_EQ(std::memcmp(upload->data.data(), c.pixel, 4), 0) << "uploaded as filled";
    }
    EXPECT_TRUE(GetBuiltinRedTexture()->HasMipMap());
    EXPECT_EQ(values.GetTexEnvParam(9).textureID, GetBuiltinBlackTextureID()) << "lightmaps default to black";
    int vector = 0;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("velto_RandomRotation16_TexelSize", &vector));
    // The _TexelSize vector holds the reciprocal of the size in x and the size itself in w, here
    // for a 16 pixel texture.
    EXPECT_FLOAT_EQ(values.GetVectorParam(vector).x, 1.0f / 16);
    EXPECT_FLOAT_EQ(values.GetVectorParam(vector).w, 16.0f);
}

TEST_F(BuiltinTextures, LookupTexturesFollowTheirFormulas)
{
    InitBuiltinTextures();
    ImageReference halo;
    ASSERT_TRUE(GetBuiltinHaloFalloffTexture()->GetImageReferenceForMip(halo, 0, 0));
    EXPECT_EQ(halo.GetRowPtr(32)[32], 255);
    EXPECT_EQ(halo.GetRowPtr(32)[0], 0);
    EXPECT_EQ(halo.GetRowPtr(0)[0], 0);
    // Column 48 is 16 pixels from the centre at 32, half the radius: 1 - 0.5 x 0.5 = 0.75, and
    // 0.75 x 255 = 191.25 is stored as 191.
    EXPECT_EQ(halo.GetRowPtr(32)[48], 191);
    EXPECT_EQ(GetBuiltinHaloFalloffTexture()->GetWrapMode(), kTexWrapClamp);

    const UInt8* attenuation = GetBuiltinAttenuationTexture()->GetRawImageData();
    EXPECT_EQ(attenuation[0], 255);
    // Samples 11 columns, 0 to 970. Adding 0.5 before floor rounds to the nearest byte: a curve
    // value of 1/13.5 gives 18.89 and is stored as 19.
    for (int x = 0; x < 1024; x += 97)
        EXPECT_EQ(attenuation[x], static_cast<int>(std::floor(LightAttenuationCurve(x / 1024.0f) * 255 + 0.5f)));
    EXPECT_GT(LightAttenuationCurve(1023 / 1024.0f), 0.0f);
    EXPECT_NEAR(LightAttenuationCurve(0.5f), 1.0f / 13.5f, 1e-6);

    const UInt8* ramp = GetBuiltinGreyscaleRampTexture()->GetRawImageData();
    // Pixels take 4 bytes and rows 256 pixels, so this is the last byte of pixel 200 in row 0, and
    // the next check reads the first byte of pixel 17 in row 1.
    EXPECT_EQ(ramp[200 * 4 + 3], 200);
    EXPECT_EQ(ramp[(256 + 17) * 4], 17) << "both rows run 0..255";
}

TEST_F(BuiltinTextures, RandomRotationsAreTheSameEveryRunAndRotations)
{
    InitBuiltinTextures();
    const std::vector<uint8_t> first = Pixels(GetBuiltinRandomRotationTexture());
    ReleaseBuiltinTextures();
    InitBuiltinTextures();
    EXPECT_EQ(Pixels(GetBuiltinRandomRotationTexture()), first);
    // Each pixel is (c, -s, s, c) mapped to bytes: R equals A and G + B is 255 (within rounding).
    for (size_t i = 0; i < first.size(); i += 4)
    {
        EXPECT_EQ(first[i], first[i + 3]);
        // s and -s map to bytes that mirror each other, but each is rounded alone: s = 0.5 gives
        // 191.25 and 63.75, whose bytes add up to 254 if cut off and 255 if rounded.
        EXPECT_NEAR(first[i + 1] + first[i + 2], 255, 1);
    }
}

TEST_F(BuiltinTextures, DitherMaskSlicesComplementEachOther)
{
    InitBuiltinTextures();
    Texture3D* mask = GetBuiltinDitherMaskTexture();
    ASSERT_NE(mask, nullptr);
    const UInt8* voxels = mask->GetVoxelData();
    // Counts the voxels that are 255 in one slice of 4 x 4 = 16 bytes.
    auto count = [&](int slice) {
        int on = 0;
        for (int j = 0; j < 16; ++j)
            on += voxels[slice * 16 + j] == 255 ? 1 : 0;
        return on;
    };
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(count(15), 16);
    // Pairing slices 0 to 7 with 15 to 8 visits each of the 16 slices once.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 16; ++j)
            EXPECT_NE(voxels[i * 16 + j], voxels[(15 - i) * 16 + j]) << "slice " << i << " pixel " << j;
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetTexEnvParam(12).textureID, mask->GetTextureID());
    EXPECT_TRUE(GetBuiltinTextureIDForDimension(kTextureDimension3D).IsValid());
    EXPECT_EQ(GetBuiltinTextureIDForDimension(kTextureDimensionAny),
              GetBuiltinTextureIDForDimension(kTextureDimension2D));
}

TEST_F(BuiltinTextures, WithoutVolumeTexturesThereIsNoMaskAndNoVolumeDefault)
{
    // The cap has to be off before InitBuiltinTextures runs, since that call decides whether the
    // mask is made.
    GetGraphicsCaps().has3DTexture = false;
    int vector = 0;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("_DitherMaskLOD_TexelSize", &vector));
    // The sevens are a marker: if the call wrote a texel size for the mask that was not made, x
    // would no longer be 7 at the end.
    m_Device->GetBuiltinParamValues().SetVectorParam(vector, Vector4f(7, 7, 7, 7));
    InitBuiltinTextures();
    EXPECT_EQ(GetBuiltinDitherMaskTexture(), nullptr);
    EXPECT_FALSE(GetBuiltinTextureIDForDimension(kTextureDimension3D).IsValid());
    EXPECT_FALSE(m_Device->GetBuiltinParamValues().GetTexEnvParam(12).textureID.IsValid());
    EXPECT_EQ(m_Device->GetBuiltinParamValues().GetVectorParam(vector).x, 7.0f);
}

} // namespace

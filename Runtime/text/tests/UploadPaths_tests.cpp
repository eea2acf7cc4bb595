// Glyphs reach a dynamic font's texture by the ES 3 device's direct
// sub-image upload or by the ES 2 device's image upload: drawn back over
// Mesa, both leave the same texels, and the image path's texels are the
// image the font wrote.

#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/text/tests/TextTestSupport.h"
#include "Runtime/text/unicode/UTF16String.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

using namespace GfxDeviceTests;

namespace
{
/// Draws the texture over the whole target with its alpha in the colour
/// channels, so a target without alpha bits reads it back too.
void DrawTextureAlpha(TextureID texture)
{
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(GetGfxDevice());
    device.SetTextureParams(texture, kTextureDimension2D, 0, 1, 1, false);
    TextureCombinerBinding binding;
    binding.colorCombiner = MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierAlpha, 0, 0);
    binding.alphaCombiner = MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierValue, 0, 0);
    TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &binding, nullptr, false, false);
    ASSERT_TRUE(combiners.IsValid());
    TexEnvData record;
    record.textureID = texture;
    record.SetFlags(kTextureDimension2D, kTexGenDisabled, true);
    const Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    device.SetTextureCombinersThreadable(combiners, &record, &color);
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const float kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateTexCoord(0, kTexCoords[i][0], kTexCoords[i][1], 0.0f);
        device.ImmediateVertex(kCorners[i][0], kCorners[i][1], 0.0f);
    }
    device.ImmediateEnd();
    device.DeleteTextureCombiners(combiners);
}

class FontUpload : public DeviceTest
{
protected:
    /// The font texture's texels drawn over a 256 x 256 target.
    std::vector<uint8_t> DrawGlyphs(int level, std::vector<uint8_t>* image)
    {
        RecreateDevice(level, 256, 256);
        Font* font = MakeDynamicFont("truetype/dejavu/DejaVuSans.ttf", 20);
        const UTF16String text("The quick brown fox jumps over the lazy dog 0123456789 @|&%");
        EXPECT_TRUE(font->CacheFontForText(text.data(), static_cast<int>(text.length()), 0, 0,
                                           FormatChanges(kMemTempAlloc)));
        EXPECT_TRUE(font->CacheFontForText(text.data(), static_cast<int>(text.length()), 33, 1,
                                           FormatChanges(kMemTempAlloc)));
        Texture2D* texture = static_cast<Texture2D*>(font->GetTexture());
        EXPECT_EQ(texture->GetDataWidth(), 256);
        if (image != nullptr && texture->GetRawImageData() != nullptr)
            image->assign(texture->GetRawImageData(), texture->GetRawImageData() + 256 * 256);
        SetPassThroughState(256, 256);
        DrawTextureAlpha(texture->GetTextureID());
        const Pixels pixels = ReadBack(256, 256);
        DestroyFont(font);
        std::vector<uint8_t> coverage;
        for (size_t i = 0; i < pixels.size(); i += 4)
            coverage.push_back(pixels[i]);
        return coverage;
    }
};

TEST_P(FontUpload, BothUploadPathsLeaveTheSameTexels)
{
    std::vector<uint8_t> image;
    const std::vector<uint8_t> viaImage = DrawGlyphs(2, &image);
    const std::vector<uint8_t> direct = DrawGlyphs(3, nullptr);
    ASSERT_EQ(viaImage.size(), 256u * 256u);
    ASSERT_EQ(image.size(), 256u * 256u);
    size_t inked = 0;
    for (uint8_t value : image)
        inked += value != 0;
    EXPECT_GT(inked, 2000u);
    EXPECT_EQ(viaImage, image);
    size_t directInked = 0;
    for (uint8_t value : direct)
        directInked += value != 0;
    EXPECT_EQ(directInked, inked);
    EXPECT_EQ(direct, viaImage);
}

INSTANTIATE_TEST_SUITE_P(Levels, FontUpload, ::testing::Values(3));

} // namespace

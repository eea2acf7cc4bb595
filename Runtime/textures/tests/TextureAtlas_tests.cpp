/*
 * Packs small textures of known fill through Texture2D::PackTexturesIntoAtlas and checks the size,
 * format, rectangles and pixels that come back. The rectangles are fractions of the atlas, so the
 * tests multiply them by its data width and height to find pixels or blocks. The fixture's helpers
 * create textures through Make, which leaves their destruction to the base fixture's TearDown.
 */
#include "Runtime/core/math/Rectf.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>

using namespace texturetest;

namespace
{
class TextureAtlas : public TextureTest
{
protected:
    // Writes RGBA bytes straight into the raw image, four at a time, which fits the RGBA32 format
    // asked for here. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that
    // returns a value.
    Texture2D* Solid(int width, int height, UInt8 red, UInt8 green)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, TextureFormat::RGBA32, 0, 1));
        for (size_t i = 0; i < texture->GetRawImageDataSize(); i += 4)
        {
            UInt8* pixel = texture->GetRawImageData() + i;
            pixel[0] = red;
            pixel[1] = green;
            pixel[2] = 0;
            pixel[3] = 255;
        }
        return texture;
    }
    // One byte repeated over the whole image marks every compressed block, so a block can be
    // recognised in the atlas without decoding it.
    Texture2D* Blocks(TextureFormat format, int size, UInt8 fill)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(size, size, format, 0, 1));
        std::memset(texture->GetRawImageData(), fill, texture->GetRawImageDataSize());
        return texture;
    }
    // The atlas pixel at the centre of a rectangle.
    static const UInt8* CentreOf(Texture2D& atlas, const Rectf& rect)
    {
        // A rectangle with x 0.5, y 0, width 0.5 and height 1 in a 128 x 64 atlas gives pixel (96,
        // 32), byte offset (32 * 128 + 96) * 4 = 16768. The factor 4 limits this helper to
        // four-byte formats.
        const int x = static_cast<int>((rect.x + rect.width / 2) * atlas.GetDataWidth());
        const int y = static_cast<int>((rect.y + rect.height / 2) * atlas.GetDataHeight());
        return atlas.GetRawImageData() + (static_cast<size_t>(y) * atlas.GetDataWidth() + x) * 4;
    }
};

TEST_F(TextureAtlas, TexturesLandInTheirRectanglesAndRepeatsShareOne)
{
    Texture2D* red = Solid(64, 64, 255, 0);
    Texture2D* green = Solid(64, 64, 0, 255);
    // A null entry keeps its place in the rectangle array but gets zero width, and the repeated
    // red must not take room of its own.
    Texture2D* entries[] = {red, nullptr, green, red};
    Rectf rects[4];
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 2048, 4, entries, rects, 0, false, false));
    // Two distinct 64 x 64 images side by side make 128 x 64, so each is 0.5 wide.
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas->GetDataHeight(), 64);
    EXPECT_EQ(atlas->GetTextureFormat(), TextureFormat::ARGB32);
    EXPECT_EQ(rects[1].width, 0.0f);
    EXPECT_EQ(rects[0].x, rects[3].x);
    EXPECT_FLOAT_EQ(rects[0].width, 0.5f);
    // ARGB32 holds alpha first: red 255 is byte 1.
    EXPECT_EQ(CentreOf(*atlas, rects[0])[1], 255);
    EXPECT_EQ(CentreOf(*atlas, rects[2])[2], 255);
    EXPECT_EQ(CentreOf(*atlas, rects[2])[1], 0);
    EXPECT_TRUE(m_Device->uploads.empty()) << "without apply nothing is uploaded";
}

TEST_F(TextureAtlas, ApplyBuildsMipsUploadsAndDropsReadability)
{
    Texture2D* one = Solid(32, 32, 10, 20);
    // Initialises the source again, this time with mipmaps. No check below reads its colours.
    one->InitTexture(32, 32, TextureFormat::RGBA32, kTextureCreateMipmaps, 1);
    Texture2D* entries[] = {one};
    Rectf rect;
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 2048, 1, entries, &rect, 0, true, true));
    EXPECT_TRUE(atlas->HasMipMap());
    EXPECT_EQ(rect.width, 1.0f);
    EXPECT_TRUE(atlas->IsUploaded());
    EXPECT_EQ(atlas->GetRawImageData(), nullptr) << "a non-readable atlas drops its pixels after upload";
}

TEST_F(TextureAtlas, DXTInputsStayCompressedAndDXT1WidensToDXT5)
{
    Texture2D* first = Blocks(TextureFormat::DXT1, 16, 0x11);
    Texture2D* second = Blocks(TextureFormat::DXT1, 16, 0x22);
    Texture2D* entries[] = {first, second};
    Rectf rects[2];
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 2048, 2, entries, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), TextureFormat::DXT1);
    // The second texture's first block sits at its rectangle's corner, block aligned.
    const int x = static_cast<int>(rects[1].x * atlas->GetDataWidth());
    const int y = static_cast<int>(rects[1].y * atlas->GetDataHeight());
    EXPECT_EQ(x % 4, 0);
    // A DXT1 block covers 4 x 4 pixels in 8 bytes. In an atlas 32 wide, a corner at (16, 0) is
    // block 4, byte 32.
    const UInt8* block = atlas->GetRawImageData() + (static_cast<size_t>(y / 4) * (atlas->GetDataWidth() / 4) + x / 4) * 8;
    EXPECT_EQ(block[0], 0x22);

    Texture2D* five = Blocks(TextureFormat::DXT5, 16, 0x33);
    Texture2D* mixed[] = {first, five};
    // Packs into the same atlas and rectangle array again, so positions must be computed afresh
    // from the new rectangles.
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 2048, 2, mixed, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), TextureFormat::DXT5);
    const int fx = static_cast<int>(rects[0].x * atlas->GetDataWidth());
    const int fy = static_cast<int>(rects[0].y * atlas->GetDataHeight());
    const UInt8* widened =
        atlas->GetRawImageData() + (static_cast<size_t>(fy / 4) * (atlas->GetDataWidth() / 4) + fx / 4) * 16;
    // A DXT5 block is 16 bytes, 8 of alpha and then 8 of colour, so byte 8 is the first colour
    // byte.
    EXPECT_EQ(widened[8], 0x11) << "the colour half follows an opaque alpha half";

    Texture2D* plain = Solid(16, 16, 1, 2);
    Texture2D* withPlain[] = {first, plain};
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 2048, 2, withPlain, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), TextureFormat::ARGB32) << "one uncompressed input makes the atlas uncompressed";
}

TEST_F(TextureAtlas, ATextureLargerThanTheMaximumIsHalvedUntilItFits)
{
    Texture2D* wide = Solid(3000, 8, 200, 0);
    Texture2D* entries[] = {wide};
    Rectf rect;
    Texture2D* atlas = Make<Texture2D>();
    ASSERT_TRUE(Texture2D::PackTexturesIntoAtlas(*atlas, 1024, 1, entries, &rect, 0, false, false));
    EXPECT_LE(atlas->GetDataWidth(), 1024);
    // Halving 3000 gives 1500, still above 1024, and then 750. The rectangle must span those 750
    // pixels whatever width the atlas has.
    EXPECT_FLOAT_EQ(rect.width * atlas->GetDataWidth(), 750.0f);
    EXPECT_EQ(CentreOf(*atlas, rect)[1], 200) << "the scaled copy keeps the colour";
}

} // namespace

// Game Center's pictures as the textures scripts receive: the default user
// image and a photo, whose size and pixels are the stand-in image's.

#include "Host/UIKit/Image.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <thread>

using namespace texturetest;

namespace
{
class GameCenterImages : public TextureTest
{
protected:
    // The image carries only an instance ID, so the texture is looked up by it; the result is null
    // when no such object exists. A texture that is found joins m_Objects, the fixture's list of
    // objects.
    Texture2D* TextureOf(const GameCenterImagePtr& image)
    {
        EXPECT_NE(image, nullptr);
        Texture2D* texture = static_cast<Texture2D*>(Object::FindObjectByInstanceID(image->textureInstanceID));
        if (texture != nullptr)
            m_Objects.push_back(texture);
        return texture;
    }
};

TEST_F(GameCenterImages, TheDefaultUserImageIsA76PixelARGB32Texture)
{
    Texture2D* texture = TextureOf(CreateDefaultUserImage());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 76);
    EXPECT_EQ(texture->GetDataHeight(), 76);
    EXPECT_EQ(texture->GetTextureFormat(), TextureFormat::ARGB32);
    EXPECT_FALSE(texture->HasMipMap());
}

TEST_F(GameCenterImages, APhotoBecomesATextureOfItsPixelsTopRowFirst)
{
    // 3 x 2 pixels at scale 2 (1.5 x 1 points), RGBA rows from the top.
    std::vector<uint8_t> pixels;
    // Red depends on x, green on y and alpha on x again, so swapped rows, columns or channels show
    // up: pixel (2, 1) is (160, 200, 9, 102).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200), 9,
                                         static_cast<uint8_t>(100 + x)});
    const HostUIKit::Image photo(3, 2, 2.0f, pixels);
    Texture2D* texture = TextureOf(CreateTextureFromImage(&photo));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 3) << "sized by the pixels, not the points";
    EXPECT_EQ(texture->GetDataHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // GetPixel counts rows from the bottom and the photo from the top, hence 1 - y. The
            // tolerance of 0.01 of a byte step leaves room for float error only, so the bytes must
            // match exactly.
            const ColorRGBAf colour = texture->GetPixel(0, x, 1 - y);
            const uint8_t* want = &pixels[static_cast<size_t>((y * 3 + x) * 4)];
            EXPECT_NEAR(colour.r * 255, want[0], 0.01);
            EXPECT_NEAR(colour.g * 255, want[1], 0.01);
            EXPECT_NEAR(colour.a * 255, want[3], 0.01);
        }
    EXPECT_TRUE(texture->IsUploaded());
}

TEST_F(GameCenterImages, APhotoFromACompletionThreadIsUploadedByTheMainThread)
{
    // 2 x 2 pixels of 4 bytes make the 16 bytes.
    const HostUIKit::Image photo(2, 2, 1.0f, std::vector<uint8_t>(16, 50));
    GameCenterImagePtr image;
    // The thread writes image through the captured reference. It may be read here only after join,
    // which also orders that write before the read.
    std::thread completion([&] { image = CreateTextureFromImage(&photo); });
    completion.join();
    Texture2D* texture = TextureOf(image);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_TRUE(m_Device->uploads.empty()) << "no device call off the main thread";
    // Until this call on the main thread the texture exists with its pixels but has no upload; the
    // call makes the one that was held back.
    UploadPendingTextures();
    EXPECT_TRUE(texture->IsUploaded());
}

} // namespace

/*
 * Drives Texture2D through creation, pixel access, upload, serialization and the queue filled by a
 * loading thread, and checks what arrives at a test device that records uploads. Many tests start
 * from MakeGradient, whose pixels hold their own coordinates, so a misplaced copy shows which
 * texel it came from. Refused calls are checked through their message in m_Log, often together
 * with state that must not change, and the log is cleared where an earlier message could hide a
 * missing one. Device capabilities and the master texture limit are shared state, set before the
 * calls that depend on them.
 */
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <cstring>
#include <thread>

using namespace texturetest;

namespace
{
class Texture2DTest : public TextureTest
{
protected:
    // A texture of the size whose RGBA32 pixel (x, y) is (x, y, 7, 255).
    Texture2D* MakeGradient(int width, int height, int flags = 0)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, TextureFormat::RGBA32, flags, 1));
        ImageReference image;
        // Writes straight into the pixels of mip 0. Smaller mips are not filled here, so a test
        // that needs them calls RebuildMipMap afterwards.
        EXPECT_TRUE(texture->GetImageReferenceForMip(image, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                UInt8* pixel = image.GetRowPtr(y) + x * 4;
                // A coordinate is stored in one byte, so it identifies the texel only for sides up
                // to 256.
                pixel[0] = static_cast<UInt8>(x);
                pixel[1] = static_cast<UInt8>(y);
                pixel[2] = 7;
                pixel[3] = 255;
            }
        return texture;
    }
};

TEST_F(Texture2DTest, InitTextureRefusesSidesAndFormatsAndLeavesTheTexture)
{
    struct Case
    {
        int width;
        int height;
        int format;
        const char* message;
    };
    const Case cases[] = {
        {10001, 1, 4, "Texture has out of range width / height"},
        {-1, 16, 4, "Texture has out of range width / height"},
        {16, 16, 37, "TextureFormat is invalid!"},
        {16, 16, 0, "TextureFormat is invalid!"},
    };
    Texture2D* texture = MakeGradient(4, 4);
    // The same pointer after each refusal shows that the arguments are checked before the old
    // pixels are released or replaced.
    UInt8* before = texture->GetRawImageData();
    for (const Case& c : cases)
    {
        m_Log->Clear();
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, static_cast<TextureFormat>(c.format), 0, 1));
        EXPECT_TRUE(m_Log->Contains(c.message)) << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(texture->GetRawImageData(), before);
        EXPECT_EQ(texture->GetDataWidth(), 4);
    }
}

TEST_F(Texture2DTest, TheLargestSideInitialisesWithSizesInSixtyFourBits)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(10000, 1, TextureFormat::ARGBFloat, kTextureCreateMipmaps, 1));
    // Each level halves the width and rounds down, as from 625 to 312, while the height stays 1.
    // The 14 levels hold 19995 pixels of 16 bytes, 319920 bytes in all.
    EXPECT_EQ(texture->GetCompleteImageSize(), (10000 + 5000 + 2500 + 1250 + 625 + 312 + 156 + 78 + 39 + 19 + 9 + 4 +
                                                2 + 1) * 16);
    // Two frames of 10000 x 10000 ARGBFloat are above 2^31 bytes: refused before anything is allocated.
    EXPECT_FALSE(texture->InitTexture(10000, 10000, TextureFormat::ARGBFloat, 0, 2));
    // One such frame is 1.6e9 bytes and still fits below 2^31 (about 2.147e9); two make 3.2e9. The
    // check therefore has to include the image count and work in 64 bits.
    EXPECT_EQ(texture->GetDataWidth(), 10000);
}

TEST_F(Texture2DTest, UploadsOwnPixelsWhenTheDeviceTakesTheSize)
{
    Texture2D* texture = MakeGradient(8, 4, kTextureCreateMipmaps);
    texture->UploadTexture(false);
    const Upload* upload = m_Device->LastUploadOf(texture->GetTextureID());
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(upload->width, 8);
    EXPECT_EQ(upload->height, 4);
    // The levels are 8x4, 4x2, 2x1 and 1x1: the shorter side stays at 1 while the longer one goes
    // on halving.
    EXPECT_EQ(upload->mipCount, 4);
    EXPECT_EQ(upload->flags, 1u) << "a first upload is a new texture";
    EXPECT_EQ(upload->data.size(), static_cast<size_t>(texture->GetCompleteImageSize()));
    EXPECT_EQ(std::memcmp(upload->data.data(), texture->GetRawImageData(), upload->data.size()), 0);
    EXPECT_EQ(TextureIdMap::Find(texture->GetTextureID()), texture);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 8);

    texture->UploadTexture(false);
    EXPECT_EQ(m_Device->uploads.back().flags, 0u) << "later uploads replace the contents";
}

TEST_F(Texture2DTest, RestrictedNonPowerOfTwoWithoutMipsKeepsTheSizeAndClamps)
{
    // The capability is set before the texture is made, because the clamp is already expected
    // right after creation, before any upload.
    GetGraphicsCaps().npot = kNPOTRestricted;
    Texture2D* texture = MakeGradient(100, 60);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    texture->UploadTexture(false);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].width, 100);
    EXPECT_EQ(m_Device->uploads[0].height, 60);
    // Without mips the original size goes to the device, so no second, padded copy is made.
    EXPECT_FALSE(texture->IsUnscaledUploaded());
}

TEST_F(Texture2DTest, RestrictedNonPowerOfTwoWithMipsUploadsScaledAndPaddedCopies)
{
    GetGraphicsCaps().npot = kNPOTRestricted;
    Texture2D* texture = MakeGradient(100, 60, kTextureCreateMipmaps);
    texture->RebuildMipMap();
    // Each side goes up to the next power of two by itself, 100 to 128 and 60 to 64.
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    texture->UploadTexture(false);

    const Upload* scaled = m_Device->LastUploadOf(texture->GetScaledTextureID());
    const Upload* padded = m_Device->LastUploadOf(texture->GetUnscaledTextureID());
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(padded, nullptr);
    // With two copies on the device, the plain texture ID names the padded one.
    EXPECT_EQ(texture->GetTextureID(), texture->GetUnscaledTextureID());
    for (const Upload* upload : {scaled, padded})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        // The count follows the enlarged size: from 128 down to 1 there are 8 levels, where 100
        // would give 7.
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_EQ(upload->data.size(), static_cast<size_t>(FullMipChainByteSize(128, 64, TextureFormat::RGBA32)));
    }
    // The padded copy holds the pixels at the bottom left and repeats the last column and row.
    auto paddedPixel = [&](int x, int y) { return &padded->data[static_cast<size_t>(y * 128 + x) * 4]; };
    EXPECT_EQ(paddedPixel(37, 21)[0], 37);
    EXPECT_EQ(paddedPixel(37, 21)[1], 21);
    // Column 120 lies past the 100 source columns and repeats column 99. In the same way row 63
    // below repeats row 59, the last of 60.
    EXPECT_EQ(paddedPixel(120, 10)[0], 99);
    EXPECT_EQ(paddedPixel(120, 10)[1], 10);
    EXPECT_EQ(paddedPixel(5, 63)[1], 59);
    // The scaled copy stretches the whole image: its right column comes from the last source column.
    const UInt8* scaledRight = &scaled->data[static_cast<size_t>(32 * 128 + 127) * 4];
    // The red of the last source column is 99. The limit of 97 leaves room for the filter to mix
    // in neighbouring columns.
    EXPECT_GE(scaledRight[0], 97);
    EXPECT_EQ(scaled->data[static_cast<size_t>(32 * 128 + 0) * 4], 0);
}

TEST_F(Texture2DTest, MasterLimitSkipsTopMipsOfMipmappedTexturesOnly)
{
    Texture::SetMasterTextureLimit(2, false);
    Texture2D* mipped = MakeGradient(16, 16, kTextureCreateMipmaps);
    Texture2D* single = MakeGradient(16, 16);
    mipped->UploadTexture(false);
    single->UploadTexture(false);
    // A limit of 2 starts the 16x16 texture at its 4x4 level. The texture without mips has no
    // smaller level to start from and keeps 0.
    EXPECT_EQ(m_Device->LastUploadOf(mipped->GetTextureID())->baseLevel, 2);
    EXPECT_EQ(m_Device->LastUploadOf(single->GetTextureID())->baseLevel, 0);
    // The limit is global to all textures, so it is set back here; otherwise later tests would
    // upload from level 2 as well.
    Texture::SetMasterTextureLimit(0, false);
}

TEST_F(Texture2DTest, ANonReadableTextureDropsItsPixelsAfterUpload)
{
    Texture2D* texture = MakeGradient(4, 4);
    // The first argument leaves the mips alone and the second gives up readability, so the pixels
    // are released once the device has them.
    texture->Apply(false, true);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    // Reading without pixels answers white and logs a message, so a caller gets a defined colour.
    EXPECT_EQ(texture->GetPixel(0, 0, 0).r, 1.0f);
    EXPECT_TRUE(m_Log->Contains("is not readable, the texture memory can not be accessed from scripts"));
    m_Log->Clear();
    texture->UploadTexture(false);
    EXPECT_TRUE(m_Log->Contains("No Texture memory available to upload"));
}

TEST_F(Texture2DTest, PixelOperationsCheckTheFrameAndTheMip)
{
    Texture2D* texture = MakeGradient(4, 4, kTextureCreateMipmaps);
    const ColorRGBAf white = texture->GetPixel(1, 0, 0);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_TRUE(m_Log->Contains("GetPixel called on an undefined image (valid values are 0 - 0"));
    texture->SetPixel(-1, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_TRUE(m_Log->Contains("SetPixel called on an undefined image"));
    ColorRGBAf colors[4];
    // A 4x4 texture has the mips 0 to 2, so mip 3 is the first one out of range.
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 1, colors, 3, 0));
    EXPECT_TRUE(m_Log->Contains("Invalid mip level"));
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 3, colors, 0, 0)) << "three colours cannot take a 2x2 rectangle";
}

TEST_F(Texture2DTest, PixelsRoundTripThroughTheFormatsAndTheWrapMode)
{
    Texture2D* texture = MakeGradient(4, 2);
    const ColorRGBAf pixel = texture->GetPixel(0, 3, 1);
    EXPECT_FLOAT_EQ(pixel.r, 3 / 255.0f);
    EXPECT_FLOAT_EQ(pixel.g, 1 / 255.0f);
    texture->SetWrapMode(kTexWrapRepeat);
    // Both coordinates are wrapped: x 5 becomes 1 in a width of 4, and y 3 becomes 1 in a height
    // of 2. Clamping gives x 3 instead.
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 5, 3).r, 1 / 255.0f) << "repeat wraps x 5 to 1";
    texture->SetWrapMode(kTexWrapClamp);
    EXPECT_FLOAT_EQ(texture->GetPixel(0, 5, 3).r, 3 / 255.0f);

    std::vector<ColorRGBA32> colors(8, ColorRGBA32(9, 8, 7, 6));
    texture->SetPixels32(0, colors.data(), 8);
    std::vector<ColorRGBA32> back(8);
    ASSERT_TRUE(texture->GetPixels32(0, back.data()));
    EXPECT_EQ(back[5].r, 9);
    EXPECT_EQ(back[5].a, 6);
    texture->SetPixels32(0, colors.data(), 7);
    EXPECT_EQ(texture->GetPixel(0, 0, 0).r, 9 / 255.0f) << "a count that is not the mip's is ignored";
}

TEST_F(Texture2DTest, GetPixels32DecodesTheSmallestMipOfACompressedTexture)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(8, 8, TextureFormat::PVRTC_RGB2, kTextureCreateMipmaps, 1));
    std::memset(texture->GetRawImageData(), 0, texture->GetRawImageDataSize());
    // Mip 3 of an 8x8 texture is 1x1, while a PVRTC block of this format covers 8x4 pixels. The
    // second colour stands guard behind the one allowed result and would change if the decoder
    // wrote the rest of the block.
    ColorRGBA32 colors[2] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(1, 2, 3, 4)};
    EXPECT_TRUE(texture->GetPixels32(3, colors));
    EXPECT_EQ(colors[1].r, 1) << "exactly one colour is written for the 1x1 mip";
}

TEST_F(Texture2DTest, ReadPixelsClipsReadsAndFlips)
{
    Texture2D* texture = MakeGradient(4, 4);
    // The source rectangle is fine here. The destination column 4 is what lies outside, as the
    // texture's columns end at 3.
    texture->ReadPixels(0, 0, 0, 2, 2, 4, 0, false, false);
    EXPECT_TRUE(m_Log->Contains("Trying to read pixels out of bounds"));
    m_Log->Clear();
    texture->ReadPixels(0, 0, 0, -1, 2, 0, 0, false, false);
    EXPECT_TRUE(m_Log->Contains("Negative read pixels rectangle width"));

    Texture2D* rgb = Make<Texture2D>();
    ASSERT_TRUE(rgb->InitTexture(4, 4, TextureFormat::RGB24, 0, 1));
    m_Device->framebufferWidth = 8;
    m_Device->framebufferHeight = 8;
    m_Device->framebuffer.assign(8 * 8 * 4, 0);
    // Red holds row * 10 + column, at most 77, so a value read back names its source pixel: 23 is
    // row 2, column 3.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            m_Device->framebuffer[static_cast<size_t>(y * 8 + x) * 4] = static_cast<uint8_t>(y * 10 + x);
    m_Device->BeginFrame();
    m_Log->Clear();
    // Asks for 6x6 from (-1, 2): clipped to 5 wide from x 0, and to 3 rows at destination row 1.
    rgb->ReadPixels(0, -1, 2, 6, 6, 0, 1, true, false);
    m_Device->EndFrame();
    // A rectangle that partly leaves the framebuffer is clipped without a message, unlike the two
    // refused calls above.
    EXPECT_EQ(m_Log->Count(), 0u);
    // Rows 2..4 of the framebuffer land in rows 1..3, flipped: row 1 holds framebuffer row 4.
    EXPECT_EQ(rgb->GetPixel(0, 0, 1).r, 40 / 255.0f);
    EXPECT_EQ(rgb->GetPixel(0, 3, 3).r, 23 / 255.0f);
    EXPECT_EQ(rgb->GetPixel(0, 0, 0).r, 205 / 255.0f) << "row 0 is untouched (0xCD)";
}

TEST_F(Texture2DTest, SerializedTextureReadsBackAndUploadsOnLoad)
{
    Texture2D* source = MakeGradient(8, 4, kTextureCreateMipmaps);
    source->SetFilterMode(kTexFilterPoint);
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    WriteObjectToBuffer(*source, bytes);

    Texture2D* copy = Make<Texture2D>();
    ReadObjectFromBuffer(*copy, bytes);
    // Reading back a sound texture must not log anything, so a repaired or refused field would
    // show here.
    EXPECT_EQ(m_Log->Count(), 0u);
    EXPECT_EQ(copy->GetDataWidth(), 8);
    EXPECT_EQ(copy->GetFilterMode(), kTexFilterPoint);
    ASSERT_EQ(copy->GetRawImageDataSize(), source->GetRawImageDataSize());
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), source->GetRawImageDataSize()), 0);
    // The upload belongs to this step of loading, so the copy counts as uploaded only after it.
    copy->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(copy->IsUploaded());
}

TEST_F(Texture2DTest, SerializedSizesThatDisagreeWithTheImageDataAreRefused)
{
    // Field offsets after the name (an empty string: 4 bytes): width 4, height 8, complete size 12, format 16.
    struct Case
    {
        const char* what;
        size_t offset;
        int value;
    };
    const Case cases[] = {
        {"width larger than the data", 4, 64},
        {"complete image size larger than the data", 12, 4096},
        {"a block format of the same size", 16, static_cast<int>(TextureFormat::DXT5)},
        {"an invalid format", 16, 37},
    };
    Texture2D* source = MakeGradient(8, 4);
    // The 8x4 RGBA32 source holds 8 * 4 * 4 = 128 bytes of pixels. A width of 64 would need 1024,
    // so the loader has to compare the header with the data it really has.
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    WriteObjectToBuffer(*source, bytes);
    for (const Case& c : cases)
    {
        // Each case starts again from the intact bytes, so exactly one field is wrong at a time.
        // The offsets hold only while the name is empty; a longer one would shift them all.
        dynamic_array<UInt8> damaged(bytes);
        std::memcpy(damaged.data() + c.offset, &c.value, 4);
        Texture2D* copy = Make<Texture2D>();
        m_Log->Clear();
        ReadObjectFromBuffer(*copy, damaged);
        // A texture whose fields disagree ends up without any pixels, so later code cannot read
        // past a buffer that is too short.
        EXPECT_EQ(copy->GetRawImageData(), nullptr) << c.what;
        EXPECT_GE(m_Log->Count(), 1u) << c.what;
    }
}

TEST_F(Texture2DTest, QueuedTexturesUploadInThePreloadStep)
{
    Texture2D* first = MakeGradient(4, 4);
    Texture2D* second = MakeGradient(4, 4);
    // The threaded awake only queues the textures. The join makes sure both are in the queue
    // before it is counted, and the device has seen no upload by then.
    std::thread loader([&] {
        first->AwakeAfterLoadThreaded();
        second->AwakeAfterLoadThreaded();
    });
    loader.join();
    EXPECT_EQ(CountPendingTextureUploads(), 2);
    EXPECT_TRUE(m_Device->uploads.empty());
    // Destroying a queued texture has to take it out of the queue, or the next step would upload
    // an object that no longer exists.
    Destroy(second);
    EXPECT_EQ(CountPendingTextureUploads(), 1) << "a destroyed texture leaves the queue";
    UploadPendingTextures();
    EXPECT_EQ(CountPendingTextureUploads(), 0);
    ASSERT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_EQ(m_Device->uploads[0].texture, first->GetTextureID());
}

TEST_F(Texture2DTest, DeviceSizesFollowTheNonPowerOfTwoSupport)
{
    struct Case
    {
        int npot;
        int size;
        bool mipmaps;
        TextureFormat format;
        int expected;
    };
    // A plain format grows to 128 with mips on restricted support, or always without support. The
    // compressed formats are stricter: 20 grows to 32 on restricted support even without mips, and
    // a DXT1 side of 30 grows to 32 on full support, as it does not fill whole 4x4 blocks.
    const Case cases[] = {
        {kNPOTFull, 100, true, TextureFormat::RGBA32, 100},   {kNPOTRestricted, 100, false, TextureFormat::RGBA32, 100},
        {kNPOTRestricted, 100, true, TextureFormat::RGBA32, 128}, {kNPOTNone, 100, false, TextureFormat::RGBA32, 128},
        {kNPOTFull, 30, false, TextureFormat::DXT1, 32},      {kNPOTRestricted, 20, false, TextureFormat::ETC_RGB4, 32},
        {kNPOTFull, 20, false, TextureFormat::ETC_RGB4, 20},
    };
    for (const Case& c : cases)
    {
        // The support level is not an argument: GetDeviceTextureSize reads it from the shared
        // capabilities, so it has to be set before each call.
        GetGraphicsCaps().npot = c.npot;
        EXPECT_EQ(GetDeviceTextureSize(c.size, c.mipmaps, c.format), c.expected)
            << "npot " << c.npot << " size " << c.size << " format " << static_cast<int>(c.format);
    }
}

} // namespace

// Compressed textures on Mesa through both devices: formats the GPU takes
// drawn natively against the same data decoded in software, formats it
// lacks decoded with the image module's decoder, small decoded levels not
// skewed, and an ES 3 multisampled target resolved.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/image/decode/DecompressTextureImage.h"

#include <gtest/gtest.h>

#include <random>

using GfxDeviceTests::DeviceTest;
using GfxDeviceTests::Pixels;

namespace
{
// Textures are made as large as the fixture's target, so a byte index in the read-back is the same
// index in the software-decoded image and the two can be compared directly.
constexpr int kSide = DeviceTest::kSize;

// Any bit pattern is a valid block of these formats.
std::vector<uint8_t> RandomBlocks(TextureFormat format, int width, int height, unsigned seed)
{
    // The standard fixes the output sequence of mt19937, so a seed gives the same blocks in each
    // run and a failure can be repeated. The cast keeps the low eight bits of each number.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(static_cast<size_t>(GetImageSize(width, height, format)));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// Counts differing channels, not pixels. A difference in length is added to the count, so a
// read-back that came out short or empty cannot pass as equal. The bytes are promoted to int
// before the subtraction: 3 - 5 gives -2 and not 254.
int CountDifferences(const Pixels& a, const Pixels& b, int tolerance)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += std::abs(a[i] - b[i]) > tolerance;
    return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// The decoder writes whole blocks, so the image is decoded into a padded buffer and then cropped.
// For a DXT1 level 2 pixels wide the padding gives (2 + 3) / 4 * 4 = 4.
Pixels Decode(TextureFormat format, const std::vector<uint8_t>& blocks, int width, int height)
{
    const int padded = std::max((width + 3) / 4 * 4, TextureFormatMinimumSize(format));
    // Rows have no helper for the minimum as the width has: the four-row block is raised to eight
    // for PVRTC. The range test relies on the PVRTC enumerators lying next to each other.
    const int paddedHeight = std::max((height + 3) / 4 * 4, format >= TextureFormat::PVRTC_RGB2 &&
                                                                    format <= TextureFormat::PVRTC_RGBA4
                                                                ? 8
                                                                : 4);
    Pixels decoded(static_cast<size_t>(padded) * paddedHeight * 4);
    // A fatal assertion cannot be used in a function that returns a value, so a failed decode is
    // recorded and the function still returns its buffer.
    EXPECT_TRUE(DecompressTextureImage(format, width, height, blocks.data(), blocks.size(), padded, paddedHeight,
                                       decoded.data()));
    Pixels tight(static_cast<size_t>(width) * height * 4);
    // Source rows are padded * 4 bytes apart and target rows width * 4. With a width of 2 padded
    // to 4, row 1 starts at byte 16 of the decoded image and goes to byte 8 of the tight one.
    for (int row = 0; row < height; ++row)
        std::copy_n(decoded.begin() + static_cast<ptrdiff_t>(row) * padded * 4, width * 4,
                    tight.begin() + static_cast<ptrdiff_t>(row) * width * 4);
    return tight;
}

class GLESCompressed : public DeviceTest
{
protected:
    // Takes whichever path the current device has for the format, so the same call serves native
    // and decoded textures, also after the device was recreated. The pixels are read before the
    // texture goes.
    Pixels Draw(TextureFormat format, const std::vector<uint8_t>& blocks)
    {
        const TextureID texture = m_Device->AllocTextureID();
        m_Device->UploadTexture2D(texture, kTextureDimension2D, blocks.data(), static_cast<int>(blocks.size()), kSide,
                                  kSide, format, 1, 0, 0, 0, 0);
        SetPassThroughState();
        DrawTexturedQuad(texture);
        Pixels pixels = ReadBack();
        m_Device->DeleteTexture(texture);
        return pixels;
    }
};

TEST_P(GLESCompressed, DXTDrawnNativelyMatchesTheSoftwareDecoder)
{
    for (TextureFormat format : {TextureFormat::DXT1, TextureFormat::DXT5})
    {
        SCOPED_TRACE(static_cast<int>(format));
        // Fatal on purpose: without native support the drawn image would come from the software
        // decoder, and the comparison would hold the decoder against itself.
        ASSERT_TRUE(GetGraphicsCaps().gles.supportsTextureFormat[static_cast<int>(format)]);
        const std::vector<uint8_t> blocks = RandomBlocks(format, kSide, kSide, 7);
        const Pixels native = Draw(format, blocks);
        // One step of tolerance leaves room for a GPU that rounds interpolated block colours
        // differently from the decoder.
        EXPECT_LE(CountDifferences(native, Decode(format, blocks, kSide, kSide), 1), 0);
    }
}

TEST_P(GLESCompressed, PVRTCIsDecodedInSoftware)
{
    for (TextureFormat format : {TextureFormat::PVRTC_RGBA4, TextureFormat::PVRTC_RGB2})
    {
        SCOPED_TRACE(static_cast<int>(format));
        EXPECT_FALSE(GetGraphicsCaps().gles.supportsTextureFormat[static_cast<int>(format)]) << "Mesa has no PVRTC";
        const std::vector<uint8_t> blocks = RandomBlocks(format, kSide, kSide, 11);
        // No tolerance here: both sides decode in software, so a difference comes from the upload
        // or the draw.
        EXPECT_EQ(CountDifferences(Draw(format, blocks), Decode(format, blocks, kSide, kSide), 0), 0);
    }
}

TEST_P(GLESCompressed, ETC2NativeOnES3EqualsETC2DecodedOnES2)
{
    if (Level() < 3)
        GTEST_SKIP() << "ETC2 is native only on the ES 3 device";
    const std::vector<uint8_t> blocks = RandomBlocks(TextureFormat::ETC2_RGB, kSide, kSide, 5);
    const Pixels native = Draw(TextureFormat::ETC2_RGB, blocks);
    // The native pixels are taken first, since recreating the device replaces the ES 3 one. The
    // extension is hidden before the new device is made, and the check of the capabilities
    // confirms that the second draw has to decode.
    GLES::SetHiddenExtensions({"GL_OES_compressed_ETC2_RGB8_texture"});
    RecreateDevice(2);
    EXPECT_FALSE(GetGraphicsCaps().gles.supportsTextureFormat[static_cast<int>(TextureFormat::ETC2_RGB)]);
    const Pixels decoded = Draw(TextureFormat::ETC2_RGB, blocks);
    EXPECT_EQ(CountDifferences(native, decoded, 0), 0) << "byte for byte";
}

TEST_P(GLESCompressed, SmallDecodedLevelsAreNotSkewed)
{
    GLES::SetHiddenExtensions({"GL_EXT_texture_compression_s3tc", "GL_EXT_texture_compression_dxt1"});
    RecreateDevice(Level());
    // 8, 4, 2 and 1 pixels: the last two are decoded into whole 4x4 blocks.
    const TextureFormat format = TextureFormat::DXT1;
    // DXT1 stores a 4x4 block in 8 bytes and a smaller level still takes a whole one. The four
    // levels therefore need 4, 1, 1 and 1 blocks, 56 bytes.
    const int total = MipChainByteSize(8, 8, format, 4);
    std::mt19937 random(3);
    std::vector<uint8_t> blocks(static_cast<size_t>(total));
    for (uint8_t& byte : blocks)
        byte = static_cast<uint8_t>(random());
    const TextureID texture = m_Device->AllocTextureID();
    m_Device->UploadTexture2D(texture, kTextureDimension2D, blocks.data(), total, 8, 8, format, 4, 0, 0, 0, 0);
    const GLuint name = static_cast<GLuint>(m_Device->GetNativeTextureID(texture));
    int offset = 0;
    for (int level = 0, side = 8; level < 4; ++level, side /= 2)
    {
        SCOPED_TRACE(level);
        const int size = GetImageSize(side, side, format);
        const std::vector<uint8_t> levelBlocks(blocks.begin() + offset, blocks.begin() + offset + size);
        offset += size;
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Each level is attached to a framebuffer and read on its own, without sampling.
        // Compressed formats cannot be rendered into, so a complete framebuffer also shows that
        // the device stored decoded pixels.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, level);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        Pixels read(static_cast<size_t>(side) * side * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        glDeleteFramebuffers(1, &framebuffer);
        EXPECT_EQ(CountDifferences(read, Decode(format, levelBlocks, side, side), 0), 0);
    }
    m_Device->DeleteTexture(texture);
}

TEST_P(GLESCompressed, MultisampledEdgeResolvesBetweenItsSides)
{
    if (Level() < 3)
        GTEST_SKIP() << "Mesa's ES 2 extensions have no multisample resolve";
    ASSERT_GE(GetGraphicsCaps().gles.maxSamples, 4);
    GfxDevice& device = *m_Device;
    RenderSurfaceHandle msaa =
        device.CreateRenderColorSurface(TextureID(), kSide, kSide, 4, kTextureDimension2D, kRTFormatARGB32, 0);
    const TextureID resolvedTexture = device.AllocTextureID();
    RenderSurfaceHandle resolved =
        device.CreateRenderColorSurface(resolvedTexture, kSide, kSide, 1, kTextureDimension2D, kRTFormatARGB32, 0);
    ASSERT_NE(msaa, nullptr);
    ASSERT_EQ(msaa->samples, 4);
    device.SetRenderTargets(1, &msaa, nullptr, 0, -1);
    SetPassThroughState();
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kGfxClearColor, black, 1.0f, 0);
    // White below the diagonal from the bottom left to the top right.
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf corners[4] = {white, white, white, white};
    GfxThreadableDevice& threadable = static_cast<GfxThreadableDevice&>(device);
    DrawColoredQuad(corners);  // sets up the vertex-colour combiner
    device.Clear(kGfxClearColor, black, 1.0f, 0);
    threadable.ImmediateBegin(kPrimitiveTriangles);
    threadable.ImmediateColor(1, 1, 1, 1);
    threadable.ImmediateVertex(-1, -1, 0);
    threadable.ImmediateVertex(1, -1, 0);
    threadable.ImmediateVertex(1, 1, 0);
    threadable.ImmediateEnd();
    // A multisampled framebuffer cannot be read with glReadPixels, so the samples are averaged
    // into the single-sampled surface and that one becomes the target before the read.
    device.ResolveColorSurface(msaa, resolved);
    device.SetRenderTargets(1, &resolved, nullptr, 0, -1);
    const Pixels pixels = ReadBack();
    int between = 0;
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const uint8_t red = pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            // Row 0 is the bottom one. A pixel with x > y touches the diagonal at a corner at
            // most, so all its samples are white. Where x equals y the edge halves the pixel and
            // the resolve mixes both colours.
            if (x > y)
                EXPECT_EQ(red, 255) << x << "," << y;
            else if (x < y)
                EXPECT_EQ(red, 0) << x << "," << y;
            else
            {
                EXPECT_GT(red, 0) << "edge pixel " << x;
                EXPECT_LT(red, 255) << "edge pixel " << x;
                ++between;
            }
        }
    }
    EXPECT_EQ(between, kSide);
    device.DestroyRenderSurface(msaa);
    device.DestroyRenderSurface(resolved);
}

// Each test runs once per value, and the suffix becomes ES2 or ES3 in the test's name.
INSTANTIATE_TEST_SUITE_P(Levels, GLESCompressed, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

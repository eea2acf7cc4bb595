// PVRTC images of hand-made and random blocks against a separately written
// Python decoder that follows the same stated rules (fixtures/pvrtc_reference.py).

#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/decode/PVRTCDecoder.h"
#include "Runtime/image/tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

TEST(PVRTCDecode, ImagesEqualTheReferenceDecoder)
{
    std::map<std::string, std::string> expected;
    // Each entry is an image name followed by its decoded bytes in hex.
    std::ifstream results(VELTO_PVRTC_EXPECTED);
    std::string name, bytes;
    while (results >> name >> bytes)
        expected[name] = bytes;
    std::ifstream listing(std::string(VELTO_IMAGE_FIXTURES) + "/pvrtc/images.txt");
    int bpp = 0, width = 0, height = 0, images = 0;
    while (listing >> name >> bpp >> width >> height)
    {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> blocks =
            ImageTests::ReadFile(std::string(VELTO_IMAGE_FIXTURES) + "/pvrtc/" + name + ".blocks");
        const TextureFormat format = bpp == 2 ? TextureFormat::PVRTC_RGBA2 : TextureFormat::PVRTC_RGBA4;
        // The 0xCD fill makes pixels the decoder leaves unwritten stand out from zeros.
        std::vector<uint8_t> decoded(static_cast<size_t>(width) * height * 4, 0xCD);
        ASSERT_TRUE(DecompressTextureImage(format, width, height, blocks.data(), blocks.size(), width, height,
                                           decoded.data()));
        // A name absent from the results yields an empty string here, so a missing reference fails
        // the comparison.
        EXPECT_EQ(ImageTests::Hex(decoded.data(), decoded.size()), expected[name]);
        ++images;
    }
    // Without this, a listing that cannot be opened would run no iterations and pass.
    EXPECT_GE(images, 9);
}

TEST(PVRTCDecode, TwiddleInterleavesTheSharedBitsAndAppendsTheRest)
{
    struct Case
    {
        UInt32 blocksX, blocksY, x, y, index;
    };
    // Bits of y take the even positions and bits of x the odd ones. In 4 x 4, x = 2 and y = 1 give
    // 8 + 1 = 9. In 8 x 2 only one bit is shared: x = 5, y = 1 give 2 + 1, then the rest of x, 2,
    // is shifted by two to add 8, giving 11.
    const Case cases[] = {
        {2, 2, 1, 0, 2}, {2, 2, 0, 1, 1}, {2, 2, 1, 1, 3}, {4, 4, 2, 1, 9},
        // Wider than tall: the high bits of x follow; taller: those of y.
        {8, 2, 5, 1, 11}, {2, 8, 1, 5, 11}, {4, 2, 3, 0, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PVRTCTwiddleIndex(c.blocksX, c.blocksY, c.x, c.y), c.index)
            << c.blocksX << "x" << c.blocksY << " (" << c.x << ", " << c.y << ")";
}

// Pictures read from PNG files, made here chunk by chunk with zlib (a writer
// that is not the reader's library), among them files whose header states a
// size their bytes cannot hold.

#include "Host/UIKit/Image.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

void PutBigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

/// A PNG of the stated size whose image data is the given rows (filter byte
/// first in each), deflated at the best level.
Bytes MakePNG(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, const Bytes& rows)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    uLongf codedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes coded(codedSize);
    EXPECT_EQ(compress2(coded.data(), &codedSize, rows.data(), static_cast<uLong>(rows.size()), 9), Z_OK);
    coded.resize(codedSize);
    PutChunk(png, "IDAT", coded);
    PutChunk(png, "IEND", {});
    return png;
}

std::string WritePNG(const std::string& name, const Bytes& bytes)
{
    const std::string path = HostUIKitTests::TestFolder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(PNGImage, ReadsThePixelsAsRGBARowsFromTheTop)
{
    // 2 x 2, colour with alpha, rows unfiltered.
    const Bytes rows = {0, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 255, 10, 20, 30, 40, 50};
    std::string error;
    const auto image = HostUIKit::Image::FromPNGFile(WritePNG("two-by-two@2x.png", MakePNG(2, 2, 8, 6, rows)), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->GetPixelWidth(), 2u);
    EXPECT_EQ(image->GetPixelHeight(), 2u);
    EXPECT_EQ(image->GetScale(), 2.0f);
    EXPECT_EQ(image->GetPixels(), Bytes({255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 10, 20, 30, 40, 50}));
    EXPECT_FALSE(HostUIKit::Image::FromPNGFile(HostUIKitTests::TestFolder() + "/missing.png", &error));
}

// The pixels are allocated before they are decoded, so a header stating a
// size the file cannot hold is refused before anything is allocated for it,
// while a real picture that deflates about as far as deflate goes still reads.
TEST(PNGImage, ASizeTheFilesBytesCannotHoldIsRefusedBeforeItsPixelsAreAllocated)
{
    const Bytes oneRow = {0, 0, 0, 0, 0};
    // One bit a pixel, all white: 2048 rows of a filter byte and 256 bytes.
    Bytes blankRows;
    for (int row = 0; row < 2048; ++row)
    {
        blankRows.push_back(0);
        blankRows.insert(blankRows.end(), 256, 0xFF);
    }
    const struct
    {
        const char* name;
        Bytes png;
        const char* refusal; // null: reads
    } cases[] = {
        {"claims-a-gigabyte.png", MakePNG(16384, 16384, 8, 6, oneRow), "PNG size 16384x16384 cannot come from a file of"},
        {"claims-too-wide.png", MakePNG(16385, 1, 8, 6, oneRow), "PNG size 16385x1 is outside 1..16384"},
        {"blank-one-bit.png", MakePNG(2048, 2048, 1, 0, blankRows), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const long peakBefore = HostUIKitTests::PeakAddressSpaceKiB();
        std::string error;
        const auto image = HostUIKit::Image::FromPNGFile(WritePNG(c.name, c.png), &error);
        if (c.refusal == nullptr)
        {
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->GetPixels().size(), 2048u * 2048u * 4u);
            EXPECT_EQ(image->GetPixels()[4 * (2048 * 2048 - 1)], 255);
            continue;
        }
        EXPECT_FALSE(image);
        EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << error;
        EXPECT_LT(HostUIKitTests::PeakAddressSpaceKiB() - peakBefore, 64 * 1024);
    }
}

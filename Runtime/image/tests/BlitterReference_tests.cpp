// Every conversion between the layouts, point and bilinear scalings up and
// down, over one asymmetric 13 x 7 picture, against the Python reference
// computed from the same raw bytes (fixtures/blitter_reference.py).

#include "Runtime/image/blitter/Blitter.h"
#include "Runtime/image/formats/BlitterFormatLayout.h"
#include "Runtime/image/tests/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{
BlitterPixelLayout LayoutNamed(const std::string& name)
{
    static const std::map<std::string, TextureFormat> kFormats = {
        {"Alpha8", TextureFormat::Alpha8}, {"ARGB4444", TextureFormat::ARGB4444}, {"RGB24", TextureFormat::RGB24},
        {"RGBA32", TextureFormat::RGBA32}, {"ARGB32", TextureFormat::ARGB32},     {"RGB565", TextureFormat::RGB565},
        {"BGR24", TextureFormat::BGR24},   {"RGBA4444", TextureFormat::RGBA4444}, {"BGRA32", TextureFormat::BGRA32},
    };
    // ARGB1555 and RGB332 are absent from the map, so their layouts come from the table of known
    // ones. Any other name missing from the map makes at() throw, which fails the test instead of
    // comparing against a wrong layout.
    if (name == "ARGB1555")
        return GetBlitterKnownLayouts()[kBlitterARGB1555];
    if (name == "RGB332")
        return GetBlitterKnownLayouts()[kBlitterRGB332];
    return GetBlitterPixelLayout(kFormats.at(name));
}
} // namespace

TEST(BlitterReference, ConversionsAndScalingsEqualThePythonReference)
{
    std::ifstream expected(VELTO_BLITTER_EXPECTED);
    ASSERT_TRUE(expected.good()) << VELTO_BLITTER_EXPECTED;
    std::string line;
    int cases = 0;
    while (std::getline(expected, line))
    {
        std::istringstream fields(line);
        std::string srcName, dstName, bytes;
        int width = 0, height = 0, mode = 0;
        // One line is one case: source layout, destination layout, destination width and height,
        // the mode passed unchanged to BlitterBlit, and the expected bytes in hex.
        fields >> srcName >> dstName >> width >> height >> mode >> bytes;
        SCOPED_TRACE(srcName + " -> " + dstName + " " + std::to_string(width) + "x" + std::to_string(height) +
                     " mode " + std::to_string(mode));
        std::vector<uint8_t> source = ImageTests::ReadFile(std::string(VELTO_IMAGE_FIXTURES) + "/raw/" + srcName + ".raw");
        const BlitterPixelLayout srcLayout = LayoutNamed(srcName), dstLayout = LayoutNamed(dstName);
        // The picture has 91 pixels, so a two-byte layout needs 182 bytes. A raw file of another
        // size stops the test before the blit could read past its end.
        ASSERT_EQ(source.size(), 13u * 7u * srcLayout.BytesPerPixel());
        // The 0xCD fill makes bytes the blit fails to write differ from the reference, unless 0xCD
        // is expected there.
        std::vector<uint8_t> destination(static_cast<size_t>(width) * height * dstLayout.BytesPerPixel(), 0xCD);
        const BlitterImage src(13, 7, 13 * srcLayout.BytesPerPixel(), srcLayout, source.data());
        BlitterImage dst(width, height, width * dstLayout.BytesPerPixel(), dstLayout, destination.data());
        BlitterBlit(dst, src, mode);
        EXPECT_EQ(ImageTests::Hex(destination.data(), destination.size()), bytes);
        ++cases;
    }
    // Without this, an empty or truncated list of cases would pass with little or nothing
    // compared.
    EXPECT_GT(cases, 200);
}

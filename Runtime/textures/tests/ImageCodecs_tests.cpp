// The PNG and JPEG loaders and encoders against libpng's simplified reader
// and a plain libjpeg decode (each its own path through the library) over
// fixtures written by make_png_fixtures.py and JPEGs made here.

#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/tests/ImageOracles.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>
#include <string>

using namespace texturetest;

namespace
{
/// Texture pixel (x, y) of the file's row y from the top, as bytes R, G, B[, A].
std::vector<uint8_t> TexturePixel(const Texture2D& texture, int x, int yFromTop)
{
    ImageReference image;
    EXPECT_TRUE(texture.GetImageReferenceForMip(image, 0, 0));
    // Texture rows run from the bottom up, so the file's top row is the texture's last: with
    // height 3, yFromTop 0 reads row 2.
    const UInt8* pixel = image.GetRowPtr(texture.GetDataHeight() - 1 - yFromTop);
    if (texture.GetTextureFormat() == TextureFormat::ARGB32)
    {
        // ARGB32 pixels lie in memory as A, R, G, B; the alpha moves to the end so that the result
        // compares directly with RGBA bytes.
        pixel += x * 4;
        return {pixel[1], pixel[2], pixel[3], pixel[0]};
    }
    // Every other format is read as three bytes R, G, B, so the helper fits only ARGB32 and RGB24
    // textures.
    pixel += x * 3;
    return {pixel[0], pixel[1], pixel[2]};
}

// Adds nothing to TextureTest; it gives these tests a suite name of their own.
class ImageCodecs : public TextureTest
{
};

TEST_F(ImageCodecs, PNGFixturesLoadAsARGB32WithTheLibrarysColours)
{
    struct Case
    {
        const char* file;
        // The largest difference allowed per channel, in byte steps; 0 demands the same bytes as
        // the oracle.
        int tolerance;
    };
    const Case cases[] = {{"rgba8.png", 0}, {"palette_trns.png", 0}, {"grey2.png", 0}, {"interlaced.png", 0}};
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const Decoded oracle = OraclePNG(bytes.data(), bytes.size());
        // OraclePNG reports a failure only through an empty result, so the width is checked before
        // the pixels are used.
        ASSERT_GT(oracle.width, 0) << c.file;
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size())) << c.file;
        ASSERT_EQ(texture->GetTextureFormat(), TextureFormat::ARGB32);
        ASSERT_EQ(texture->GetDataWidth(), oracle.width);
        ASSERT_EQ(texture->GetDataHeight(), oracle.height);
        for (int y = 0; y < oracle.height; ++y)
            for (int x = 0; x < oracle.width; ++x)
            {
                const std::vector<uint8_t> got = TexturePixel(*texture, x, y);
                // The oracle's rows are RGBA without padding, so channel c of pixel (x, y) is at
                // (y x width + x) x 4 + c, in the same order as TexturePixel's bytes.
                for (int channel = 0; channel < 4; ++channel)
                    EXPECT_NEAR(got[channel], oracle.pixels[static_cast<size_t>((y * oracle.width + x) * 4 + channel)],
                                c.tolerance)
                        << c.file << " pixel " << x << "," << y << " channel " << channel;
            }
        EXPECT_EQ(m_Log->Count(), 0u) << c.file;
        EXPECT_FALSE(m_Device->uploads.empty()) << "a loaded image is uploaded";
    }
}

TEST_F(ImageCodecs, SixteenBitChannelsKeepTheirHighByte)
{
    // The simplified reader takes 16-bit files as linear light and converts
    // them, so the oracle is the generator's own values: (x * 20000 + 1234,
    // y * 30000 + 999, 65535 - x * 1000, 40000 + y * 7) at pixel (x, y).
    const std::vector<uint8_t> bytes = ReadFixture("rgba16.png");
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size()));
    ASSERT_EQ(texture->GetDataWidth(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // Pixel (2, 1) holds 41234, 30999, 63535 and 40007, which become 161, 121, 248 and
            // 156. Taking the high byte is not the same as rounding: 1234 gives 4, while 1234 /
            // 257 = 4.8 would round to 5.
            const std::vector<uint8_t> want = {static_cast<uint8_t>((x * 20000 + 1234) >> 8),
                                               static_cast<uint8_t>((y * 30000 + 999) >> 8),
                                               static_cast<uint8_t>((65535 - x * 1000) >> 8),
                                               static_cast<uint8_t>((40000 + y * 7) >> 8)};
            EXPECT_EQ(TexturePixel(*texture, x, y), want) << x << "," << y;
        }
}

TEST_F(ImageCodecs, TheAlphaOfAPaletteComesFromTRNSOrIs255)
{
    const std::vector<uint8_t> bytes = ReadFixture("palette_trns.png");
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size()));
    // Row 0 of the file holds palette entries 0, 1, 2, 3.
    EXPECT_EQ(TexturePixel(*texture, 0, 0)[3], 0);
    EXPECT_EQ(TexturePixel(*texture, 1, 0)[3], 128);
    // PNG treats palette entries past the end of the tRNS chunk as opaque, which is where an alpha
    // of 255 can come from without being stored.
    EXPECT_EQ(TexturePixel(*texture, 3, 0)[3], 255);
    EXPECT_EQ(TexturePixel(*texture, 3, 0)[0], 250);
}

TEST_F(ImageCodecs, AGammaChunkChangesThePixels)
{
    const std::vector<uint8_t> bytes = ReadFixture("gamma.png");
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size()));
    // Screen gamma 2.0 over file gamma 0.45455: v' = 255 (v / 255)^1.1.
    EXPECT_NEAR(TexturePixel(*texture, 0, 0)[0], 119, 1);
    // The exponent is 1 / (2.0 x 0.45455) = 1.1, so a byte of 128 would come out as 255 x 0.4685 =
    // 119. The tolerance of 1 covers rounding in the library's gamma tables.
    EXPECT_NEAR(TexturePixel(*texture, 0, 0)[1], 57, 1);
}

TEST_F(ImageCodecs, AHugeHeaderIsRefusedBeforeAnythingIsAllocated)
{
    const std::vector<uint8_t> bytes = ReadFixture("huge_header.png");
    Texture2D* texture = Make<Texture2D>();
    // The 2 x 2 size is a marker: a width that is still 2 after the refusal shows that the texture
    // was not resized for the header.
    ASSERT_TRUE(texture->InitTexture(2, 2, TextureFormat::ARGB32, 0, 1));
    // Calls the PNG loader directly, because LoadImageIntoTexture puts the 8 x 8 question mark
    // into the texture on failure and would overwrite the marker size.
    EXPECT_FALSE(LoadPNGIntoTexture(*texture, bytes.data(), bytes.size()));
    EXPECT_EQ(texture->GetDataWidth(), 2);
    EXPECT_TRUE(m_Log->Contains("larger than images loaded at run time may be"));
}

// The texture is sized for the header before any row is decoded, so a size
// the file's bytes cannot hold is refused while the texture is untouched;
// a real file that deflates far still reads.
TEST_F(ImageCodecs, ASizeTheBytesCannotHoldIsRefusedBeforeTheTextureIsSized)
{
    // Deflate can expand data about 1032 times at most. 8249 bytes can therefore become some 8.5
    // million, enough for the 2 million bytes of 4096 x 4096 one-bit pixels but not for the 67
    // million of RGBA ones; 69 bytes can become only about 71,000.
    const struct
    {
        const char* file;
        const char* refusal; // null: reads
    } cases[] = {
        {"claims_4096_tiny.png", "PNG size 4096x4096 cannot come from a file of 69 bytes"},
        // Enough bytes for 4096 x 4096 one-bit pixels, not for RGBA ones.
        {"claims_4096_8k.png", "PNG size 4096x4096 cannot come from a file of 8249 bytes"},
        {"blank_one_bit.png", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(2, 2, TextureFormat::ARGB32, 0, 1));
        // The log is not cleared between the cases, so the one that reads compares the count with
        // what was there before it.
        const size_t reportsBefore = m_Log->Count();
        const bool loaded = LoadPNGIntoTexture(*texture, bytes.data(), bytes.size());
        if (c.refusal == nullptr)
        {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(texture->GetDataWidth(), 2048);
            // The last pixel of the last row is right only if the file was decoded to its end.
            EXPECT_EQ(TexturePixel(*texture, 2047, 2047), std::vector<uint8_t>({255, 255, 255, 255}));
            EXPECT_EQ(m_Log->Count(), reportsBefore);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(texture->GetDataWidth(), 2);
        EXPECT_EQ(texture->GetDataHeight(), 2);
        EXPECT_TRUE(m_Log->Contains(c.refusal));
    }
}

TEST_F(ImageCodecs, BytesThatDoNotLoadLeaveTheQuestionMarkAndSayWhatTheyAre)
{
    const std::vector<uint8_t> png = ReadFixture("rgba8.png");
    const std::vector<uint8_t> cmyk = MakeJPEG(8, 8, 4);
    const std::vector<uint8_t> ycck = MakeJPEG(8, 8, 4, 90, false, true);
    // One byte short of the 8-byte PNG signature, so the data cannot be recognised as PNG.
    const std::vector<uint8_t> seven(png.begin(), png.begin() + 7);
    // The signature and the IHDR chunk take 8 + 25 = 33 bytes. Cutting at 60 keeps both, so the
    // data is recognised as PNG and fails only while it is decoded.
    const std::vector<uint8_t> cut(png.begin(), png.begin() + 60);
    struct Case
    {
        const std::vector<uint8_t>* bytes;
        // The complete list of reports for the case: each must be found in the log and the log may
        // hold no others.
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {&seven, {"Could not load the image: the data is neither a PNG nor a JPEG file"}},
        {&cmyk,
         {"JPEG image in CMYK colour (4 components) cannot be loaded: only greyscale and colour (YCbCr or RGB) JPEGs are",
          "Could not load the image: the JPEG data does not decode"}},
        {&ycck,
         {"JPEG image in YCCK colour (4 components) cannot be loaded: only greyscale and colour (YCbCr or RGB) JPEGs are",
          "Could not load the image: the JPEG data does not decode"}},
        {&cut, {"PNG decoding failed", "Could not load the image: the PNG data does not decode"}},
    };
    for (const Case& c : cases)
    {
        // The exact count below works only with a log that starts empty for each case.
        m_Log->Clear();
        Texture2D* texture = Make<Texture2D>();
        EXPECT_FALSE(LoadImageIntoTexture(*texture, c.bytes->data(), c.bytes->size()));
        ASSERT_EQ(texture->GetTextureFormat(), TextureFormat::RGB24);
        ASSERT_EQ(texture->GetDataWidth(), 8);
        // The error image is 8 x 8 pixels of 3 bytes, 192 in all, and must fill the texture
        // whatever the failed data claimed to be.
        EXPECT_EQ(std::memcmp(texture->GetRawImageData(), GetErrorImageRGB24(), 192), 0);
        // The top row of the question mark is W W R R R R W W.
        EXPECT_EQ(TexturePixel(*texture, 0, 0), (std::vector<uint8_t>{255, 255, 255}));
        EXPECT_EQ(TexturePixel(*texture, 2, 0), (std::vector<uint8_t>{255, 0, 0}));
        for (const std::string& report : c.reports)
            EXPECT_TRUE(m_Log->Contains(report)) << report;
        EXPECT_EQ(m_Log->Count(), c.reports.size());
        // Only the seven bytes may be called neither format; the other three carry a signature and
        // must be reported as the format they are.
        EXPECT_FALSE(c.bytes != &seven && m_Log->Contains("neither a PNG nor a JPEG"));
    }
}

TEST_F(ImageCodecs, JPEGsLoadAsRGB24WithTheLibrarysColours)
{
    // One component is a greyscale file and three a colour one; both must end up as RGB24.
    for (int components : {1, 3})
    {
        // Neither 13 nor 6 is a multiple of JPEG's 8-pixel block, so blocks that are only partly
        // used at the right and bottom edges are covered too.
        const std::vector<uint8_t> bytes = MakeJPEG(13, 6, components);
        const Decoded oracle = OracleJPEG(bytes);
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size()));
        ASSERT_EQ(texture->GetTextureFormat(), TextureFormat::RGB24);
        ASSERT_EQ(texture->GetDataWidth(), 13);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 13; ++x)
            {
                const std::vector<uint8_t> got = TexturePixel(*texture, x, y);
                const uint8_t* want = &oracle.pixels[static_cast<size_t>(y * 13 + x) * 3];
                // JPEG is lossy, so the pixels are compared with another decode of the same bytes
                // and not with the values that went into MakeJPEG. Both decodes must agree
                // exactly.
                EXPECT_EQ(got, (std::vector<uint8_t>{want[0], want[1], want[2]}))
                    << components << " components, pixel " << x << "," << y;
                if (components == 1)
                {
                    EXPECT_TRUE(got[0] == got[1] && got[1] == got[2]);
                }
            }
    }
}

TEST_F(ImageCodecs, ATruncatedJPEGLoadsAfterAWarning)
{
    const std::vector<uint8_t> whole = MakeJPEG(32, 32, 3);
    // Two thirds of the file keep the headers and tables and lose the end of the pixel data.
    // libjpeg treats that as a warning and fills in the rest, so the load succeeds.
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
    Texture2D* texture = Make<Texture2D>();
    EXPECT_TRUE(LoadImageIntoTexture(*texture, cut.data(), cut.size()));
    EXPECT_EQ(texture->GetDataWidth(), 32);
    EXPECT_TRUE(m_Log->Contains("Premature end of JPEG file"));
}

// A JPEG that ends early still loads, so its size is held only to what the
// whole file could code: a claim of millions of pixels from a few hundred
// bytes is refused before the texture is sized, while the smallest file
// the library writes for a large size reads, whole or cut short.
TEST_F(ImageCodecs, AJPEGSizeFarBeyondItsBytesIsRefusedWhileCutFilesStillLoad)
{
    // An 8 x 8 grey file whose frame header claims 4096 x 4096.
    std::vector<uint8_t> claim = MakeJPEG(8, 8, 1);
    // In a baseline frame header the marker FF C0 is followed by two length bytes and the
    // precision, then the height at i + 5 and the width at i + 7, high byte first. 0x10 0x00 is
    // 4096. The loop stops 8 bytes before the end because i + 8 is written.
    for (size_t i = 0; i + 8 < claim.size(); ++i)
        if (claim[i] == 0xFF && claim[i + 1] == 0xC0)
        {
            claim[i + 5] = claim[i + 7] = 0x10;
            claim[i + 6] = claim[i + 8] = 0x00;
            break;
        }
    // A single grey value leaves almost nothing to code in each 8 x 8 block, so this file is about
    // as small as a real one of 2048 x 2048 can be.
    const std::vector<uint8_t> uniform = MakeJPEG(2048, 2048, 1, 90, true);
    const std::vector<uint8_t> cut(uniform.begin(), uniform.begin() + static_cast<long>(uniform.size() / 2));
    const std::string refusal = "JPEG size 4096x4096 cannot come from a file of " + std::to_string(claim.size()) + " bytes";
    // The order matters: the log keeps its lines from case to case, so the cut file, the only one
    // that warns, has to come last or the cases expecting no warning would find its line.
    const struct
    {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int width; // 0: refused
        bool warned;
    } cases[] = {
        {"a tiny file claiming 4096 x 4096", &claim, 0, false},
        {"a uniform 2048 x 2048 file", &uniform, 2048, false},
        {"its first half", &cut, 2048, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(texture->InitTexture(2, 2, TextureFormat::RGB24, 0, 1));
        // As with PNG, the direct loader leaves a refused texture at its marker size instead of
        // drawing the question mark.
        const bool loaded = LoadJPGIntoTexture(*texture, c.bytes->data(), c.bytes->size());
        if (c.width == 0)
        {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(texture->GetDataWidth(), 2);
            EXPECT_TRUE(m_Log->Contains(refusal.c_str())) << refusal;
            continue;
        }
        ASSERT_TRUE(loaded) << c.bytes->size() << " bytes";
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        // Row 100 of 2048 lies well within the first half, so the cut file still holds its data.
        EXPECT_EQ(TexturePixel(*texture, 1000, 100)[0], 128);
        EXPECT_EQ(m_Log->Contains("Premature end of JPEG file"), c.warned);
    }
}

TEST_F(ImageCodecs, ATextureOfTheRightSizeAndFormatKeepsItsMipsAndIsNotReinitialised)
{
    const std::vector<uint8_t> bytes = ReadFixture("rgba8.png");
    Texture2D* texture = Make<Texture2D>();
    // Matches the file in size and format but has a mip chain, which a texture made anew by the
    // loader need not have.
    ASSERT_TRUE(texture->InitTexture(5, 3, TextureFormat::ARGB32, kTextureCreateMipmaps, 1));
    texture->SetFilterMode(kTexFilterPoint);
    UInt8* pixels = texture->GetRawImageData();
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size()));
    // The same address shows that the pixels were written into the existing memory; the mips and
    // the filter mode below show that the other settings survived too.
    EXPECT_EQ(texture->GetRawImageData(), pixels);
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterPoint);
    // Mip 1 (2x1) was rebuilt: it is no longer the 0xCD fill.
    ImageReference mip;
    ASSERT_TRUE(texture->GetImageReferenceForMip(mip, 0, 1));
    EXPECT_NE(mip.GetRowPtr(0)[0], 0xCD);
}

TEST_F(ImageCodecs, MarkNonReadableDropsThePixelsAfterUpload)
{
    const std::vector<uint8_t> bytes = ReadFixture("rgba8.png");
    Texture2D* texture = Make<Texture2D>();
    // The last argument asks for the pixels to be dropped. That must happen after the upload,
    // which reads them, so the texture ends up uploaded with no data of its own.
    ASSERT_TRUE(LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), 0, true));
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    // With its pixels gone the texture has nothing left to upload again from.
    EXPECT_TRUE(texture->IsUnreloadable());
}

TEST_F(ImageCodecs, EncodedPNGsDecodeToTheTexturePixelsTopRowFirst)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(10, 4, TextureFormat::ARGB32, 0, 1));
    ImageReference image;
    ASSERT_TRUE(texture->GetImageReferenceForMip(image, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
        {
            // Writes A, R, G, B with alpha from 200 to 203, and each channel follows its own
            // formula, so an exchange of channels or rows changes the result. Here y counts from
            // the bottom.
            UInt8* pixel = image.GetRowPtr(y) + x * 4;
            pixel[0] = static_cast<UInt8>(200 + y);
            pixel[1] = static_cast<UInt8>(x * 20);
            pixel[2] = static_cast<UInt8>(y * 50);
            pixel[3] = static_cast<UInt8>(x + y);
        }
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    ASSERT_TRUE(texture->EncodeToPNG(bytes));
    // Byte 25 of a PNG is the colour type: 8 signature bytes, 4 of length, 4 of chunk name, 4 of
    // width, 4 of height and 1 of bit depth come before it.
    EXPECT_EQ(bytes[25], 6) << "colour type RGBA";
    const Decoded decoded = OraclePNG(bytes.data(), bytes.size());
    ASSERT_EQ(decoded.width, 10);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(std::vector<uint8_t>(&decoded.pixels[static_cast<size_t>((y * 10 + x) * 4)],
                                           &decoded.pixels[static_cast<size_t>((y * 10 + x) * 4 + 4)]),
                      TexturePixel(*texture, x, y));
}

TEST_F(ImageCodecs, PNGColourTypeFollowsTheSourceFormat)
{
    struct Case
    {
        TextureFormat format;
        int colorType;
    };
    // Type 2 is RGB and type 6 RGBA. Formats without alpha give 2; Alpha8 has nothing but alpha
    // and so needs 6.
    const Case cases[] = {{TextureFormat::RGB24, 2},    {TextureFormat::RGB565, 2},  {TextureFormat::BGR24, 2},
                          {TextureFormat::Alpha8, 6},   {TextureFormat::ARGB4444, 6}, {TextureFormat::ARGB32, 6},
                          {TextureFormat::BGRA32, 6}};
    for (const Case& c : cases)
    {
        Image image(3, 2, c.format);
        // The new image's pixels are set so that the encoder reads defined bytes; their values do
        // not matter, as only the header is checked.
        std::memset(image.GetImageData(), 0, static_cast<size_t>(GetImageSize(3, 2, c.format)));
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToPNG(image, bytes)) << static_cast<int>(c.format);
        EXPECT_EQ(bytes[25], c.colorType) << static_cast<int>(c.format);
    }
    // A BGR24 pixel (blue 10, green 20, red 30) comes out red first.
    Image bgr(1, 1, TextureFormat::BGR24);
    bgr.GetImageData()[0] = 10;
    bgr.GetImageData()[1] = 20;
    bgr.GetImageData()[2] = 30;
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(bgr, bytes));
    const Decoded decoded = OraclePNG(bytes.data(), bytes.size());
    EXPECT_EQ(decoded.pixels[0], 30);
    EXPECT_EQ(decoded.pixels[2], 10);
}

// Sources already in the file's byte order (RGBA32, RGB24) are written from
// their own rows: a whole image and a view into a wider one, of random
// pixels that compress too badly to fit the first output chunk, decode with
// libpng to the source's pixels, top row first.
TEST_F(ImageCodecs, PNGsOfSourcesInTheFilesByteOrderDecodeToTheirPixels)
{
    struct Case
    {
        TextureFormat format;
        int bytes;
        int x; // of the view in its image, 0 for the whole image
    };
    // The views at x 5 and x 3 start inside the image's rows, so a writer that took the row start
    // from the image and not from the view would give shifted pixels.
    const Case cases[] = {{TextureFormat::RGBA32, 4, 0}, {TextureFormat::RGBA32, 4, 5},
                          {TextureFormat::RGB24, 3, 0},  {TextureFormat::RGB24, 3, 3}};
    constexpr int kWidth = 77, kHeight = 61;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + " from x " + std::to_string(c.x));
        // The two extra columns make the image's rows longer than the view even when x is 0, so
        // the rows cannot be treated as one unbroken block.
        Image image(kWidth + c.x + 2, kHeight, c.format);
        // A fixed seed gives the same pixels on every run. The generator relies on unsigned
        // wrap-around, and the top byte is used because the low bits of such a generator repeat
        // after few steps.
        UInt32 state = 12345u + static_cast<UInt32>(c.x);
        for (int i = 0; i < image.GetRowBytes() * kHeight; ++i)
        {
            state = state * 1664525u + 1013904223u;
            image.GetImageData()[i] = static_cast<UInt8>(state >> 24);
        }
        const ImageReference view = ImageReference::ClipImage(image, c.x, 0, kWidth, kHeight);
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToPNG(view, bytes));
        // For four bytes a pixel the raw size is 77 x 61 x 4 = 18788, so the file must be larger
        // than 9394 bytes.
        EXPECT_GT(bytes.size(), static_cast<size_t>(kWidth * kHeight * c.bytes) / 2) << "several output chunks";
        const Decoded decoded = OraclePNG(bytes.data(), bytes.size());
        ASSERT_EQ(decoded.width, kWidth);
        ASSERT_EQ(decoded.height, kHeight);
        // Differences are counted, so a broken encoder gives one failure and not thousands.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int channel = 0; channel < 4; ++channel)
                {
                    const UInt8* pixel = view.GetRowPtr(kHeight - 1 - y) + x * c.bytes;
                    // The oracle gives RGBA for every file; a source without alpha must therefore
                    // read as 255 in the fourth channel.
                    const int expected = channel < c.bytes ? pixel[channel] : 255;
                    wrong += decoded.pixels[static_cast<size_t>((y * kWidth + x) * 4 + channel)] != expected;
                }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ImageCodecs, JPEGEncodingTakesEveryQualityAndDecodesToTheSize)
{
    Image image(16, 8, TextureFormat::RGB24);
    // Every pixel is (200, 40, 40): the first of each three bytes is 200 and the other two are 40.
    for (int i = 0; i < 16 * 8 * 3; ++i)
        image.GetImageData()[i] = static_cast<UInt8>(i % 3 == 0 ? 200 : 40);
    for (int quality : {0, 50, 100})
    {
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToJPG(image, bytes, quality));
        const Decoded decoded = OracleJPEG(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(decoded.width, 16);
        EXPECT_EQ(decoded.height, 8);
        // Colours are checked only at the highest quality, where quantisation is finest; at the
        // lower ones just the size is promised. The tolerance of 3 covers the trip through YCbCr
        // and back.
        if (quality == 100)
        {
            EXPECT_NEAR(decoded.pixels[0], 200, 3);
            EXPECT_NEAR(decoded.pixels[1], 40, 3);
        }
    }
}

} // namespace

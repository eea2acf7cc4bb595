// The texture script API over engine textures: creation and its failures
// (a failed creation leaves no half-made texture behind), mip-level sizes,
// the readable gate, block sizes checked before an array is made, raw data,
// atlases, cubemap faces and volumes; the PNG a script encodes checked by
// Python with zlib alone, and LoadImage against libpng's and libjpeg's own
// decodes done by a separate program.
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"

#include "Classes/tests/ProcessRun.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <png.h>
#include <string>
#include <vector>

namespace
{
// With no list to fill, the search is run for its count alone;
// FailedCreationsRaiseAndLeaveNoHalfMadeTexture compares that count before and after the script.
int LiveTextures()
{
    return Object::FindObjectsOfClass(ClassID(Texture), nullptr, false);
}

// A file that cannot be opened gives an empty vector and no error, so a missing file shows up
// later, as a size that does not match.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    // Binary mode keeps line-end translation away from the bytes. The stream-buffer iterators
    // below also keep whitespace bytes, which formatted extraction would skip.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// A PNG of the size written by libpng itself, pixels (x + y) & 0xFF grey.
std::vector<uint8_t> LibpngImage(int width, int height)
{
    // libpng's simplified API wants the structure zeroed and its version set before any other use.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // One byte per pixel. The row stride of 0 passed below means tightly packed rows, which is how
    // the pixels vector is laid out: row y starts at y * width.
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x + y);
    // The PNG is written in two passes: with a null buffer the first call just works out the room
    // needed, and the second fills a buffer of that size. A failed second pass answers with no
    // bytes.
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes really written, so anything left over at the end is
    // cut off.
    bytes.resize(size);
    return bytes;
}

// What LoadThroughScript unpacks from the script's answer. The zeros remain when that answer is
// too short to hold its header.
struct Loaded
{
    int width = 0; // negative when LoadImage answered false
    int height = 0;
    int format = 0;
    std::vector<uint8_t> rgba; // bottom row first, as the texture holds it
};

} // namespace

class TextureScripts : public RenderingScriptsTest
{
protected:
    /// LoadImage of the bytes into a texture of the format, read back.
    static Loaded LoadThroughScript(const std::vector<uint8_t>& bytes, int format);
};

// The script answers with one byte array: three 4-byte integers (width, height, format), then the
// pixels at 4 bytes each. A 10000x1 image therefore comes back as 12 + 40000 bytes, and rgba
// receives the 40000.
Loaded TextureScripts::LoadThroughScript(const std::vector<uint8_t>& bytes, int format)
{
    MonoArray* data = CreateScriptingByteArray(bytes.data(), bytes.size());
    // Mono takes a value-type argument by address and a reference-type one as the object itself,
    // hence the pointer to an int beside the bare array.
    int formatArgument = format;
    MonoObject* result = Call("TextureProbes", "LoadAndRead", {data, &formatArgument});
    Loaded loaded;
    MonoArray* array = reinterpret_cast<MonoArray*>(result);
    const size_t length = GetScriptingArraySize(array);
    // Less than a full header leaves the zeroed result, so the caller's size checks fail and
    // nothing is read past the array's end.
    if (length < 12)
        return loaded;
    const uint8_t* first = static_cast<const uint8_t*>(GetScriptingArrayElementAddress(array, 0, 1));
    // Copied bytewise, because the header sits in a byte array and is not an int object to be read
    // through a cast pointer.
    std::memcpy(&loaded.width, first, 4);
    std::memcpy(&loaded.height, first + 4, 4);
    std::memcpy(&loaded.format, first + 8, 4);
    loaded.rgba.assign(first + 12, first + length);
    return loaded;
}

// A 64x64 texture has 7 levels (64, 32, 16, 8, 4, 2, 1), and the first message below prints that
// count as its bound. The two nulls in the second group go with the two messages whose bound is 3.
TEST_F(TextureScripts, ConstructorDefaultsAndMipLevelSizes)
{
    EXPECT_EQ(CallText("TextureProbes", "CreationAndMipSizes"),
              "ARGB32 7 64x64 1 null | 3 15 1 null null | RGB24 1 128 | 8 1 32 0.0625 0.125");
    EXPECT_EQ(m_Log.Count("GetPixels32 failed: invalid miplevel, must be between 0 and 7"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("GetPixels32 failed: invalid miplevel, must be between 0 and 3"), 2);
}

TEST_F(TextureScripts, FailedCreationsRaiseAndLeaveNoHalfMadeTexture)
{
    // Counted before the script runs, so textures that are already alive do not disturb the
    // comparison at the end.
    const int before = LiveTextures();
    const std::string failed = "VeltoException 'Failed to create texture because of invalid parameters.'";
    EXPECT_EQ(CallText("TextureProbes", "CreationFailures"),
              failed + " | " + failed + " | " + failed + " | " + failed +
                  " | VeltoException 'Failed to create sparse texture because of invalid parameters.'");
    EXPECT_EQ(LiveTextures(), before);
    // The first four exceptions read alike, so it is the logged reasons that show different checks
    // refused them.
    EXPECT_EQ(m_Log.Count("Texture has out of range width / height"), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("TextureFormat is invalid!"), 1);
    EXPECT_EQ(m_Log.Count("Texture has non-power of two size"), 1);
    EXPECT_EQ(m_Log.Count("Texture3D has non-power of two size"), 1);
}

// Halves come back as 0.502 because a channel is held as a byte: 128 / 255 is 0.50196, printed to
// three places.
TEST_F(TextureScripts, PixelsRoundTripInFloatsAndBytes)
{
    // Colours are clamped to bytes; outside the texture SetPixel/GetPixel repeat.
    // A SetPixels32 of the wrong length and one at an invalid level change nothing.
    EXPECT_EQ(CallText("TextureProbes", "PixelRoundTrips"),
              "(1, 0.502, 0, 1) (1, 0.502, 0, 1) | (1, 0, 0, 1) (1, 1, 1, 1) 0 | (10, 20, 30, 40) (0, 255, 0, 255) | "
              "Bilinear Clamp 3 0.5");
    EXPECT_EQ(m_Log.Count("SetPixels32 failed: invalid miplevel, must be between 0 and 1"), 1) << m_Log.Printed();
}

TEST_F(TextureScripts, BlocksThatCannotFitAreRefusedBeforeAnArrayIsMade)
{
    // Negative sides, sides whose product overflows and blocks larger than
    // the texture give an empty array; a block partly outside is the
    // engine's to report, with the array of its size.
    EXPECT_EQ(CallText("TextureProbes", "BlockSizesChecked"), "0 0 0 0 16 16");
    // One message for each of the four zeros above. The two answers of 16 are arrays that were
    // made, so they add nothing to this count.
    EXPECT_EQ(m_Log.Count("GetPixels: a block of"), 4) << m_Log.Printed();
}

// Two kinds of refusal are told apart: pixel access raises an exception naming the texture, while
// the calls that merely report are recognised by their single log line.
TEST_F(TextureScripts, ApplyingAsNoLongerReadableClosesTheGateForGood)
{
    const std::string refused = "VeltoException 'Texture 'Sealed' is not readable, the texture memory can not be "
                                "accessed from scripts. You can make the texture readable in the Texture Import "
                                "Settings.'";
    // Resize with a format only reports; Compress only reports.
    EXPECT_EQ(CallText("TextureProbes", "ReadableGate"),
              refused + " | " + refused + " | " + refused + " | False none | " + refused + " | " + refused);
    EXPECT_EQ(m_Log.Count("Texture is not readable."), 1) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Texture 'Sealed' is not readable, Compress will not work."), 1);
}

TEST_F(TextureScripts, AnImportedTextureWithoutItsReadableFlagRefusesItsPixels)
{
    // Made on the engine side, so the script meets a texture whose flag it did not set itself. The
    // flag is cleared once InitTexture has succeeded.
    Texture2D* imported = ProduceObject<Texture2D>();
    imported->Reset();
    ASSERT_TRUE(imported->InitTexture(4, 4, TextureFormat::Alpha8, 0, 1));
    imported->SetName("Imported");
    imported->SetIsReadable(false);
    const std::string refused = "VeltoException 'Texture 'Imported' is not readable, the texture memory can not be "
                                "accessed from scripts. You can make the texture readable in the Texture Import "
                                "Settings.'";
    // The two pixel calls are refused, yet the format is still answered: asking for it does not
    // pass the readable gate.
    EXPECT_EQ(CallText("TextureProbes", "NotReadable", {Wrapper(imported)}), refused + " | " + refused + " | Alpha8");
    // Freed by hand after the script has finished with the wrapper, as this test produced the
    // object itself.
    DestroyObjectAndFree(imported);
}

// The closing 8x4 is the size read after both exceptions, which shows that neither setter had
// begun to change the texture.
TEST_F(TextureScripts, SizeSettersThrowAndChangeNothing)
{
    EXPECT_EQ(CallText("TextureProbes", "SizeSetters"), "NotSupportedException NotSupportedException 8x4");
}

// After the refused load the pixel still reads (1, 2, 3, 4), so the length is checked before
// anything is copied. In the longer load the bytes count up from 100: 112 lies 12 bytes on, at the
// start of the fourth 4-byte pixel.
TEST_F(TextureScripts, RawDataTooShortRaisesAndLongerCopiesTheTexturesSize)
{
    EXPECT_EQ(CallText("TextureProbes", "RawData"),
              "VeltoException 'LoadRawTextureData: not enough data provided (will result in overread).' (1, 2, 3, 4) "
              "| (100, 101, 102, 103) (112, 113, 114, 115)");
}

TEST_F(TextureScripts, JpegQualityIsClampedAndDefaultsTo75)
{
    EXPECT_EQ(CallText("TextureProbes", "JpegQualities"), "True True True False");
}

TEST_F(TextureScripts, PackingGivesOneRectPerEntryAndKeepsTheSourcesReadable)
{
    EXPECT_EQ(CallText("TextureProbes", "Packing"), "3 True True 16x16 64");
}

// Face k reads back as k / 5, so two swapped faces would show at once. The white pixel belongs to
// the face index outside 0 to 5, which is also logged once.
TEST_F(TextureScripts, CubemapFacesAreImagesZeroToFive)
{
    EXPECT_EQ(CallText("TextureProbes", "CubemapFaces"),
              "0 0.2 0.4 0.6 0.8 1 (1, 1, 1, 1) 16 RGBA32 | VeltoException");
    EXPECT_EQ(m_Log.Count("GetPixel called on an undefined image (valid values are 0 - 5"), 1) << m_Log.Printed();
}

// The counts 64, 8 and 1 are those of a cube with side 4: 4x4x4, 2x2x2 and 1x1x1. Depth is halved
// from level to level just as the sides are.
TEST_F(TextureScripts, VolumesHoldEveryLevelsVoxels)
{
    EXPECT_EQ(CallText("TextureProbes", "Volumes"), "8 RGBA32 64 8 1 (0.2, 0.4, 0.6, 0.8)");
}

// The script writes the file and a separate Python program reads it, so an encoder fault cannot be
// hidden by a matching decoder fault. The same format number goes to both, telling the checker
// which channels to expect.
TEST_F(TextureScripts, EncodedPngHoldsTheTableTopRowFirst)
{
    struct Case
    {
        int format;
        int width;
        int height;
    };
    // RGBA32, ARGB32, RGB24 and Alpha8, on sides that are no power of two.
    for (const Case& c : {Case{4, 5, 3}, Case{5, 7, 2}, Case{3, 3, 5}, Case{1, 6, 4}})
    {
        // The format is part of the name, so no case can pick up a file left by another.
        const std::string path = ::testing::TempDir() + "texture_table_" + std::to_string(c.format) + ".png";
        // Local copies, since the arguments are handed over as pointers to values that are not
        // const, and c is const.
        int format = c.format, width = c.width, height = c.height;
        EXPECT_EQ(CallText("TextureProbes", "EncodeTable", {Text(path.c_str()), &format, &width, &height}), "written");
        const ShellTests::RunResult check = ShellTests::RunCommand(
            ShellTests::Quoted(VELTO_PYTHON) + " " + ShellTests::Quoted(VELTO_TEXTURE_PNG_CHECK) + " " +
            ShellTests::Quoted(path) + " " + std::to_string(c.width) + " " + std::to_string(c.height) + " " +
            std::to_string(c.format));
        // The checker's exit code is its verdict. EXPECT rather than ASSERT lets the file be
        // removed and the remaining formats be tried after a failure.
        EXPECT_EQ(check.exitCode, 0) << "format " << c.format << ": " << check.output;
        std::remove(path.c_str());
    }
}

TEST_F(TextureScripts, LoadedImagesEqualTheLibrariesOwnDecodes)
{
    // The JPEG is made on the spot by the oracle program. The ASSERT stops the test here if that
    // fails, because the last case needs the file.
    const std::string jpeg = ::testing::TempDir() + "texture_scripts_made.jpg";
    ASSERT_EQ(ShellTests::RunCommand(ShellTests::Quoted(VELTO_IMAGE_ORACLE) + " make-jpeg " + ShellTests::Quoted(jpeg))
                  .exitCode,
              0);
    struct Case
    {
        std::string file;
        int format; // what LoadImage leaves: ARGB32 for PNG, RGB24 for JPEG
    };
    const std::string fixtures = VELTO_TEXTURE_FIXTURES;
    for (const Case& c : {Case{fixtures + "/rgba8.png", 5}, Case{fixtures + "/palette_trns.png", 5},
                          Case{fixtures + "/interlaced.png", 5}, Case{fixtures + "/grey2.png", 5}, Case{jpeg, 3}})
    {
        const std::string pixels = ::testing::TempDir() + "texture_scripts_oracle.rgba";
        // The oracle answers in two places: the raw pixels go to the file named last, the width
        // and height to its output.
        const ShellTests::RunResult oracle = ShellTests::RunCommand(
            ShellTests::Quoted(VELTO_IMAGE_ORACLE) + " decode " + ShellTests::Quoted(c.file) + " " +
            ShellTests::Quoted(pixels));
        ASSERT_EQ(oracle.exitCode, 0) << c.file << ": " << oracle.output;
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(oracle.output.c_str(), "%d %d", &width, &height), 2) << oracle.output;
        const std::vector<uint8_t> expected = ReadWholeFile(pixels);
        // Removed as soon as it is read, so the next case cannot compare against stale pixels.
        std::remove(pixels.c_str());
        // The target starts as format 3, yet the PNG cases must end as 5: the final format follows
        // the file and not the texture that was passed in.
        const Loaded loaded = LoadThroughScript(ReadWholeFile(c.file), 3);
        EXPECT_EQ(loaded.width, width) << c.file;
        EXPECT_EQ(loaded.height, height) << c.file;
        EXPECT_EQ(loaded.format, c.format) << c.file;
        // Must stop here on a mismatch: the row comparison indexes both buffers by the oracle's
        // size and would run past a shorter one.
        ASSERT_EQ(loaded.rgba.size(), expected.size()) << c.file;
        // The oracle's rows run from the top, the texture's from the bottom.
        const size_t stride = static_cast<size_t>(width) * 4;
        // Counts rows, so a wrong image gives one failure with a number. For a height of 3, loaded
        // row 0 is compared with expected row 2.
        int differing = 0;
        for (int row = 0; row < height; ++row)
            differing += std::memcmp(&loaded.rgba[row * stride], &expected[(height - 1 - row) * stride], stride) != 0;
        EXPECT_EQ(differing, 0) << c.file;
    }
    std::remove(jpeg.c_str());
}

// The target is requested in format 5 and must end as 8x8 in format 3, so size and format both
// come from the placeholder. The width check covers the answer too, since a false answer would
// make the width negative.
TEST_F(TextureScripts, LoadImageOfJunkOrOversizedDataLeavesThePlaceholderAndAnswersTrue)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Half of a valid file still begins with the PNG signature, so it is recognised as a PNG and
    // fails during decoding, unlike the plain junk.
    std::vector<uint8_t> truncated = LibpngImage(16, 16);
    truncated.resize(truncated.size() / 2);
    const Case cases[] = {
        {"no bytes", {}},
        {"junk", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"a PNG wider than 10000", LibpngImage(10001, 1)},
        {"a truncated PNG", truncated},
        {"a JPEG start and nothing else", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
    };
    for (const Case& c : cases)
    {
        const Loaded loaded = LoadThroughScript(c.bytes, 5);
        EXPECT_EQ(loaded.width, 8) << c.what;
        EXPECT_EQ(loaded.height, 8) << c.what;
        EXPECT_EQ(loaded.format, 3) << c.what;
    }
    // The largest side still loads.
    const Loaded widest = LoadThroughScript(LibpngImage(10000, 1), 3);
    // This is the accepted side of the limit: 10001 falls back to the placeholder above, while
    // 10000 loads and gives 10000 * 1 * 4 = 40000 bytes.
    EXPECT_EQ(widest.width, 10000);
    EXPECT_EQ(widest.format, 5);
    EXPECT_EQ(widest.rgba.size(), 40000u);
}

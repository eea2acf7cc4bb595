// The texture classes on the OpenGL ES 2 and ES 3 devices over Mesa: images
// loaded, uploaded, drawn 1:1 and read back against libpng's and libjpeg's
// own decodes; a restricted non-power-of-two device's scaled and padded
// copies; every cube face through GL's face selection; a render texture
// drawn into and read back; the built-in textures sampled; the textures of a
// level loaded in the background uploaded and drawn.

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/objects/model/ManagerFileLoaderInterface.h"
#include "Runtime/objects/serialize/PathNamePersistentManager.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/render/RenderTexture.h"
#include "Runtime/textures/tests/ImageOracles.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

using GfxDeviceTests::Pixels;
using texturetest::Decoded;

namespace
{
using RGBA = std::array<uint8_t, 4>;

// Turns a pixel into text such as 255,0,0,255, so a failed comparison prints its channels as
// numbers.
std::string Name(const RGBA& pixel)
{
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]) + "," +
           std::to_string(pixel[3]);
}

// Runs on a real device, once per parameter. Unlike the recording fixture, it judges a texture by
// drawing it and comparing the pixels read back.
class TexturesOnDevice : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        // The base class must set up first, since the device it makes is then replaced by one of
        // the size needed here.
        DeviceTest::SetUp();
        // Wide enough for the 256-texel greyscale ramp.
        RecreateDevice(Level(), 256, 128);
    }
    // The built-in textures and the test's own objects are released while the device is still
    // there, so the base class comes last.
    void TearDown() override
    {
        ReleaseBuiltinTextures();
        for (Object* object : m_Objects)
            DestroyObjectAndFree(object);
        m_Objects.clear();
        DeviceTest::TearDown();
    }

    // The object is listed as soon as it is made, so it is destroyed in TearDown even when a
    // failed assertion ends the test early.
    template <class T>
    T* Make()
    {
        T* object = ProduceObject<T>();
        m_Objects.push_back(object);
        return object;
    }

    /// The texture point-sampled over a width x height viewport at the
    /// bottom left, read back (rows from the bottom).
    Pixels Draw(TextureID texture, int width, int height)
    {
        // The viewport decides the scale: one texel lands on one pixel only when width and height
        // are those of the texture.
        SetPassThroughState(width, height);
        DrawTexturedQuad(texture);
        return ReadBack(width, height);
    }

    /// Draws each face of the cube over a viewport of its size, the face's
    /// (s, t) along (x, y), and holds every pixel against texel(face, x, y).
    template <class TexelFunction>
    void ExpectEveryFaceDrawn(const Cubemap& cube, TexelFunction texel)
    {
        const int side = cube.GetDataWidth();
        // GL's face selection read backwards: the direction whose face
        // coordinates are (s, t) = ((sc + 1) / 2, (tc + 1) / 2), face by face.
        auto direction = [](int face, float sc, float tc, float out[3]) {
            // The entry of the major axis stays at 1 or -1 over a whole face. For face 0, sc = -1
            // and tc = -1 give (1, 1, 1), and GL maps that direction back to s = 0, t = 0.
            const float table[6][3] = {{1, -tc, -sc}, {-1, -tc, sc}, {sc, 1, tc},
                                       {sc, -1, -tc}, {sc, -tc, 1},  {-sc, -tc, -1}};
            for (int i = 0; i < 3; ++i)
                out[i] = table[face][i];
        };
        for (int face = 0; face < 6; ++face)
        {
            // The corners run bottom left, bottom right, top right, top left, which puts s along x
            // and t along y. The direction varies linearly between them, so on a side of 8 pixel 0
            // has sc = -0.875 and s = 0.0625, the centre of texel 0.
            float corners[4][3];
            direction(face, -1, -1, corners[0]);
            direction(face, 1, -1, corners[1]);
            direction(face, 1, 1, corners[2]);
            direction(face, -1, 1, corners[3]);
            // The state is set again for each face with a viewport of the face's own size, so
            // every pixel covers one texel.
            SetPassThroughState(side, side);
            DrawTexturedQuad(cube.GetTextureID(), kTextureDimensionCube, corners);
            const Pixels drawn = ReadBack(side, side);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    ASSERT_EQ(Name(At(drawn, side, x, y)), Name(texel(face, x, y)))
                        << "face " << face << " at " << x << "," << y;
        }
    }

    /// Draws the texture 1:1 and holds every pixel against the decoder's.
    void ExpectDrawnAsDecoded(const Texture2D& texture, const Decoded& oracle, const std::string& name);

    // Four bytes per pixel, row after row: (2, 1) in a width of 6 starts at byte (6 + 2) * 4 = 32.
    static RGBA At(const Pixels& pixels, int width, int x, int y)
    {
        const size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // Objects the test must destroy. A test that destroys them itself has to clear the list, or
    // TearDown would free them again.
    std::vector<Object*> m_Objects;
};

/// An asymmetric RGBA pattern: no two rows or columns alike.
RGBA Pattern(int x, int y)
{
    // The casts wrap modulo 256. In the 24 x 10 image drawn below, red at x = 23 is 306 and wraps
    // to 50, and green at y = 9 is 264 and wraps to 8. Alpha varies too, so a lost alpha channel
    // would show.
    return {static_cast<uint8_t>(x * 13 + 7), static_cast<uint8_t>(y * 29 + 3), static_cast<uint8_t>(x * y + 40),
            static_cast<uint8_t>(255 - x - 2 * y)};
}

/// A width x height RGBA32 texture of colour(x, y), rows from the bottom, without mipmaps.
template <class ColourFunction>
void FillRGBA32(Texture2D& texture, int width, int height, int flags, ColourFunction colour)
{
    // A failed assertion returns from this helper only, and the calling test goes on with the
    // texture as it is.
    ASSERT_TRUE(texture.InitTexture(width, height, TextureFormat::RGBA32, flags, 1));
    std::vector<ColorRGBA32> colours;
    // Colours are gathered row by row with x running fastest, the order in which SetPixels32 takes
    // them for level 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const RGBA c = colour(x, y);
            colours.emplace_back(c[0], c[1], c[2], c[3]);
        }
    texture.SetPixels32(0, colours.data(), static_cast<int>(colours.size()));
    // Mipmaps are asked for only when flags holds kTextureCreateMipmaps. The second argument is
    // false, so the pixels stay readable.
    texture.Apply((flags & kTextureCreateMipmaps) != 0, false);
}

// The oracle must have three or four channels, as three are read for each pixel. Rows are flipped
// while comparing: with a height of 7, drawn row 0 is held against decoded row 6.
void TexturesOnDevice::ExpectDrawnAsDecoded(const Texture2D& texture, const Decoded& oracle, const std::string& name)
{
    const Pixels drawn = Draw(texture.GetTextureID(), oracle.width, oracle.height);
    int wrong = 0;
    for (int y = 0; y < oracle.height; ++y)
        for (int x = 0; x < oracle.width; ++x)
        {
            // The file's rows run from the top, the read-back's from the bottom.
            const uint8_t* want =
                &oracle.pixels[(static_cast<size_t>(oracle.height - 1 - y) * oracle.width + x) * oracle.channels];
            // A decode without alpha is expected to be drawn opaque.
            const RGBA expected = {want[0], want[1], want[2], oracle.channels == 4 ? want[3] : uint8_t(255)};
            const RGBA got = At(drawn, oracle.width, x, y);
            // The counter rises on each mismatch but only the first four are printed, so a wholly
            // wrong image does not flood the log. The total is checked after the loop.
            if (got != expected && wrong++ < 4)
                ADD_FAILURE() << name << " pixel " << x << "," << y << ": drawn " << Name(got) << ", decoded "
                              << Name(expected);
        }
    EXPECT_EQ(wrong, 0) << name;
}

TEST_P(TexturesOnDevice, ImageFilesDrawnOneToOneShowTheLibrarysOwnDecode)
{
    struct Case
    {
        std::string name;
        std::vector<uint8_t> bytes;
        bool jpeg;
    };
    std::vector<Case> cases;
    for (const char* file : {"rgba8.png", "palette_trns.png", "grey2.png", "interlaced.png"})
        cases.push_back({file, texturetest::ReadFixture(file), false});
    // Neither 13 x 7 nor 9 x 5 is a multiple of the 8 x 8 block of JPEG, so blocks cut off at the
    // edge are covered as well.
    cases.push_back({"RGB JPEG 13x7", texturetest::MakeJPEG(13, 7, 3), true});
    cases.push_back({"grey JPEG 9x5", texturetest::MakeJPEG(9, 5, 1), true});
    for (const Case& c : cases)
    {
        // ReadFixture returns nothing for a missing file, so this stops before an empty buffer
        // reaches a decoder.
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        // The expected pixels come from a decode separate from LoadImageIntoTexture, so the loader
        // is not compared with itself.
        const Decoded oracle =
            c.jpeg ? texturetest::OracleJPEG(c.bytes) : texturetest::OraclePNG(c.bytes.data(), c.bytes.size());
        ASSERT_GT(oracle.width, 0) << c.name;
        ASSERT_NE(oracle.width, oracle.height) << "a square image would hide a transposition";
        Texture2D* texture = Make<Texture2D>();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, c.bytes.data(), c.bytes.size())) << c.name;
        ASSERT_TRUE(texture->IsUploaded()) << c.name;
        ExpectDrawnAsDecoded(*texture, oracle, c.name);
    }
}

TEST_P(TexturesOnDevice, RestrictedNonPowerOfTwoUploadsScaledAndPaddedCopies)
{
    // Must be set before the texture is initialised and uploaded, because the support level
    // decides whether the 100 x 60 image gets 128 x 64 copies.
    GetGraphicsCaps().npot = kNPOTRestricted;
    // Four quadrants, 50 x 30 each.
    const RGBA quadrants[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The right half adds 1 and the upper half adds 2, so (60, 40) gives index 3, the white
    // quadrant.
    auto quadrant = [&](int x, int y) { return quadrants[(x >= 50 ? 1 : 0) + (y >= 30 ? 2 : 0)]; };
    Texture2D* texture = Make<Texture2D>();
    FillRGBA32(*texture, 100, 60, kTextureCreateMipmaps, quadrant);
    ASSERT_EQ(texture->GetGLWidth(), 128);
    ASSERT_EQ(texture->GetGLHeight(), 64);
    ASSERT_TRUE(texture->IsUnscaledUploaded());

    // The scaled copy spreads the image over 128 x 64: its quadrants meet at 64 and 32.
    const Pixels scaled = Draw(texture->GetScaledTextureID(), 128, 64);
    struct Probe
    {
        int x, y;
        RGBA scaled;
        RGBA padded;
    };
    // Probes at x = 60 tell the copies apart. In the scaled one, 60 * 100 / 128 is about 47, left
    // of the seam at 50, while in the padded one 60 is right of it. The points keep away from the
    // seams, where rounding could pick either side.
    const Probe probes[] = {
        {5, 5, quadrants[0], quadrants[0]},      {60, 5, quadrants[0], quadrants[1]},
        {68, 5, quadrants[1], quadrants[1]},     {120, 5, quadrants[1], quadrants[1]},
        {5, 28, quadrants[0], quadrants[0]},     {5, 36, quadrants[2], quadrants[2]},
        {60, 62, quadrants[2], quadrants[3]},    {125, 62, quadrants[3], quadrants[3]},
    };
    // Drawn at the full 128 x 64, so the padding beyond column 99 and row 59 can be compared as
    // well. Pixel (120, 62), for example, must equal image pixel (99, 59).
    const Pixels padded = Draw(texture->GetUnscaledTextureID(), 128, 64);
    for (const Probe& p : probes)
    {
        EXPECT_EQ(Name(At(scaled, 128, p.x, p.y)), Name(p.scaled)) << "scaled at " << p.x << "," << p.y;
        EXPECT_EQ(Name(At(padded, 128, p.x, p.y)), Name(p.padded)) << "padded at " << p.x << "," << p.y;
    }
    // The padded copy holds the image 1:1 at the bottom left and repeats its last column and row.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(Name(At(padded, 128, x, y)), Name(quadrant(std::min(x, 99), std::min(y, 59))))
                << "padded at " << x << "," << y;
}

TEST_P(TexturesOnDevice, EveryCubeFaceIsDrawnWhereGLSelectsIt)
{
    constexpr int kSide = 8;
    Cubemap* cube = Make<Cubemap>();
    // The last argument asks for six images, one per face.
    ASSERT_TRUE(cube->InitTexture(kSide, kSide, TextureFormat::RGBA32, 0, 6));
    // No channel overflows a byte: the largest red is 207 and the largest green 224, while blue
    // lies between 50 and 207. The face number enters red and blue, so two swapped faces cannot
    // pass.
    auto texel = [](int face, int x, int y) {
        return RGBA{static_cast<uint8_t>(face * 40 + x), static_cast<uint8_t>(y * 30 + x * 2),
                    static_cast<uint8_t>(200 - face * 30 + y), 255};
    };
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                const RGBA c = texel(face, x, y);
                // SetPixel takes floats, so each byte is divided by 255 and has to come back as
                // the same byte when it is stored.
                cube->SetPixel(face, x, y, ColorRGBAf(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f));
            }
    // SetPixel changes are followed by Apply, so that the device has them before the faces are
    // drawn.
    cube->Apply(false, false);

    ExpectEveryFaceDrawn(*cube, texel);
}

TEST_P(TexturesOnDevice, ABuilderMadeCubemapShowsEveryFaceWhereGLSelectsIt)
{
    // Built from fixtures/cubemap.json by the data builder; its faces are
    // cube_face<N>.png, written by Python's zlib alone: 4 x 4, pixel (x, row
    // from the top) = (40N + 10x, 50row + 5, 200 - 30N).
    SetCurrentDirectory(VELTO_BUILT_CUBEMAP_DIR);
    auto* persistent = new PathNamePersistentManager(0, PersistentManager::kDefaultCachedBlockCount);
    std::vector<ManagerFileLoaderInterface::FileObject> objects;
    ASSERT_TRUE(persistent->CollectFileObjects("cubemap", objects));
    // Exactly one object is expected, so the first entry can be taken as the cubemap without a
    // search.
    ASSERT_EQ(objects.size(), 1u);
    // The cast yields null if the object is missing or of another class, and the next check ends
    // the test before it is used.
    auto* cube = dynamic_cast<Cubemap*>(Object::ResolveInstanceID(objects[0].instanceID));
    ASSERT_NE(cube, nullptr);
    m_Objects.push_back(cube);
    EXPECT_TRUE(cube->IsUploaded());
    ExpectEveryFaceDrawn(*cube, [](int face, int x, int y) {
        // The files count rows from the top and the drawing from the bottom. For y = 0 the row is
        // 3, which gives green 155.
        const int row = 3 - y;
        return RGBA{static_cast<uint8_t>(face * 40 + x * 10), static_cast<uint8_t>(row * 50 + 5),
                    static_cast<uint8_t>(200 - face * 30), 255};
    });
    // The cubemap is destroyed before the manager it was loaded through. Clearing the list then
    // keeps TearDown from destroying it again.
    for (Object* object : m_Objects)
        DestroyObjectAndFree(object);
    m_Objects.clear();
    delete persistent;
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ResetCurrentDirectory();
}

TEST_P(TexturesOnDevice, ARenderTextureIsDrawnIntoAndReadBack)
{
    // Width and height differ from each other and from the 256 x 128 window, so a swapped axis or
    // a read from the wrong target would change the result.
    constexpr int kWidth = 24;
    constexpr int kHeight = 10;
    Texture2D* source = Make<Texture2D>();
    FillRGBA32(*source, kWidth, kHeight, 0, Pattern);

    RenderTexture* target = Make<RenderTexture>();
    // Size and formats are set before Create, which makes the surfaces from them.
    target->SetWidth(kWidth);
    target->SetHeight(kHeight);
    target->SetColorFormat(kRTFormatARGB32);
    target->SetDepthFormat(kDepthFormatNone);
    ASSERT_TRUE(target->Create());
    ASSERT_TRUE(RenderTexture::SetActive(target));
    // Follows SetActive, so that the viewport applies to the render texture about to be drawn
    // into.
    SetPassThroughState(kWidth, kHeight);
    DrawTexturedQuad(source->GetTextureID());

    // Read back into a texture's pixels while the render texture is active...
    Texture2D* copy = Make<Texture2D>();
    ASSERT_TRUE(copy->InitTexture(kWidth, kHeight, TextureFormat::ARGB32, 0, 1));
    // Reads whatever target is active at this moment, so it must come before SetActive(nullptr).
    // The whole area is copied to the origin of the texture.
    copy->ReadPixels(0, 0, 0, kWidth, kHeight, 0, 0, false, false);
    std::vector<ColorRGBA32> read(static_cast<size_t>(kWidth) * kHeight);
    // The copy stores ARGB32, while GetPixels32 hands out separate r, g, b and a, so the
    // comparison does not depend on the byte order in storage.
    ASSERT_TRUE(copy->GetPixels32(0, read.data()));
    // ...and drawn from its texture onto the back buffer.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    // Sampling a texture while it is also the render target is undefined in GL, so the back buffer
    // has to be active by now.
    const Pixels drawn = Draw(target->GetTextureID(), kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Both paths are held against the same source pattern. A flip in either one would
            // show, since rows and columns differ.
            const RGBA want = Pattern(x, y);
            const ColorRGBA32& got = read[static_cast<size_t>(y) * kWidth + x];
            ASSERT_EQ(Name({got.r, got.g, got.b, got.a}), Name(want)) << "read back at " << x << "," << y;
            ASSERT_EQ(Name(At(drawn, kWidth, x, y)), Name(want)) << "drawn at " << x << "," << y;
        }
}

TEST_P(TexturesOnDevice, BuiltinTexturesSampleAsTheirValues)
{
    // Comes before the table below, which fetches the texture pointers as it is built. TearDown
    // releases the built-in textures.
    InitBuiltinTextures();
    struct Case
    {
        const char* name;
        Texture2D* texture;
        RGBA value;
    };
    // Alpha is part of the value: black and red carry alpha 0, so the comparison would fail if the
    // draw blended or forced opaque pixels.
    const Case cases[] = {
        {"white", GetBuiltinWhiteTexture(), {255, 255, 255, 255}},
        {"black", GetBuiltinBlackTexture(), {0, 0, 0, 0}},
        {"red", GetBuiltinRedTexture(), {255, 0, 0, 0}},
        {"gray", GetBuiltinGrayTexture(), {127, 127, 127, 127}},
        {"flat normal", GetBuiltinFlatNormalTexture(), {127, 127, 255, 127}},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.texture, nullptr) << c.name;
        // The 6 x 3 viewport samples several places of each texture, and every one must give the
        // same value.
        const Pixels drawn = Draw(c.texture->GetTextureID(), 6, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(Name(At(drawn, 6, x, y)), Name(c.value)) << c.name << " at " << x << "," << y;
    }
    // The greyscale ramp's column x holds x in every channel.
    Texture2D* ramp = GetBuiltinGreyscaleRampTexture();
    ASSERT_NE(ramp, nullptr);
    ASSERT_EQ(ramp->GetDataWidth(), 256);
    // A viewport 256 wide puts each column of the ramp on its own pixel, and the upper of the two
    // rows is compared.
    const Pixels drawn = Draw(ramp->GetTextureID(), 256, 2);
    for (int x = 0; x < 256; ++x)
    {
        const uint8_t v = static_cast<uint8_t>(x);
        ASSERT_EQ(Name(At(drawn, 256, x, 1)), Name({v, v, v, v})) << "ramp at " << x;
    }
}

TEST_P(TexturesOnDevice, TexturesOfALevelLoadedInTheBackgroundAreUploadedAndDrawn)
{
    // A writable array, because mkdtemp replaces the trailing X characters in place with the name
    // it chose.
    char pattern[] = "/tmp/velto-texture-level-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The level is written and loaded by its bare file name, so the new folder has to be the
    // current directory first.
    SetCurrentDirectory(folder);
    auto* persistent = new PathNamePersistentManager(0, PersistentManager::kDefaultCachedBlockCount);

    // A level of a PNG's and a JPEG's textures, written and forgotten.
    struct Source
    {
        std::string name;
        std::vector<uint8_t> bytes;
        Decoded oracle;
    };
    // The large JPEG's pixels (19 KB) are mapped from the level's file and let go after the upload.
    std::vector<Source> sources = {{"rgba8.png", texturetest::ReadFixture("rgba8.png"), {}},
                                   {"RGB JPEG 11x6", texturetest::MakeJPEG(11, 6, 3), {}},
                                   {"RGB JPEG 80x80", texturetest::MakeJPEG(80, 80, 3), {}}};
    std::vector<Object*> written;
    for (Source& source : sources)
    {
        // A JPEG stream begins with byte 0xFF and a PNG with 0x89, so the first byte is enough to
        // choose the oracle.
        const bool jpeg = source.bytes.size() > 1 && source.bytes[0] == 0xFF;
        source.oracle = jpeg ? texturetest::OracleJPEG(source.bytes)
                             : texturetest::OraclePNG(source.bytes.data(), source.bytes.size());
        // Not made through Make: these textures go away when the level is written, and an entry in
        // m_Objects would have TearDown destroy them again.
        Texture2D* texture = ProduceObject<Texture2D>();
        ASSERT_TRUE(LoadImageIntoTexture(*texture, source.bytes.data(), source.bytes.size())) << source.name;
        written.push_back(texture);
    }
    ASSERT_TRUE(WriteObjectsAsDataFile(*persistent, "textures.level", written));

    PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel("textures.level", "", 1, kLoadLevel, false);
    ASSERT_NE(level, nullptr);
    // Loading moves forward through Update on this thread. The limit of 20 seconds turns a load
    // that never finishes into a failed assertion instead of a hang.
    const double end = GetTimeSinceStartup() + 20.0;
    while (!level->IsDone() && GetTimeSinceStartup() < end)
        GetPreloadManager().Update();
    ASSERT_TRUE(level->IsDone());

    // The written textures went with their writing: every Texture2D now is a loaded one.
    std::vector<Object*> loaded;
    Object::FindObjectsOfClass(ClassID(Texture2D), &loaded, false);
    std::vector<Texture2D*> textures;
    // The search was for Texture2D only, which is what makes the static cast valid.
    for (Object* object : loaded)
        textures.push_back(static_cast<Texture2D*>(object));
    ASSERT_EQ(textures.size(), sources.size());
    // The operation counts as done only with its uploads finished, so none may still be queued.
    EXPECT_EQ(CountPendingTextureUploads(), 0);
    for (Texture2D* texture : textures)
    {
        m_Objects.push_back(texture);
        const Source* source = nullptr;
        // The order of the found objects is not assumed. A texture is matched to its source by
        // width, so each source added to the list needs a width of its own.
        for (const Source& candidate : sources)
            if (candidate.oracle.width == texture->GetDataWidth())
                source = &candidate;
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(texture->IsUploaded()) << source->name;
        ExpectDrawnAsDecoded(*texture, source->oracle, source->name + " loaded in the background");
        // The pixels a script reads after the upload, and one it writes, kept.
        const int width = source->oracle.width;
        const int height = source->oracle.height;
        const int channels = source->oracle.channels;
        std::vector<ColorRGBA32> read(static_cast<size_t>(width) * height);
        ASSERT_TRUE(texture->GetPixels32(0, read.data())) << source->name;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* want = &source->oracle.pixels[(static_cast<size_t>(height - 1 - y) * width + x) * channels];
                const ColorRGBA32& got = read[static_cast<size_t>(y) * width + x];
                // Each pixel adds at most 1, however many channels differ. Alpha is left out, as a
                // JPEG decode may have only three channels.
                wrong += got.r != want[0] || got.g != want[1] || got.b != want[2];
            }
        EXPECT_EQ(wrong, 0) << source->name << " read back";
        // Writes one texel and applies it with the pixels kept, showing that a texture loaded this
        // way can still be edited. Magenta uses only 0 and 1, so the exact float comparison is not
        // upset by rounding.
        texture->SetPixel(0, 1, 1, ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f));
        texture->Apply(false, false);
        const ColorRGBAf written = texture->GetPixel(0, 1, 1);
        EXPECT_EQ(written.r, 1.0f) << source->name;
        EXPECT_EQ(written.g, 0.0f) << source->name;
    }

    // Updates go on until the test's reference is the last one, so that Release below lets go of
    // the operation.
    while (level->GetReferenceCount() > 1)
        GetPreloadManager().Update();
    level->Release();
    // Clean-up runs from the users down: the textures, then the preload manager, then the
    // persistent manager. The list is cleared so that TearDown finds nothing left to destroy.
    for (Object* texture : m_Objects)
        DestroyObjectAndFree(texture);
    m_Objects.clear();
    DestroyPreloadManager();
    delete persistent;
    ResetCurrentDirectory();
    // The overload taking an error code does not throw for a file system error, so a folder that
    // cannot be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Each test runs for device levels 2 and 3, and the name generator gives the instances the
// suffixes ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, TexturesOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

// Texture assets: pixels from PNG files beside the source, built, loaded back
// by the persistent manager and held against the formulas the fixture writer
// (make_png_fixtures.py, Python's zlib alone) drew them with; volume and
// render textures from their fields alone.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/render/RenderTexture.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/volume/Texture3D.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Copied into each source folder, whichever of them its objects use.
const char* const kPNGs[] = {"rgba8.png",       "cube_face0.png", "cube_face1.png", "cube_face2.png",
                             "cube_face3.png",  "cube_face4.png", "cube_face5.png"};
// A JSON list ready to be put after "faces". Its order sets the face numbers: entry i must come
// back as face i, drawn by FacePixel with that number.
const char kFaces[] = R"(["cube_face0.png", "cube_face1.png", "cube_face2.png", "cube_face3.png",
                          "cube_face4.png", "cube_face5.png"])";

/// rgba8.png's pixel at (x, y from the top).
ColorRGBA32 RGBA8Pixel(int x, int yFromTop)
{
    // Red changes with the column only and green with the row only, so a flipped or transposed
    // image cannot match. The last pixel, x 4 and y 2, is 170, 125, 90, 173; no channel leaves 0
    // to 255 on the 5 x 3 image.
    return ColorRGBA32(x * 40 + 10, yFromTop * 60 + 5, (x * 7 + yFromTop * 31) % 256, 255 - x * 20 - yFromTop);
}

/// cube_face<face>.png's pixel (4 x 4 RGB).
ColorRGBA32 FacePixel(int face, int x, int yFromTop)
{
    // Red and blue also depend on the face, so swapped faces are noticed: the last pixel of face 5
    // is 230, 155, 50. The files have no alpha, which is why 255 is expected.
    return ColorRGBA32(face * 40 + x * 10, yFromTop * 50 + 5, 200 - face * 30, 255);
}

// Fixture that gives each source folder its own copy of the PNGs, since an "image" may only name
// files inside the source's folder.
class TextureSources : public DataBuilderTest
{
protected:
    /// A source folder holding the PNG fixtures and one source of the objects.
    std::string WriteSources(const std::string& name, const std::string& objects)
    {
        const std::string folder = PathOf("sources/" + name);
        // Goes before the copies: copy_file does not create folders, so the folder has to exist by
        // then.
        WriteText(JoinPath(folder, "textures.json"), "{\"objects\": [" + objects + "]}");
        // Without overwrite_existing, copy_file throws when an earlier run has left the same file
        // behind.
        for (const char* png : kPNGs)
            std::filesystem::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/" + png, JoinPath(folder, png),
                                       std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
};

TEST_F(TextureSources, TexturesAndCubemapsTakeTheirPixelsFromPNGs)
{
    // The text is cut in two to let kFaces in. Object 1 leaves "mipmaps" out and gets the full
    // chain, object 2 turns it off, and the three ETC textures must turn it off to be accepted at
    // all.
    const std::string sources = WriteSources("good", std::string(R"(
        {"id": 1, "class": "Texture2D", "fields": {"m_Name": "road", "m_ColorSpace": 1,
                                                   "m_TextureSettings": {"m_Aniso": 4}},
         "image": {"png": "rgba8.png", "format": "RGB565"}},
        {"id": 2, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "RGBA32", "mipmaps": false}},
        {"id": 3, "class": "Cubemap", "image": {"format": "RGB24", "faces": )") + kFaces + R"(}},
        {"id": 4, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "ETC_RGB4", "mipmaps": false}},
        {"id": 5, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "ETC2_RGBA8", "mipmaps": false}},
        {"id": 6, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "ETC2_RGB", "mipmaps": false}})");
    const std::string data = PathOf("data/good");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("textures");
    // The objects come back in the source's order, so ids[0] is object 1. The count is checked
    // before anything is indexed, up to ids[5] in the last loop.
    ASSERT_EQ(ids.size(), 6u);
    auto* road = dynamic_cast<Texture2D*>(Object::FindObjectByInstanceID(ids[0]));
    auto* plain = dynamic_cast<Texture2D*>(Object::FindObjectByInstanceID(ids[1]));
    auto* cube = dynamic_cast<Cubemap*>(Object::FindObjectByInstanceID(ids[2]));
    ASSERT_TRUE(road != nullptr && plain != nullptr && cube != nullptr);

    // The fields stay the source's; the sizes, format and levels come from the file.
    EXPECT_EQ(road->GetTextureFormat(), TextureFormat::RGB565);
    EXPECT_EQ(road->GetDataWidth(), 5);
    EXPECT_EQ(road->GetDataHeight(), 3);
    // 5 x 3 halves, rounding down, to 2 x 1 and then to 1 x 1: three levels.
    EXPECT_EQ(road->CountMipmaps(), 3);
    EXPECT_EQ(road->GetAnisoLevel(), 4);
    EXPECT_EQ(road->GetStoredColorSpace(), 1);
    // The image must be just those three levels added up, 15, 2 and 1 pixels, with nothing before,
    // between or after them.
    EXPECT_EQ(static_cast<size_t>(road->GetCompleteImageSize()),
              Texture2D::GetImageSize(5, 3, TextureFormat::RGB565) + Texture2D::GetImageSize(2, 1, TextureFormat::RGB565) +
                  Texture2D::GetImageSize(1, 1, TextureFormat::RGB565));
    EXPECT_EQ(plain->CountMipmaps(), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            // GetPixel counts rows from the bottom and the formula from the top, so y = 0 is the
            // PNG's row 2.
            const ColorRGBA32 want = RGBA8Pixel(x, 2 - y);
            const ColorRGBAf got = road->GetPixel(0, x, y);
            // Within one step of 5 or 6 bits.
            EXPECT_NEAR(got.r * 255, want.r, 255.0 / 31 + 0.5) << x << "," << y;
            // Green has 6 bits, a step of about 4.05, where red and blue have 5 bits and a step of
            // about 8.23. The 0.5 allows for rounding. Alpha is left out because RGB565 stores
            // none.
            EXPECT_NEAR(got.g * 255, want.g, 255.0 / 63 + 0.5) << x << "," << y;
            EXPECT_NEAR(got.b * 255, want.b, 255.0 / 31 + 0.5) << x << "," << y;
        }
    // Room for the 5 x 3 pixels of the top level, which GetPixels32 writes through the bare
    // pointer.
    std::vector<ColorRGBA32> pixels(15);
    ASSERT_TRUE(plain->GetPixels32(0, pixels.data()));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const ColorRGBA32 want = RGBA8Pixel(x, 2 - y);
            // Rows lie one after the other from the bottom: x = 2, y = 1 is element 7.
            const ColorRGBA32 got = pixels[static_cast<size_t>(y * 5 + x)];
            // RGBA32 keeps the PNG's 8 bits in each channel, so the match is exact, alpha
            // included.
            EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << x << "," << y;
        }

    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetTextureFormat(), TextureFormat::RGB24);
    // Faces of 4 x 4 go to 2 x 2 and 1 x 1.
    EXPECT_EQ(cube->CountMipmaps(), 3);
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Each face is stored from the bottom up as well; with four rows, y = 0 is the
                // PNG's row 3.
                const ColorRGBA32 want = FacePixel(face, x, 3 - y);
                // The first argument picks the face here, so a cubemap whose faces all held the
                // first PNG would fail from face 1 on.
                const ColorRGBAf got = cube->GetPixel(face, x, y);
                // RGB24 loses nothing of the 8 bits, so the slack only covers the trip through
                // float.
                EXPECT_NEAR(got.r * 255, want.r, 0.01) << face << ": " << x << "," << y;
                EXPECT_NEAR(got.g * 255, want.g, 0.01) << face << ": " << x << "," << y;
                EXPECT_NEAR(got.b * 255, want.b, 0.01) << face << ": " << x << "," << y;
            }

    // Encoded by the builder: whole blocks (two of a 5 x 3 image), no mips.
    for (const auto& [index, format, blockBytes] : {std::tuple{3, TextureFormat::ETC_RGB4, 8},
                                                    std::tuple{4, TextureFormat::ETC2_RGBA8, 16},
                                                    std::tuple{5, TextureFormat::ETC2_RGB, 8}})
    {
        // index is the place in ids, one less than the id in the source: object 4 is ids[3].
        auto* encoded = dynamic_cast<Texture2D*>(Object::FindObjectByInstanceID(ids[static_cast<size_t>(index)]));
        ASSERT_TRUE(encoded != nullptr);
        EXPECT_EQ(encoded->GetTextureFormat(), format);
        EXPECT_EQ(encoded->GetDataWidth(), 5);
        EXPECT_EQ(encoded->CountMipmaps(), 1);
        // Blocks cover 4 x 4 pixels, so 5 x 3 needs two across and one down: 16 bytes for the
        // formats with 8-byte blocks and 32 for ETC2_RGBA8.
        EXPECT_EQ(encoded->GetCompleteImageSize(), 2 * blockBytes);
    }
    // Stays last, since the pointers used above lead to the loaded objects.
    DestroyLoaded();
}

TEST_F(TextureSources, BadImageEntriesAreReportedAndWriteNothing)
{
    // name labels the trace and names the folders, so two cases must not share one.
    struct Case
    {
        const char* name;
        std::string object;
        const char* expected;
    };
    // Each entry gets past the other checks to reach its own. "not a PNG" names the source file
    // itself, which does exist; "encoded with mips" only leaves "mipmaps" out, so the default is
    // what gets refused; "faces not square" repeats one 5 x 3 image six times, so the sizes agree
    // and the shape alone is wrong.
    const Case cases[] = {
        {"not a texture", R"({"id": 1, "class": "GameObject", "image": {"png": "rgba8.png", "format": "RGBA32"}})",
         "\"image\" is only for a Texture2D or a Cubemap"},
        {"compressed format", R"({"id": 1, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "DXT1"}})",
         "\"format\" must be RGBA32, ARGB32, RGB24, Alpha8, RGB565, RGBA4444, ETC_RGB4, ETC2_RGB or ETC2_RGBA8"},
        {"encoded with mips", R"({"id": 1, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "ETC_RGB4"}})",
         "an ETC texture is a Texture2D with \"mipmaps\": false"},
        {"leaving the folder", R"({"id": 1, "class": "Texture2D", "image": {"png": "../rgba8.png", "format": "RGBA32"}})",
         "image: '../rgba8.png' is not a path inside the source's folder"},
        {"missing file", R"({"id": 1, "class": "Texture2D", "image": {"png": "none.png", "format": "RGBA32"}})",
         "image: 'none.png': there is no such file"},
        {"not a PNG", R"({"id": 1, "class": "Texture2D", "image": {"png": "textures.json", "format": "RGBA32"}})",
         "textures.json is not a PNG the loader takes"},
        {"unknown key", R"({"id": 1, "class": "Texture2D", "image": {"png": "rgba8.png", "format": "RGBA32", "mips": 1}})",
         "unknown key \"mips\""},
        {"five faces", R"({"id": 1, "class": "Cubemap", "image": {"format": "RGBA32", "faces": ["cube_face0.png",
            "cube_face1.png", "cube_face2.png", "cube_face3.png", "cube_face4.png"]}})",
         "a Cubemap's \"faces\" must name six PNGs"},
        {"faces of two sizes", R"({"id": 1, "class": "Cubemap", "image": {"format": "RGBA32", "faces": ["cube_face0.png",
            "cube_face1.png", "cube_face2.png", "cube_face3.png", "cube_face4.png", "rgba8.png"]}})",
         "the faces must all have the size of the first"},
        {"faces not square", R"({"id": 1, "class": "Cubemap", "image": {"format": "RGBA32", "faces": ["rgba8.png",
            "rgba8.png", "rgba8.png", "rgba8.png", "rgba8.png", "rgba8.png"]}})",
         "a Cubemap cannot be 5 x 3 (faces are square powers of two)"},
        {"image not an object", R"({"id": 1, "class": "Texture2D", "image": "rgba8.png"})",
         "\"image\": expected a JSON object, found string"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // WriteSources copies the PNGs for every case, so none is refused just because a fixture
        // it names is absent.
        ExpectBuildRefused(WriteSources(c.name, c.object), PathOf(std::string("data/") + c.name), c.expected);
    }
}

TEST_F(TextureSources, VolumeAndRenderTexturesAreMadeFromTheirFields)
{
    // Neither object has an "image" entry, so the PNGs in the folder go unused. The volume's 2 x 2
    // x 2 voxels take one byte each, which is why m_DataSize and the length of the list are both
    // 8; a change to one side has to change them too.
    const std::string sources = WriteSources("fields", R"(
        {"id": 1, "class": "Texture3D", "fields": {"m_Width": 2, "m_Height": 2, "m_Depth": 2, "m_Format": 1,
                                                   "m_MipMap": false, "m_DataSize": 8,
                                                   "image data": [1, 2, 3, 4, 5, 6, 7, 8]}},
        {"id": 2, "class": "RenderTexture", "fields": {"m_Width": 64, "m_Height": 32, "m_DepthFormat": 0,
                                                       "m_ColorFormat": 0}})");
    const std::string data = PathOf("data/fields");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("textures");
    ASSERT_EQ(ids.size(), 2u);
    auto* volume = dynamic_cast<Texture3D*>(Object::FindObjectByInstanceID(ids[0]));
    auto* target = dynamic_cast<RenderTexture*>(Object::FindObjectByInstanceID(ids[1]));
    ASSERT_TRUE(volume != nullptr && target != nullptr);
    EXPECT_EQ(volume->GetDepth(), 2);
    ASSERT_NE(volume->GetVoxelData(), nullptr);
    // The last of the eight voxels, so a block cut short or shifted in the round trip would not
    // give 8 here.
    EXPECT_EQ(volume->GetVoxelData()[7], 8);
    // Width and height differ, so swapping them would be noticed.
    EXPECT_EQ(target->GetDataWidth(), 64);
    EXPECT_EQ(target->GetDataHeight(), 32);
    EXPECT_EQ(target->GetDepthFormat(), 0);
    DestroyLoaded();
}

} // namespace

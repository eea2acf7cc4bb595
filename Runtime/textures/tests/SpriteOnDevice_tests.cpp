// A tight-mesh sprite drawn on the OpenGL ES 2 and ES 3 devices over its
// texture 1:1 and read back: it covers what Python rasterises from the
// sprite's own vertices and UV transform, every pixel of the PNG whose alpha
// is above 0, and samples the texel under each pixel it covers.

#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/sprite/Sprite.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// The texture and sprite are members, not locals, so that TearDown still frees them when a failing
// ASSERT leaves the test body early.
class SpriteOnDevice : public GfxDeviceTests::DeviceTest
{
protected:
    // The device, the sprite's rectangle and the expected masks share this side, which makes one
    // texel one pixel. The colour check needs it to stay at 64 or below: the red and green values
    // run to 63 * 4 = 252, and a larger side would pass 255.
    static constexpr int kSpriteSide = 64;

    void SetUp() override
    {
        DeviceTest::SetUp();
        RecreateDevice(Level(), kSpriteSide, kSpriteSide);
    }
    void TearDown() override
    {
        // Either pointer is still null when an assertion fails before the object is made. The
        // sprite goes before the texture it was made from, and both go before the base class tears
        // down.
        if (m_Sprite != nullptr)
            DestroyObjectAndFree(m_Sprite);
        if (m_Texture != nullptr)
            DestroyObjectAndFree(m_Texture);
        DeviceTest::TearDown();
    }

    /// The sprite's triangles through a replace-texture combiner, each vertex
    /// at its UV over the viewport, so a texel lands on its own pixel.
    void DrawSprite(const SpriteRenderData& rd)
    {
        GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(*m_Device);
        const TextureID texture = m_Texture->GetTextureID();
        device.SetTextureParams(texture, kTextureDimension2D, 0, 1, 1, false);
        TextureCombinerBinding binding;
        // Replace with the texture as its source passes the texel through unchanged, for alpha as
        // for colour, so the bytes read back can be compared exactly.
        binding.colorCombiner = MakeCombiner(kFFReplace, kFFSourceTexture, kFFModifierValue, 0, 0);
        binding.alphaCombiner = binding.colorCombiner;
        TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &binding, nullptr, false, false);
        // A failing ASSERT here leaves only DrawSprite, not the test. The test then reads back the
        // cleared target and fails again on its covered count.
        ASSERT_TRUE(combiners.IsValid());
        TexEnvData record;
        record.textureID = texture;
        record.SetFlags(kTextureDimension2D, kTexGenDisabled, true);
        const Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
        device.SetTextureCombinersThreadable(combiners, &record, &color);
        device.ImmediateBegin(kPrimitiveTriangles);
        // The indices are expanded by hand: each one sends its whole vertex, and every three in a
        // row form a triangle.
        for (UInt16 index : rd.indices)
        {
            const SpriteVertex& vertex = rd.vertices[index];
            device.ImmediateTexCoord(0, vertex.uv[0], vertex.uv[1], 0.0f);
            // The UV range 0..1 is stretched to clip space -1..1. A u of 0.25 gives -0.5, which is
            // pixel edge 16 of 64, the same edge as in the texture. The vertex positions play no
            // part in the drawing; only the script gets them.
            device.ImmediateVertex(vertex.uv[0] * 2.0f - 1.0f, vertex.uv[1] * 2.0f - 1.0f, 0.0f);
        }
        device.ImmediateEnd();
        device.DeleteTextureCombiners(combiners);
    }

    Texture2D* m_Texture = nullptr;
    Sprite* m_Sprite = nullptr;
};

// Gives "x,y;x,y" for the script's command line and leaves z out. Nine significant digits are
// enough to get the same float back, so 0.32f is written as 0.319999993.
std::string JoinPositions(const SpriteRenderData& rd)
{
    std::ostringstream out;
    out.precision(9);
    for (size_t i = 0; i < rd.vertices.size(); ++i)
        out << (i > 0 ? ";" : "") << rd.vertices[i].position[0] << "," << rd.vertices[i].position[1];
    return out.str();
}

std::string JoinIndices(const SpriteRenderData& rd)
{
    std::string out;
    for (size_t i = 0; i < rd.indices.size(); ++i)
        out += (i > 0 ? "," : "") + std::to_string(rd.indices[i]);
    return out;
}

// Uses a stream because std::to_string stops at six decimals, which would lose digits of a small
// UV scale.
std::string Number(float value)
{
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

TEST_P(SpriteOnDevice, ATightMeshCoversWhatPythonRasterisesAndEveryPixelWithAlpha)
{
    const std::vector<uint8_t> png = texturetest::ReadFixture("sprite_alpha.png");
    ASSERT_FALSE(png.empty());
    m_Texture = ProduceObject<Texture2D>();
    ASSERT_TRUE(LoadImageIntoTexture(*m_Texture, png.data(), png.size()));
    ASSERT_NE(m_Texture->GetRawImageData(), nullptr) << "the sprite reads the kept pixels";
    m_Sprite = ProduceObject<Sprite>();
    m_Sprite->Initialize(m_Texture, Rectf(0, 0, kSpriteSide, kSpriteSide), Vector2f(0.5f, 0.5f), 100.0f, 0,
                         kSpriteMeshTypeTight, Vector4f(0, 0, 0, 0));
    m_Sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const SpriteRenderData& rd = m_Sprite->GetRenderData();
    // Without this check a sprite that fell back to a quad would go on to the coverage counts and
    // fail there with a less direct message.
    ASSERT_NE(rd.settingsRaw & kSpriteTightMesh, 0u);
    ASSERT_FALSE(rd.indices.empty());

    const float clear[4] = {0, 0, 0, 0};
    SetPassThroughState(kSpriteSide, kSpriteSide);
    m_Device->Clear(kGfxClearColor, clear, 1.0f, 0);
    DrawSprite(rd);
    const GfxDeviceTests::Pixels drawn = ReadBack(kSpriteSide, kSpriteSide);

    // The script gets the UV transform and the positions instead of the finished UVs, so the
    // comparison also checks the UVs that the sprite computed and DrawSprite used.
    const std::string output = GfxDeviceTests::RunPythonScript(
        "../../textures/tests/sprite_coverage.py",
        {std::string(VELTO_TEXTURE_FIXTURES) + "/sprite_alpha.png", Number(rd.uvTransform.x),
         Number(rd.uvTransform.y), Number(rd.uvTransform.z), Number(rd.uvTransform.w), JoinPositions(rd),
         JoinIndices(rd)});
    // The script prints four fields: width, height and two masks with one character a pixel. If it
    // prints an error instead, width stays 0 and the next assertion shows the whole output.
    std::istringstream in(output);
    int width = 0, height = 0;
    std::string mesh, alpha;
    in >> width >> height >> mesh >> alpha;
    ASSERT_EQ(width, kSpriteSide) << output;
    // Both mask lengths have to be settled before the loop, which indexes them without a check of
    // its own.
    ASSERT_EQ(mesh.size(), static_cast<size_t>(kSpriteSide * kSpriteSide));
    ASSERT_EQ(alpha.size(), mesh.size());

    int wrongCoverage = 0, uncoveredAlpha = 0, wrongTexel = 0, covered = 0;
    for (int y = 0; y < kSpriteSide; ++y)
        for (int x = 0; x < kSpriteSide; ++x)
        {
            // Row 0 is the bottom row in the readback and in the masks. The PNG counts from the
            // top, so y = 0 expects the green of its last row, 63 * 4 = 252.
            const size_t at = static_cast<size_t>(y) * kSpriteSide + x;
            // Blue is 200 wherever the texture is sampled, 0 where cleared.
            const bool drawnHere = drawn[at * 4 + 2] > 100;
            covered += drawnHere;
            // A '?' in the mask leaves the pixel open, and it counts as right whether drawn or
            // not.
            if (mesh[at] != '?' && drawnHere != (mesh[at] == '1'))
                ++wrongCoverage;
            // This goes one way only: the mesh may cover transparent pixels around the shape, but
            // it may not miss one that has alpha.
            if (alpha[at] == '1' && !drawnHere)
                ++uncoveredAlpha;
            // The texel under the pixel: red 4x, green 4y (rows of the PNG from the top).
            if (drawnHere && (drawn[at * 4] != x * 4 || drawn[at * 4 + 1] != (kSpriteSide - 1 - y) * 4))
                ++wrongTexel;
        }
    EXPECT_GT(covered, 0);
    EXPECT_EQ(wrongCoverage, 0) << "pixels drawn other than Python's raster of the sprite's vertices";
    EXPECT_EQ(uncoveredAlpha, 0) << "pixels with alpha above 0 the sprite leaves out";
    EXPECT_EQ(wrongTexel, 0) << "pixels showing another texel than their own";
    EXPECT_LT(covered, kSpriteSide * kSpriteSide) << "a tight mesh leaves the transparent corners out";
}

INSTANTIATE_TEST_SUITE_P(Levels, SpriteOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The suffix uses letters and digits only, as gtest requires of
                             // parameter names, and gives GLES2 and GLES3.
                             return "GLES" + std::to_string(info.param);
                         });

} // namespace

// GUI textures drawn through the GUI draw batch with the built-in clip
// shader on the OpenGL ES 2 and ES 3 devices over Mesa, each case's quads
// in two solid colours under clip rectangles of their own: batched, the
// pixels are those a painter drawing the quads one by one in order leaves
// (worked out here from the rectangles alone), in as few draws as the
// overlaps allow; a clip change splits no run, and a quad of another
// material is drawn in its place in the order.

#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/camera/gui/GUITextureDrawing.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace guibatchtest
{
constexpr int kSide = 32;
const ColorRGBA32 kColours[2] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 0, 255, 255)};

struct Quad
{
    int colour;  // 0 or 1; 2: the same red through a material that does not merge
    Rectf rect;  // pixels from the bottom left
    Rectf clip;
};

struct Case
{
    const char* name;
    std::vector<Quad> quads;
    int draws;
};

const Rectf kAll(0, 0, kSide, kSide);

const Case kCases[] = {
    {"ApartQuadsOfTwoTexturesTakeADrawEach",
     {{0, Rectf(0, 0, 8, 8), kAll}, {1, Rectf(12, 0, 8, 8), kAll}, {0, Rectf(0, 12, 8, 8), kAll},
      {1, Rectf(12, 12, 8, 8), kAll}},
     2},
    {"AnOverlapKeepsTheOrder",
     {{0, Rectf(0, 0, 12, 12), kAll}, {1, Rectf(4, 4, 12, 12), kAll}, {0, Rectf(8, 8, 12, 12), kAll}},
     3},
    {"ALaterQuadJoinsPastOnesItDoesNotOverlap",
     {{0, Rectf(0, 0, 30, 30), kAll}, {1, Rectf(2, 2, 6, 6), kAll}, {0, Rectf(10, 2, 6, 6), kAll},
      {1, Rectf(20, 2, 6, 6), kAll}},
     2},
    {"ClipRectanglesSplitNoRun",
     {{0, Rectf(0, 0, 32, 32), Rectf(0, 0, 10, 32)}, {0, Rectf(0, 0, 32, 32), Rectf(16, 16, 16, 16)},
      {1, Rectf(0, 0, 32, 32), Rectf(12, 0, 4, 4)}, {1, Rectf(0, 0, 32, 32), Rectf(24, 0, 8, 8)}},
     2},
    {"AnotherMaterialDrawsInItsPlace",
     {{0, Rectf(0, 0, 8, 8), kAll}, {2, Rectf(4, 4, 8, 8), kAll}, {1, Rectf(20, 20, 8, 8), kAll},
      {0, Rectf(20, 0, 8, 8), kAll}},
     4},
};

/// The clip matrix of a rectangle: onto the clip texture's opaque interior.
Matrix4x4f ClipMatrix(const Rectf& r)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(0, 0) = 0.875f / r.width;
    m.Get(1, 1) = 0.875f / r.height;
    m.Get(0, 3) = 0.0625f - r.x * m.Get(0, 0);
    m.Get(1, 3) = 0.0625f - r.y * m.Get(1, 1);
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    return m;
}

/// What a painter leaves: each pixel the colour of the last quad whose
/// rectangle and clip both hold its centre; transparent black elsewhere.
GfxDeviceTests::Pixels Painted(const std::vector<Quad>& quads)
{
    GfxDeviceTests::Pixels pixels(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            const float cx = x + 0.5f, cy = y + 0.5f;
            for (const Quad& quad : quads)
            {
                const auto holds = [&](const Rectf& r) {
                    return r.x <= cx && cx < r.x + r.width && r.y <= cy && cy < r.y + r.height;
                };
                if (!holds(quad.rect) || !holds(quad.clip))
                    continue;
                const ColorRGBA32& c = kColours[quad.colour == 1 ? 1 : 0];
                uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
                pixel[0] = c.r, pixel[1] = c.g, pixel[2] = c.b, pixel[3] = c.a;
            }
        }
    }
    return pixels;
}

void OpaqueInterior(UInt8* pixel, int x, int y, int width, int height)
{
    *pixel = x != 0 && y != 0 && x != width - 1 && y != height - 1 ? 255 : 0;
}

class GUIDrawBatchOnDevice : public componenttest::DrawnComponents
{
protected:
    GUIDrawBatchOnDevice() : DrawnComponents(kSide) {}
    void SetUp() override
    {
        DrawnComponents::SetUp();
        if (HasFatalFailure())
            return;
        const std::string clipShader =
            componenttest::ReadTextFile(VELTO_ASSETS_DIR "/Shaders/Internal-GUITextureClip.shader");
        ASSERT_FALSE(clipShader.empty());
        m_Merged = MaterialOf(clipShader);
        m_Alone = MaterialOf(clipShader);
        AllowGUIDrawBatchMerging(m_Merged);
        Texture2D* clip = Keep(CreateTextureFromCallback(16, 16, TextureFormat::Alpha8, &OpaqueInterior, false));
        clip->GetSettings().m_FilterMode = kTexFilterPoint;
        clip->GetSettings().m_WrapMode = kTexWrapClamp;
        clip->ApplySettings();
        Tintora::SetGlobalTexture("_GUIClipTexture", clip);
        for (int i = 0; i < 2; ++i)
        {
            m_Textures[i] = Keep(ProduceObject<Texture2D>());
            m_Textures[i]->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1);
            const std::vector<ColorRGBA32> texels(16, kColours[i]);
            m_Textures[i]->SetPixels32(0, texels.data(), 16);
            m_Textures[i]->Apply(false, false);
        }
    }
    void TearDown() override
    {
        DisallowGUIDrawBatchMerging(m_Merged);
        DrawnComponents::TearDown();
    }
    /// The quads drawn, batched or one by one; the draws they took.
    int Draw(const std::vector<Quad>& quads, bool batched)
    {
        BeginPixelCamera(kSide, kSide);
        const int before = m_Device->GetFrameStats().drawCalls;
        if (batched)
            BeginGUIDrawBatch();
        for (const Quad& quad : quads)
        {
            m_Device->GetBuiltinParamValues().SetMatrixParam(kGUIClipTextureMatrixParam, ClipMatrix(quad.clip));
            GUITextureDraw draw;
            draw.screenRect = quad.rect;
            draw.color = ColorRGBA32(255, 255, 255, 255);
            DrawGUITexture(draw, m_Textures[quad.colour == 1 ? 1 : 0], quad.colour == 2 ? m_Alone : m_Merged);
        }
        if (batched)
            EndGUIDrawBatch();
        return m_Device->GetFrameStats().drawCalls - before;
    }

    Material* m_Merged = nullptr;
    Material* m_Alone = nullptr;
    Texture2D* m_Textures[2] = {};
};

TEST_P(GUIDrawBatchOnDevice, BatchedQuadsPaintAsInOrderInFewerDraws)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const GfxDeviceTests::Pixels expected = Painted(c.quads);
        EXPECT_EQ(Draw(c.quads, false), static_cast<int>(c.quads.size())) << "one by one";
        EXPECT_EQ(ReadBack(kSide, kSide), expected) << "one by one";
        EXPECT_EQ(Draw(c.quads, true), c.draws);
        EXPECT_EQ(ReadBack(kSide, kSide), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, GUIDrawBatchOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace guibatchtest

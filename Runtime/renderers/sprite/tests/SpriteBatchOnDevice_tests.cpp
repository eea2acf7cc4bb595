// Fifty sprite renderers of one atlas sharing the default sprite material,
// collected by the batch renderer and drawn on the OpenGL ES 2 and ES 3
// devices: the device counts one or two draws, and the read-back matches
// what sprite_batch_reference.py works out for the same layout.

#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/batching/BatchRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using componenttest::TestObject;

namespace
{
constexpr int kTargetSide = 64;
constexpr int kSpriteCount = 50;
constexpr int kColumns = 8;
constexpr int kCell = 8;
constexpr int kAtlasSide = 16;
constexpr int kRectX = 4;
constexpr int kRectY = 6;

class SpriteBatchOnDevice : public componenttest::DrawnComponents
{
protected:
    SpriteBatchOnDevice() : DrawnComponents(kTargetSide) {}
};

/// The texel formula the reference script shares, rows from the bottom.
Texture2D* MakeAtlas()
{
    Texture2D* atlas = ProduceObject<Texture2D>();
    EXPECT_TRUE(atlas->InitTexture(kAtlasSide, kAtlasSide, TextureFormat::RGBA32, 0, 1));
    std::vector<ColorRGBA32> texels;
    for (int y = 0; y < kAtlasSide; ++y)
        for (int x = 0; x < kAtlasSide; ++x)
            texels.emplace_back(static_cast<UInt8>(16 * x), static_cast<UInt8>(16 * y),
                                static_cast<UInt8>(255 - 8 * x), 255);
    atlas->SetPixels32(0, texels.data(), static_cast<int>(texels.size()));
    atlas->Apply(false, false);
    atlas->SetFilterMode(0);
    return atlas;
}
} // namespace

TEST_P(SpriteBatchOnDevice, FiftySpritesOfOneMaterialTakeOneOrTwoDrawsAndMatchTheReference)
{
    Texture2D* atlas = Keep(MakeAtlas());
    Sprite* sprite = Keep(ProduceObject<Sprite>());
    sprite->Initialize(atlas, Rectf(kRectX, kRectY, kCell, kCell), Vector2f(0.5f, 0.5f), 1.0f, 0,
                       kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0));
    const std::string shaderText = componenttest::ReadTextFile(VELTO_SPRITE_SHADER);
    ASSERT_FALSE(shaderText.empty()) << VELTO_SPRITE_SHADER;
    Material* material = MaterialOf(shaderText);
    ASSERT_TRUE(material->GetShader()->IsSupported());
    // The atlas every sprite is cut from: one texture, one material, so one batch.
    material->SetTexture(Tintora::GetPropertyID("_MainTex"), atlas);

    std::vector<std::unique_ptr<TestObject>> objects;
    for (int i = 0; i < kSpriteCount; ++i)
    {
        objects.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(SpriteRenderer)}));
        SpriteRenderer& renderer = *objects.back()->Get<SpriteRenderer>();
        renderer.SetSprite(PPtr<Sprite>(sprite));
        renderer.SetColor(ColorRGBAf((255 - 4 * i) / 255.0f, (100 + 3 * i) / 255.0f, 1.0f, 1.0f));
        const float x = kCell * (i % kColumns) + kCell / 2.0f;
        const float y = kCell * (i / kColumns) + kCell / 2.0f;
        objects.back()->gameObject->GetTransformPtr()->SetPosition(Vector3f(x, y, 0));
    }

    BeginPixelCamera(kTargetSide, kTargetSide);
    const ChannelAssigns* channels = material->SetPass(0);
    ASSERT_NE(channels, nullptr);
    m_Device->ResetFrameStats();
    {
        BatchRenderer batch;
        for (const auto& object : objects)
        {
            SpriteRenderer& renderer = *object->Get<SpriteRenderer>();
            AABB bounds;
            renderer.GetWorldAABB(bounds);
            batch.Add(renderer, 0, channels, renderer.GetTransformInfo().worldMatrix,
                      renderer.GetTransformInfo().transformType);
        }
        EXPECT_EQ(batch.GetEntryCount(), static_cast<size_t>(kSpriteCount));
        batch.Flush();
    }
    const GfxDeviceStats& stats = m_Device->GetFrameStats();
    EXPECT_GE(stats.drawCalls, 1);
    EXPECT_LE(stats.drawCalls, 2);
    EXPECT_EQ(stats.batchedDrawCalls, kSpriteCount);

    const GfxDeviceTests::Pixels drawn = ReadBack(kTargetSide, kTargetSide);
    const std::string reference = GfxDeviceTests::RunPythonScript(
        "../../renderers/sprite/tests/sprite_batch_reference.py",
        {std::to_string(kTargetSide), std::to_string(kSpriteCount), std::to_string(kColumns), std::to_string(kCell),
         std::to_string(kAtlasSide), std::to_string(kRectX), std::to_string(kRectY)});
    ASSERT_EQ(reference.size(), static_cast<size_t>(kTargetSide * kTargetSide * 8 + 1)) << "the reference did not run";
    int wrong = 0;
    std::string first;
    for (size_t at = 0; at < drawn.size(); ++at)
    {
        const int expected = std::stoi(reference.substr(at * 2, 2), nullptr, 16);
        if (std::abs(expected - drawn[at]) > 1 && wrong++ == 0)
            first = "pixel " + std::to_string(at / 4 % kTargetSide) + ", " + std::to_string(at / 4 / kTargetSide) +
                    " channel " + std::to_string(at % 4) + ": " + std::to_string(drawn[at]) + " for " +
                    std::to_string(expected);
    }
    EXPECT_EQ(wrong, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(Levels, SpriteBatchOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

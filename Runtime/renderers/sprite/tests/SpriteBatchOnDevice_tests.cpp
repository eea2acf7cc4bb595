// Fifty sprite renderers of one atlas sharing the default sprite material,
// drawn on the OpenGL ES 2 and ES 3 devices: collected by the batch renderer
// directly, and culled and drawn by an orthographic camera through the
// render loop. Either way the device counts one or two draws, and the
// read-back matches what sprite_batch_reference.py works out for the same
// layout. Sprites of two textures taking turns draw one by one, and the
// device sends at most a tenth more GL calls for them than a minimal program
// that binds its program, buffer and attributes once and then binds a
// texture and draws for each, counted at the GL library's boundary. A steady
// frame of the sprites with lights in the scene makes no heap allocation,
// counted by memory label.

#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "bench/GLCallCounter.h"

#include <GLES2/gl2.h>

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
constexpr int kAtlasSide = componenttest::kSpriteAtlasSide;
constexpr int kRectX = 4;
constexpr int kRectY = 6;

using SpriteObjects = std::vector<std::unique_ptr<TestObject>>;

class SpriteBatchOnDevice : public componenttest::DrawnComponents
{
protected:
    SpriteBatchOnDevice() : DrawnComponents(kTargetSide) {}

    /// The default sprite shader's material with the atlas as its texture.
    Material* AtlasMaterial(Texture2D* atlas)
    {
        const std::string shaderText = componenttest::ReadTextFile(VELTO_SPRITE_SHADER);
        EXPECT_FALSE(shaderText.empty()) << VELTO_SPRITE_SHADER;
        Material* material = MaterialOf(shaderText);
        EXPECT_TRUE(material->GetShader()->IsSupported());
        // The atlas every sprite is cut from: one texture, one material, so one batch.
        material->SetTexture(Tintora::GetPropertyID("_MainTex"), atlas);
        return material;
    }
    /// The atlas rectangle the reference shows, one unit a texel.
    Sprite* CellSprite(Texture2D* atlas)
    {
        Sprite* sprite = Keep(ProduceObject<Sprite>());
        sprite->Initialize(atlas, Rectf(kRectX, kRectY, kCell, kCell), Vector2f(0.5f, 0.5f), 1.0f, 0,
                           kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0));
        return sprite;
    }
    /// The reference's layout: sprite i in cell (i % columns, i / columns),
    /// one unit a pixel, tinted by its index.
    SpriteObjects MakeSprites(Sprite* sprite, Material* material)
    {
        SpriteObjects objects;
        for (int i = 0; i < kSpriteCount; ++i)
        {
            objects.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(SpriteRenderer)}));
            SpriteRenderer& renderer = *objects.back()->Get<SpriteRenderer>();
            renderer.SetSprite(PPtr<Sprite>(sprite));
            renderer.SetColor(ColorRGBAf((255 - 4 * i) / 255.0f, (100 + 3 * i) / 255.0f, 1.0f, 1.0f));
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Material>(material), 0);
            const float x = kCell * (i % kColumns) + kCell / 2.0f;
            const float y = kCell * (i / kColumns) + kCell / 2.0f;
            objects.back()->gameObject->GetTransformPtr()->SetPosition(Vector3f(x, y, 0));
        }
        return objects;
    }
    /// The draws counted since the last reset, and the pixels against the reference.
    void ExpectOneOrTwoDrawsAndTheReference()
    {
        const GfxDeviceStats& stats = m_Device->GetFrameStats();
        EXPECT_GE(stats.drawCalls, 1);
        EXPECT_LE(stats.drawCalls, 2);
        EXPECT_EQ(stats.batchedDrawCalls, kSpriteCount);

        const GfxDeviceTests::Pixels drawn = ReadBack(kTargetSide, kTargetSide);
        const std::string reference = GfxDeviceTests::RunPythonScript(
            "../../renderers/sprite/tests/sprite_batch_reference.py",
            {std::to_string(kTargetSide), std::to_string(kSpriteCount), std::to_string(kColumns),
             std::to_string(kCell), std::to_string(kAtlasSide), std::to_string(kRectX), std::to_string(kRectY)});
        ASSERT_EQ(reference.size(), static_cast<size_t>(kTargetSide * kTargetSide * 8 + 1))
            << "the reference did not run";
        int wrong = 0;
        std::string first;
        for (size_t at = 0; at < drawn.size(); ++at)
        {
            const int expected = std::stoi(reference.substr(at * 2, 2), nullptr, 16);
            if (std::abs(expected - drawn[at]) > 1 && wrong++ == 0)
                first = "pixel " + std::to_string(at / 4 % kTargetSide) + ", " +
                        std::to_string(at / 4 / kTargetSide) + " channel " + std::to_string(at % 4) + ": " +
                        std::to_string(drawn[at]) + " for " + std::to_string(expected);
        }
        EXPECT_EQ(wrong, 0) << first;
    }
};

TEST_P(SpriteBatchOnDevice, FiftySpritesOfOneMaterialTakeOneOrTwoDrawsAndMatchTheReference)
{
    Texture2D* atlas = Keep(componenttest::MakeSpriteAtlas());
    Sprite* sprite = CellSprite(atlas);
    Material* material = AtlasMaterial(atlas);
    const SpriteObjects objects = MakeSprites(sprite, material);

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
    ExpectOneOrTwoDrawsAndTheReference();
}

/// The GL draws and the read-back of count quads of the cell sprite in one
/// run of the batch renderer: quad i in cell i % 64 of the 8 x 8 cells, from
/// the first renderer except the last quad, from the second (another tint).
struct QuadRunResult
{
    uint64_t glDraws = 0;
    GfxDeviceTests::Pixels pixels;
};

TEST_P(SpriteBatchOnDevice, AsManyQuadsAsSixteenBitIndicesReachTakeOneGLDrawAndOneMoreTakeTwo)
{
    Texture2D* atlas = Keep(componenttest::MakeSpriteAtlas());
    Sprite* sprite = CellSprite(atlas);
    Material* material = AtlasMaterial(atlas);
    const SpriteObjects objects = MakeSprites(sprite, material);
    SpriteRenderer& most = *objects[0]->Get<SpriteRenderer>();
    SpriteRenderer& last = *objects[1]->Get<SpriteRenderer>();
    last.SetColor(ColorRGBAf(0.25f, 0.9f, 0.3f, 1.0f));

    const auto drawRun = [&](int first, int count) {
        BeginPixelCamera(kTargetSide, kTargetSide);
        const ChannelAssigns* channels = material->SetPass(0);
        EXPECT_NE(channels, nullptr);
        QuadRunResult result;
        if (channels == nullptr)
            return result;
        GLCallCounter::SetTallying(true);
        {
            BatchRenderer batch;
            Matrix4x4f matrix;
            for (int i = first; i < first + count; ++i)
            {
                const int cell = i % 64;
                matrix.SetTranslate(Vector3f(kCell * (cell % 8) + kCell / 2.0f, kCell * (cell / 8) + kCell / 2.0f, 0));
                batch.Add(i == first + count - 1 ? last : most, 0, channels, matrix, 0);
            }
            batch.Flush();
        }
        const auto draws = GLCallCounter::GetTally().find("glDrawElements");
        result.glDraws = draws != GLCallCounter::GetTally().end() ? draws->second : 0;
        GLCallCounter::SetTallying(false);
        result.pixels = ReadBack(kTargetSide, kTargetSide);
        return result;
    };
    // The oracle: the last 64 quads alone, well inside one batch, cover every cell as the whole run does.
    struct Case
    {
        int quads;
        uint64_t glDraws;
    };
    for (const Case c : {Case{16383, 1}, Case{16384, 2}})
    {
        const QuadRunResult run = drawRun(0, c.quads);
        const QuadRunResult reference = drawRun(c.quads - 64, 64);
        EXPECT_EQ(run.glDraws, c.glDraws) << c.quads << " quads";
        EXPECT_EQ(reference.glDraws, 1u);
        // The last quad's cell shows the second tint, so a dropped or cut-off batch would show.
        const int lastCell = (c.quads - 1) % 64;
        const auto at = [](int cell) {
            return (static_cast<size_t>(kCell * (cell / 8) + 2) * kTargetSide + kCell * (cell % 8) + 2) * 4;
        };
        const size_t inLast = at(lastCell), inOther = at(lastCell ^ 1);
        ASSERT_EQ(reference.pixels.size(), static_cast<size_t>(kTargetSide * kTargetSide * 4));
        EXPECT_NE(reference.pixels[inLast], reference.pixels[inOther]) << "the reference shows both tints";
        EXPECT_TRUE(run.pixels == reference.pixels) << c.quads << " quads differ from their last 64 drawn alone";
    }
}

/// Looking down +z at the middle of the target, one unit a pixel, cleared to
/// transparent black as the reference's background. Taken down with EndPixelSceneCamera.
Camera& PixelSceneCamera()
{
    GetRenderManager().SetWindowRect(Rectf(0, 0, kTargetSide, kTargetSide));
    Camera& camera = cameratest::MakeCamera(Vector3f(kTargetSide / 2.0f, kTargetSide / 2.0f, -10.0f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kTargetSide / 2.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    camera.ResetAspect();
    return camera;
}

void EndPixelSceneCamera(Camera& camera)
{
    cameratest::DestroyCamera(camera);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
}

TEST_P(SpriteBatchOnDevice, FiftySpritesSeenByACameraAreBatchedByTheRenderLoop)
{
    Texture2D* atlas = Keep(componenttest::MakeSpriteAtlas());
    Sprite* sprite = CellSprite(atlas);
    const SpriteObjects objects = MakeSprites(sprite, AtlasMaterial(atlas));
    // The sprites join the renderer scene as in the player's frame.
    Renderer::ProcessUpdateList();

    Camera& camera = PixelSceneCamera();
    m_Device->ResetFrameStats();
    GetRenderManager().RenderOnscreenCameras();
    ExpectOneOrTwoDrawsAndTheReference();
    EndPixelSceneCamera(camera);
}

// The steady frame of a sprite scene with lights in it (culling, light
// culling, the render queues, the batches) allocates nothing: every label's
// count of the main thread's allocations stays where it was over ten frames
// once the first frames have sized the scratch that frames keep, filled the
// device's buffer pool and let the driver build its shader variants (the
// driver's own allocations go through the global new as well).
TEST_P(SpriteBatchOnDevice, ASteadyFrameOfSpritesAndLightsMakesNoHeapAllocationUnderAnyLabel)
{
    Texture2D* atlas = Keep(componenttest::MakeSpriteAtlas());
    Sprite* sprite = CellSprite(atlas);
    const SpriteObjects objects = MakeSprites(sprite, AtlasMaterial(atlas));
    TestObject sun({ClassID(Light)});
    sun.Get<Light>()->SetType(kLightTypeDirectional);
    TestObject lamp({ClassID(Light)});
    lamp.Get<Light>()->SetType(kLightTypePoint);
    lamp.Get<Light>()->SetRange(40.0f);
    lamp.gameObject->GetTransformPtr()->SetPosition(Vector3f(20, 20, -5));
    Renderer::ProcessUpdateList();

    Camera& camera = PixelSceneCamera();
    // A device frame around each render, as the player's loop has: the
    // device's buffer pool takes back the frame's buffers at its end.
    const auto frame = [this] {
        m_Device->BeginFrame();
        GetRenderManager().RenderOnscreenCameras();
        m_Device->EndFrame();
    };
    for (int warm = 0; warm < 10; ++warm)
        frame();
    std::vector<uint64_t> before(kMemLabelCount);
    for (int label = 0; label < kMemLabelCount; ++label)
        before[label] = ThreadAllocationCounts::Get(label);
    m_Device->ResetFrameStats();
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i)
        frame();
    std::string allocated;
    for (int label = 0; label < kMemLabelCount; ++label)
        if (const uint64_t made = ThreadAllocationCounts::Get(label) - before[label])
            allocated += std::string(" ") + GetMemoryLabelName(label) + " " + std::to_string(made);
    EXPECT_EQ(allocated, "") << "allocations over " << kFrames << " frames by label";
    // The frames drew the sprites in one or two batches each.
    EXPECT_LE(m_Device->GetFrameStats().drawCalls, 2 * kFrames);
    EXPECT_EQ(m_Device->GetFrameStats().batchedDrawCalls, kSpriteCount * kFrames);
    EndPixelSceneCamera(camera);
}

GLuint CompileShader(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

/// The GL calls of `draws` textured quads drawn by hand: program, buffers and
/// attributes bound once, then a texture bind and a draw a draw.
uint64_t MinimalProgramCalls(int draws)
{
    GLuint textures[2];
    glGenTextures(2, textures);
    const uint8_t texel[4] = {255, 255, 255, 255};
    for (GLuint texture : textures)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, "attribute vec4 p; attribute vec2 t; varying vec2 v;"
                                                                "void main() { v = t; gl_Position = p; }");
    const GLuint pixelShader = CompileShader(GL_FRAGMENT_SHADER, "precision mediump float; uniform sampler2D s;"
                                                                 "varying vec2 v; void main() { gl_FragColor = "
                                                                 "texture2D(s, v); }");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, pixelShader);
    glBindAttribLocation(program, 0, "p");
    glBindAttribLocation(program, 1, "t");
    glLinkProgram(program);
    const float quad[] = {0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glFinish();

    const uint64_t before = GLCallCounter::GetCount();
    glUseProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    for (int draw = 0; draw < draws; ++draw)
    {
        glBindTexture(GL_TEXTURE_2D, textures[draw & 1]);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    const uint64_t calls = GLCallCounter::GetCount() - before;
    glFinish();
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(2, textures);
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(pixelShader);
    return calls;
}

TEST_P(SpriteBatchOnDevice, SpritesOfTwoTexturesTakingTurnsSendAtMostATenthMoreGLCallsThanAMinimalProgram)
{
    Texture2D* atlases[2] = {Keep(componenttest::MakeSpriteAtlas()), Keep(componenttest::MakeSpriteAtlas())};
    Sprite* sprites[2] = {CellSprite(atlases[0]), CellSprite(atlases[1])};
    Material* material = AtlasMaterial(atlases[0]);
    SpriteObjects objects = MakeSprites(sprites[0], material);
    // Every other sprite from the second texture: no two neighbours batch.
    for (size_t i = 1; i < objects.size(); i += 2)
        objects[i]->Get<SpriteRenderer>()->SetSprite(PPtr<Sprite>(sprites[1]));

    BeginPixelCamera(kTargetSide, kTargetSide);
    const auto drawSprites = [&] {
        const ChannelAssigns* channels = material->SetPass(0);
        ASSERT_NE(channels, nullptr);
        // A run a sprite, as the render loop splits them on their property blocks.
        BatchRenderer batch;
        for (const auto& object : objects)
        {
            SpriteRenderer& renderer = *object->Get<SpriteRenderer>();
            batch.Add(renderer, 0, channels, renderer.GetTransformInfo().worldMatrix,
                      renderer.GetTransformInfo().transformType);
            batch.Flush();
        }
    };
    // The first frame makes the buffers; the second is the steady one.
    drawSprites();
    m_Device->ResetFrameStats();
    GLCallCounter::SetTallying(true);
    const uint64_t before = GLCallCounter::GetCount();
    drawSprites();
    const uint64_t deviceCalls = GLCallCounter::GetCount() - before;
    GLCallCounter::SetTallying(false);
    const int draws = m_Device->GetFrameStats().drawCalls;
    EXPECT_EQ(draws, kSpriteCount);
    std::string tally;
    for (const auto& entry : GLCallCounter::GetTally())
        tally += " " + entry.first + " " + std::to_string(entry.second);

    const uint64_t minimalCalls = MinimalProgramCalls(draws);
    m_Device->InvalidateState();
    EXPECT_GE(minimalCalls, static_cast<uint64_t>(2 * draws));
    EXPECT_LE(static_cast<double>(deviceCalls), 1.1 * static_cast<double>(minimalCalls))
        << deviceCalls << " GL calls through the device for " << draws << " draws, " << minimalCalls
        << " by hand; the device's:" << tally;
}

INSTANTIATE_TEST_SUITE_P(Levels, SpriteBatchOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace

// Sprites through the engine on the OpenGL ES 3 device on Mesa, processor
// time, three repetitions, medians:
// - a frame of 100 and of 1,000 sprite renderers of one atlas sharing the
//   default sprite material: culled by an orthographic camera and drawn by
//   the render loop through the batch renderer into the device's dynamic
//   batch, against a minimal GLES program that writes the same quads (each
//   sprite's corners through its world matrix, texture coordinates and tint)
//   into one buffer and draws them with one glDrawElements (goal: at most
//   1.5x). Both clear the target first and end with glFinish;
// - draw calls, counted by the device: a frame of N batched sprites (10,
//   100, 1,000) against a frame of one sprite (goal: one draw whatever N,
//   where drawn alone they would take N; a batch holds as many vertices as
//   16-bit indices reach, 16,383 quads).

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawSprites.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using componenttest::TestObject;

namespace
{
constexpr int kColumns = 32;
constexpr int kAtlasSide = componenttest::kSpriteAtlasSide;
constexpr int kCell = 8;

Texture2D* g_Atlas = nullptr;
Sprite* g_Sprite = nullptr;
Material* g_Material = nullptr;
Camera* g_Camera = nullptr;

/// The tint of sprite i, as bytes.
ColorRGBA32 TintOf(int i)
{
    return ColorRGBA32(static_cast<UInt8>(255 - i % 64), static_cast<UInt8>(100 + i % 128), 255, 255);
}

/// Sprite i stands in cell (i % 32, i / 32), one unit a cell.
Vector3f PositionOf(int i)
{
    return Vector3f(static_cast<float>(i % kColumns) + 0.5f, static_cast<float>(i / kColumns) + 0.5f, 0.0f);
}

/// N sprite renderers in the scene, taken down with the object.
struct SpriteField
{
    explicit SpriteField(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            objects.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(SpriteRenderer)}));
            SpriteRenderer& renderer = *objects.back()->Get<SpriteRenderer>();
            renderer.SetSprite(PPtr<Sprite>(g_Sprite));
            const ColorRGBA32 tint = TintOf(i);
            renderer.SetColor(ColorRGBAf(tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, 1.0f));
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(PPtr<Material>(g_Material), 0);
            objects.back()->gameObject->GetTransformPtr()->SetPosition(PositionOf(i));
        }
        Renderer::ProcessUpdateList();
    }
    std::vector<std::unique_ptr<TestObject>> objects;
};

void BM_EngineSprites(benchmark::State& state)
{
    SpriteField field(static_cast<int>(state.range(0)));
    EngineCameraFrame();
    for (auto _ : state)
        EngineCameraFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// The raw side's quads: the sprites' cells, half a unit about their pivots.
std::vector<RawSpriteQuad> RawQuadsOf(int count)
{
    const float u0 = 4.0f / kAtlasSide, v0 = 6.0f / kAtlasSide;
    const float u1 = u0 + static_cast<float>(kCell) / kAtlasSide, v1 = v0 + static_cast<float>(kCell) / kAtlasSide;
    std::vector<RawSpriteQuad> quads;
    for (int i = 0; i < count; ++i)
    {
        RawSpriteQuad quad{Matrix4x4f::identity, 0.5f, 0.5f, u0, v0, u1, v1, {}};
        quad.world.SetTranslate(PositionOf(i));
        const ColorRGBA32 tint = TintOf(i);
        quad.tint[0] = tint.r;
        quad.tint[1] = tint.g;
        quad.tint[2] = tint.b;
        quad.tint[3] = tint.a;
        quads.push_back(quad);
    }
    return quads;
}

void BM_RawSprites(benchmark::State& state)
{
    RawQuadProgram::EnterRun();
    {
        RawSprites raw(kAtlasSide, RawQuadsOf(static_cast<int>(state.range(0))));
        const Matrix4x4f viewProjection = g_Camera->GetWorldToClipMatrix();
        raw.Frame(viewProjection);
        for (auto _ : state)
            raw.Frame(viewProjection);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    RawQuadProgram::LeaveRun();
}

BENCHMARK(BM_EngineSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSprites)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The device's draws in one frame of count sprites.
int DrawsOfAFrame(int count)
{
    SpriteField field(count);
    EngineCameraFrame();
    GfxDevice& device = GetGfxDevice();
    device.ResetFrameStats();
    EngineCameraFrame();
    return device.GetFrameStats().drawCalls;
}

} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterRendererClasses);
    if (!engine.IsReady())
        return 1;
    Shader* shader = engine.MakeShaderFromFile(VELTO_SPRITE_SHADER, "sprite");
    if (shader == nullptr)
        return 1;
    g_Atlas = componenttest::MakeSpriteAtlas();
    g_Sprite = ProduceObject<Sprite>();
    g_Sprite->Initialize(g_Atlas, Rectf(4, 6, kCell, kCell), Vector2f(0.5f, 0.5f), static_cast<float>(kCell), 0,
                         kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0));
    g_Material = Material::CreateMaterial(shader, 0);
    g_Material->SetTexture(Tintora::GetPropertyID("_MainTex"), g_Atlas);

    // The 16-pixel target shows the 32 x 32 cells of the field.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 16, 16));
    g_Camera = &cameratest::MakeCamera(Vector3f(kColumns / 2.0f, kColumns / 2.0f, -10.0f));
    g_Camera->SetOrthographic(true);
    g_Camera->SetOrthographicSize(kColumns / 2.0f);
    g_Camera->SetClearFlags(kCameraClearSolidColor);
    g_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    g_Camera->ResetAspect();

    const int oneSprite = DrawsOfAFrame(1);
    std::vector<std::pair<int, int>> draws;
    for (int count : {10, 100, 1000})
        draws.emplace_back(count, DrawsOfAFrame(count));

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (int count : {100, 1000})
    {
        const std::string arg = "/" + std::to_string(count);
        std::printf("ratio sprites_%d_engine_frame_vs_raw_gl: %.2f (goal: at most 1.5; %.1f us a frame)\n", count,
                    Ratio(reporter.Time("BM_EngineSprites" + arg), reporter.Time("BM_RawSprites" + arg)),
                    reporter.Time("BM_EngineSprites" + arg));
    }
    for (const auto& [count, frameDraws] : draws)
        std::printf("ratio draw_calls_%d_batched_sprites_vs_1_sprite: %.2f (%d draws against %d; drawn alone %d)\n",
                    count, Ratio(frameDraws, oneSprite), frameDraws, oneSprite, count);

    cameratest::DestroyCamera(*g_Camera);
    DestroyObjectAndFree(g_Material);
    DestroyObjectAndFree(g_Sprite);
    DestroyObjectAndFree(g_Atlas);
    return 0;
}

// 100 GUITexts drawn in a frame on the OpenGL ES 3 device over Mesa by a
// camera's GUI layer (the element set, the sort by z, the layer test, each
// element's font, material, cached text mesh and matrices), against the
// same text meshes drawn straight through the device: one view matrix, the
// material's pass and the mesh per text, the matrices worked out once.
// Processor time, medians of three repetitions; both frames end with
// glFinish. Goal: at most 1.3x.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/gui/elements/GUILayer.h"
#include "Runtime/gui/elements/GUIText.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/unicode/UTF16String.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchTextFont.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using componenttest::TestObject;

namespace
{
constexpr int kTexts = 100;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

Font* g_Font = nullptr;
Material* g_Material = nullptr;
std::unique_ptr<TestObject> g_Camera;
std::vector<std::unique_ptr<TestObject>> g_Texts;

std::string ReadText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RegisterTextAndGUI()
{
    RegisterRendererClasses();
    InitializeText();
    InitializeGUI();
}

std::string TextOf(int i)
{
    return "Label " + std::to_string(i) + ": score";
}

/// Text i stands in a 10 x 10 grid of the viewport, at its own z.
Vector3f PositionOf(int i)
{
    return Vector3f(0.05f + 0.1f * static_cast<float>(i % 10), 0.05f + 0.1f * static_cast<float>(i / 10),
                    static_cast<float>(i % 7));
}

void MakeScene()
{
    g_Camera = std::make_unique<TestObject>(std::initializer_list<int>{ClassID(Camera), ClassID(GUILayer)});
    for (int i = 0; i < kTexts; ++i)
    {
        g_Texts.push_back(std::make_unique<TestObject>(std::initializer_list<int>{ClassID(GUIText)}));
        GUIText& text = *g_Texts.back()->Get<GUIText>();
        text.SetText(TextOf(i));
        text.SetFont(PPtr<Font>(g_Font));
        text.SetColor(ColorRGBA32(255, static_cast<UInt8>(100 + i), 50, 255));
        g_Texts.back()->gameObject->GetTransformPtr()->SetPosition(PositionOf(i));
    }
}

void Frame(void (*draw)())
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    draw();
    device.EndFrame();
    glFinish();
}

void LayerDraw()
{
    g_Camera->Get<GUILayer>()->RenderGUILayer();
}

/// What the layer's frame comes to once everything is known: per text its
/// cached mesh and view matrix, under one pixel projection.
struct DirectText
{
    TextMeshGenerator* mesh;
    Matrix4x4f view;
};
std::vector<DirectText> g_Direct;
Rectf g_CameraRect;

void PrepareDirect()
{
    g_CameraRect = GUILayer::GetCameraPixelRect(*g_Camera->Get<Camera>());
    for (const std::unique_ptr<TestObject>& object : g_Texts)
    {
        GUIText& text = *object->Get<GUIText>();
        const UTF16String units(text.GetText().c_str());
        TextMeshGenerator& entry = TextMeshGenerator::Get(units, g_Font, 0, 0, 0.0f, 4.0f, 1.0f, true, true,
                                                          text.GetColor(), 0, 0);
        const Vector3f p = object->gameObject->GetTransformPtr()->GetPosition();
        Matrix4x4f view;
        view.SetTranslate(Vector3f(std::floor(p.x * g_CameraRect.width + 0.5f),
                                   std::floor(p.y * g_CameraRect.height + 0.5f), 0));
        view.Scale(Vector3f(1, -1, 1));
        g_Direct.push_back(DirectText{&entry, view});
    }
}

void DirectDraw()
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f projection;
    projection.SetOrtho(0, g_CameraRect.width, 0, g_CameraRect.height, -1, 100);
    device.SetProjectionMatrix(projection);
    device.SetWorldMatrix(Matrix4x4f::identity);
    for (const DirectText& text : g_Direct)
    {
        device.SetViewMatrix(text.view);
        if (const ChannelAssigns* channels = g_Material->SetPass(0))
            text.mesh->Render(*channels);
    }
}

void BM_GUILayerTexts(benchmark::State& state)
{
    Frame(&LayerDraw);
    for (auto _ : state)
        Frame(&LayerDraw);
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_DirectTextMeshes(benchmark::State& state)
{
    Frame(&DirectDraw);
    for (auto _ : state)
        Frame(&DirectDraw);
    state.SetItemsProcessed(state.iterations() * kTexts);
}
} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterTextAndGUI);
    if (!engine.IsReady())
        return 0;
    std::ifstream file(kFontPath, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    g_Font = MakeBenchFont(bytes, 16);
    Shader* shader = engine.MakeShader(ReadText(VELTO_FONT_SHADER), "text");
    if (shader == nullptr)
        return 1;
    g_Material = Material::CreateMaterial(shader, 0);
    g_Material->SetTexture(Tintora::GetPropertyID("_MainTex"), g_Font->GetTexture());
    g_Font->SetDefaultMaterialInstanceID(g_Material->GetInstanceID());
    MakeScene();
    // The first frame lays the texts out and puts their glyphs in the texture.
    Frame(&LayerDraw);
    PrepareDirect();
    int draws[2] = {};
    void (*roads[2])() = {&LayerDraw, &DirectDraw};
    for (int road = 0; road < 2; ++road)
    {
        GetGfxDevice().GetFrameStats().ResetCounters();
        Frame(roads[road]);
        draws[road] = GetGfxDevice().GetFrameStats().drawCalls;
    }

    benchmark::RegisterBenchmark("BM_GUILayerTexts", BM_GUILayerTexts);
    benchmark::RegisterBenchmark("BM_DirectTextMeshes", BM_DirectTextMeshes);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("draws: the layer %d, direct %d\n", draws[0], draws[1]);
    std::printf("ratio gui_layer_texts_vs_direct_100: %.2f (goal <= 1.3: the layer's frame of 100 GUITexts)\n",
                Ratio(reporter.Time("BM_GUILayerTexts"), reporter.Time("BM_DirectTextMeshes")));
    benchmark::Shutdown();
    g_Direct.clear();
    g_Texts.clear();
    g_Camera.reset();
    TextMeshGenerator::FlushAll();
    DestroyObjectAndFree(g_Material);
    DestroyBenchFont(g_Font);
    CleanupGUI();
    CleanupText();
    return 0;
}

// 1,000 UI quads of one material under an overlay canvas, batched into the
// canvas's mesh and drawn on the OpenGL ES 3 device over Mesa (one renderer
// changes each frame, so the batches are built again), against the same
// quads streamed and drawn in one draw by a minimal GLES program. Then one
// renderer taking new vertices (copied, pushed into its canvas entry with
// bounds and rect) against a memcpy of those vertices. Processor time, medians of
// three repetitions; the frames end with glFinish. Goals: at most 1.5x and
// at most 3x.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/CanvasManager.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawQuads.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Draws the same quads through the engine's canvas and through a bare GL program, and times both.
// MakeScene fills the globals once: the renderers under one canvas, and a flat copy of their
// vertices that the raw side streams. The benchmarks share that scene, so it must exist before
// they run. main counts the draw calls of one frame, runs the benchmarks, prints two ratios and
// takes the scene down before the texture and material it uses.
constexpr int kQuads = 1000;
constexpr int kColumns = 40;
constexpr int kScreenWidth = 320, kScreenHeight = 480;

UI::Canvas* g_Canvas = nullptr;
std::vector<GameObject*> g_Objects;
std::vector<UI::UIRenderer*> g_Renderers;
/// Every quad's vertices in screen space, as the raw program draws them.
std::vector<UIVertex> g_ScreenVertices;

void RegisterUI()
{
    RegisterRendererClasses();
    UIModule::AddToModuleList();
}

// Writes the corners in the order (x, y), (x, y+8), (x+6, y+8), (x+6, y). Quad 41 is column 1 of
// row 1: x from 8 to 14, y from 10 to 18. The last row ends at y 248, inside the 480-pixel screen.
void QuadAt(int i, UIVertex out[4])
{
    // 8 x 8 pixels on a 10-pixel grid: no quad overlaps another.
    const float x = static_cast<float>(i % kColumns * 8), y = static_cast<float>(i / kColumns * 10);
    const float xs[4] = {x, x, x + 6, x + 6}, ys[4] = {y, y + 8, y + 8, y};
    for (int k = 0; k < 4; ++k)
    {
        out[k].position = Vector3f(xs[k], ys[k], 0);
        // The cast keeps the low eight bits, so red repeats after 256 quads: quad 300 gets 44.
        out[k].color = ColorRGBA32(255, static_cast<UInt8>(i), 100, 255);
        out[k].u = k < 2 ? 0.0F : 1.0F;
        out[k].v = k == 0 || k == 3 ? 0.0F : 1.0F;
    }
}

// Feeds both sides from the same QuadAt data, so they draw equal geometry. The root enters
// g_Objects first and its quads after it, an order the teardown in main relies on.
bool MakeScene(Material& material, Texture2D& texture)
{
    GameObject* root = CreateGameObjectWithTransform("canvas");
    g_Objects.push_back(root);
    g_Canvas = static_cast<UI::Canvas*>(GetComponentServices().AddComponent(*root, ClassID(Canvas), nullptr, nullptr));
    if (g_Canvas == nullptr)
        return false;
    g_Canvas->SetRenderMode(UI::kCanvasRenderOverlay);
    for (int i = 0; i < kQuads; ++i)
    {
        GameObject* object = CreateGameObjectWithTransform("quad");
        object->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
        // The overlay canvas centres its origin on the screen.
        object->GetTransformPtr()->SetLocalPosition(Vector3f(-kScreenWidth / 2.0F, -kScreenHeight / 2.0F, 0));
        g_Objects.push_back(object);
        auto* renderer = static_cast<UI::UIRenderer*>(
            GetComponentServices().AddComponent(*object, ClassID(UIRenderer), nullptr, nullptr));
        UIVertex quad[4];
        QuadAt(i, quad);
        renderer->SetVertices(quad, 4);
        renderer->SetMaterialAndTexture(material.GetInstanceID(), texture.GetInstanceID());
        g_Renderers.push_back(renderer);
        g_ScreenVertices.insert(g_ScreenVertices.end(), quad, quad + 4);
    }
    return true;
}

// The colour changes before the layout update and the draw, so it belongs to this frame's work.
// Renderer 5 gets red 5 in frame 5 and red 237 in frame 1005, so a second visit still changes it.
void CanvasFrame(int frame)
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    g_Renderers[static_cast<size_t>(frame % kQuads)]->SetColor(
        ColorRGBA32(static_cast<UInt8>(frame), 200, 100, 255));
    UI::UpdateCanvasLayouts();
    UI::DrawOverlayCanvases();
    device.EndFrame();
    glFinish();
}

void BM_CanvasQuads(benchmark::State& state)
{
    int frame = 0;
    // One frame outside the timed loop, so that first-time work is not measured.
    CanvasFrame(frame++);
    for (auto _ : state)
        CanvasFrame(frame++);
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void RawFrame(const RawQuadProgram& program, const Matrix4x4f& projection)
{
    program.BeginFrame(projection, g_ScreenVertices.data(), g_ScreenVertices.size() * sizeof(UIVertex));
    // The offsets follow UIVertex: 12 bytes of position, 4 of colour, then the texture coordinates
    // at 16. Colour bytes are normalised to the range 0 to 1.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(16));
    // Six indices make the two triangles of a quad, and 4,000 vertices fit 16-bit indices.
    glDrawElements(GL_TRIANGLES, kQuads * 6, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
}

void BM_RawQuads(benchmark::State& state)
{
    // The inner block destroys the program before LeaveRun, so it lives wholly between the two
    // calls.
    RawQuadProgram::EnterRun();
    {
        RawQuadProgram program(64, kQuads);
        Matrix4x4f projection;
        projection.SetOrtho(0, kScreenWidth, 0, kScreenHeight, -1000, 1000);
        RawFrame(program, projection);
        for (auto _ : state)
            RawFrame(program, projection);
        state.SetItemsProcessed(state.iterations() * kQuads);
    }
    RawQuadProgram::LeaveRun();
}

void BM_RendererNewVertices(benchmark::State& state)
{
    UIVertex quad[4];
    QuadAt(7, quad);
    for (auto _ : state)
    {
        // BM_MemcpyVertices makes the same addition, so both times include it. No frame is drawn
        // here; only the handover is timed.
        quad[0].u += 1.0F;
        g_Renderers[7]->SetVertices(quad, 4);
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyVertices(benchmark::State& state)
{
    UIVertex quad[4], copy[4];
    QuadAt(7, quad);
    for (auto _ : state)
    {
        quad[0].u += 1.0F;
        std::memcpy(copy, quad, sizeof(quad));
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterUI);
    if (!engine.IsReady())
        return 0;
    // Set before the first canvas frame: MakeScene shifts the quads by half of this size, (-160,
    // -240), to line them up with the raw side's projection.
    GetPlayerSubsystemHooks().getScreenSize = [](int& width, int& height) {
        width = kScreenWidth;
        height = kScreenHeight;
    };
    Shader* shader = engine.MakeShaderFromFile(VELTO_GUI_TEXTURE_SHADER, "GUI texture");
    if (shader == nullptr)
        return 1;
    Material* material = Material::CreateMaterial(shader, 0);
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->InitTexture(64, 64, TextureFormat::RGBA32, 0, 1);
    std::vector<ColorRGBA32> texels(64 * 64, ColorRGBA32(200, 200, 200, 255));
    texture->SetPixels32(0, texels.data(), static_cast<int>(texels.size()));
    texture->Apply(false, false);
    if (!MakeScene(*material, *texture))
        return 1;

    // Cleared, then read after a single frame and before the benchmarks add more draws, so the
    // count is that of one frame.
    GetGfxDevice().GetFrameStats().ResetCounters();
    CanvasFrame(0);
    const int draws = GetGfxDevice().GetFrameStats().drawCalls;

    benchmark::RegisterBenchmark("BM_CanvasQuads", BM_CanvasQuads);
    benchmark::RegisterBenchmark("BM_RawQuads", BM_RawQuads);
    benchmark::RegisterBenchmark("BM_RendererNewVertices", BM_RendererNewVertices);
    benchmark::RegisterBenchmark("BM_MemcpyVertices", BM_MemcpyVertices);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("draws: the canvas %d for %d quads of one material\n", draws, kQuads);
    std::printf("ratio gui_canvas_quads_vs_raw_1000: %.2f (goal <= 1.5: batched and drawn against one raw draw)\n",
                Ratio(reporter.Time("BM_CanvasQuads"), reporter.Time("BM_RawQuads")));
    std::printf("ratio gui_canvas_renderer_vertices_vs_memcpy: %.2f (goal <= 3: one renderer's new vertices)\n",
                Ratio(reporter.Time("BM_RendererNewVertices"), reporter.Time("BM_MemcpyVertices")));
    benchmark::Shutdown();
    GetPlayerSubsystemHooks().getScreenSize = nullptr;
    // Backwards, so the quads go before the canvas object that is their parent.
    for (auto object = g_Objects.rbegin(); object != g_Objects.rend(); ++object)
        cameratest::DestroyWithComponents(**object);
    g_Objects.clear();
    g_Renderers.clear();
    DestroyObjectAndFree(texture);
    DestroyObjectAndFree(material);
    return 0;
}

// The immediate-mode GUI on the headless shell, over a Data folder with one
// object holding the bench behaviour (bench/gui_immediate/GUIBench.cs) and
// 19 behaviours with empty OnGUI bodies:
// - the OnGUI dispatch: the GUI manager's repaint (a layout pass and a
//   repaint pass over the 20 behaviours) against bare mono_runtime_invoke
//   calls of the same OnGUI methods with the managed BeginGUI and EndGUI
//   around each, inside the GUI state's begin and end of a pass, which the
//   managed side needs (goal: at most 1.5x);
// - the managed bytes of a steady frame of 50 GUI.Label and 50 GUI.Button
//   calls with string arguments over 100 frames, against the same frames
//   with the body empty (goal: 0 bytes more);
// - automatic layout: 100 and 400 labels and buttons laid out by GUILayout
//   against the same controls drawn by GUI calls at the rectangles the
//   layout found (goal: at most 1.5x), with the bytes per frame that layout
//   allocates in the layout pass and in the repaint pass (goal for the
//   repaint: 0);
// - 100 and 400 labels and buttons (a layout and a repaint pass, drawn
//   through the device) against a minimal GLES program making the same
//   number of draws with the same vertices, switching between two textures
//   as the skin's and the font's (goal: at most 2x);
// - a text field with its keyboard open and nothing typed: its managed bytes
//   per frame over 100 frames against the empty body's (goal: 0 more).
// Every figure is processor time, the median of three runs.

#include "Host/UIKit/TouchInjector.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRawQuads.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace
{
constexpr int kFrames = 100;
MonoClass* g_Bench = nullptr;

struct Listener
{
    MonoObject* instance;
    MonoMethod* onGUI;
    int instanceID;
    /// The bare loop's own control-ID list for the behaviour.
    IDList ids;
};
std::deque<Listener> g_Listeners;

int SetMode(int mode)
{
    return CallFixtureQuery(g_Bench, "SetMode", mode);
}

void RepaintGUI()
{
    GetGUIManagerPtr()->Repaint();
}

void BM_Dispatch(benchmark::State& state)
{
    SetMode(0);
    for (auto _ : state)
        RepaintGUI();
}

void InvokeOrStop(benchmark::State& state, MonoMethod* method, MonoObject* self, void** arguments)
{
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, self, arguments, &exception);
    if (exception != nullptr)
    {
        MonoObject* text = reinterpret_cast<MonoObject*>(mono_object_to_string(exception, nullptr));
        char* message = text != nullptr ? mono_string_to_utf8(reinterpret_cast<MonoString*>(text)) : nullptr;
        std::fprintf(stderr, "%s\n", message != nullptr ? message : "an exception");
        mono_free(message);
        state.SkipWithError("a bare invoke threw");
    }
}

void BM_BareInvokes(benchmark::State& state)
{
    SetMode(0);
    const CommonScriptingClasses& common = GetMonoManagerPtr()->GetCommonClasses();
    MonoMethod* begin = common.beginGUI->method;
    MonoMethod* end = common.endGUI->method;
    int skinMode = 0;
    int useLayout = 1;
    GUIState& gui = *GetGUIState();
    for (auto _ : state)
    {
        // The dispatch's two passes: layout, then repaint; the GUI state in a
        // pass, as the managed side checks.
        for (int type : {kEventLayout, kEventRepaint})
        {
            gui.GetEvent().type = type;
            for (Listener& listener : g_Listeners)
            {
                gui.BeginOnGUI(listener.ids);
                void* beginArguments[] = {&skinMode, &listener.instanceID, &useLayout};
                InvokeOrStop(state, begin, nullptr, beginArguments);
                InvokeOrStop(state, listener.onGUI, listener.instance, nullptr);
                void* endArguments[] = {&useLayout};
                InvokeOrStop(state, end, nullptr, endArguments);
                gui.EndOnGUI();
            }
        }
    }
}

void BM_Layout(benchmark::State& state)
{
    SetMode(2 + 10 * static_cast<int>(state.range(0)));
    for (auto _ : state)
        RepaintGUI();
}

void BM_FixedRects(benchmark::State& state)
{
    // The rectangles come from one layout frame first.
    SetMode(2 + 10 * static_cast<int>(state.range(0)));
    RepaintGUI();
    SetMode(3 + 10 * static_cast<int>(state.range(0)));
    for (auto _ : state)
        RepaintGUI();
}

/// One frame of the device around the GUI's repaint.
void DeviceGUIFrame()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    RepaintGUI();
    device.EndFrame();
    glFinish();
}

struct DrawCounts
{
    int draws = 0;
    int vertices = 0;
};
DrawCounts g_Counts[2];

void BM_Controls(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SetMode(2 + 10 * count);
    RepaintGUI();
    SetMode(3 + 10 * count);
    DeviceGUIFrame();
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    stats.ResetCounters();
    DeviceGUIFrame();
    g_Counts[count == 400] = {stats.drawCalls, stats.vertices};
    for (auto _ : state)
        DeviceGUIFrame();
}

void BM_RawControls(benchmark::State& state)
{
    const DrawCounts counts = g_Counts[state.range(0) == 400];
    if (counts.draws <= 0)
    {
        state.SkipWithError("the GUI frame made no draws");
        return;
    }
    // The same draws with the same vertices, in quads, over the screen.
    const int quadsPerDraw = std::max(1, counts.vertices / 4 / counts.draws);
    const int quads = quadsPerDraw * counts.draws;
    std::vector<float> vertices;
    for (int i = 0; i < quads; ++i)
    {
        const float x = static_cast<float>((i * 37) % 700);
        const float y = static_cast<float>((i * 53) % 1300);
        const float corners[4][2] = {{0, 0}, {0, 20}, {20, 20}, {20, 0}};
        for (const auto& c : corners)
        {
            vertices.insert(vertices.end(), {x + c[0], y + c[1], 0.0f, c[0] / 20.0f, c[1] / 20.0f});
            const UInt8 colour[4] = {255, 255, 255, 255};
            float packed;
            std::memcpy(&packed, colour, sizeof(packed));
            vertices.push_back(packed);
        }
    }
    RawQuadProgram::EnterRun();
    {
        RawQuadProgram program(64, std::min(quads, 16000));
        GLuint font = 0;
        glGenTextures(1, &font);
        glBindTexture(GL_TEXTURE_2D, font);
        const std::vector<UInt8> texels(256 * 256, 255);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 256, 256, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        Matrix4x4f projection;
        projection.SetOrtho(0, 750, 0, 1334, -1000, 1000);
        const GLsizei stride = 6 * sizeof(float);
        auto frame = [&] {
            program.BeginFrame(projection, vertices.data(), vertices.size() * sizeof(float));
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
            GLint skin = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &skin);
            for (int draw = 0; draw < counts.draws; ++draw)
            {
                glBindTexture(GL_TEXTURE_2D, draw % 2 == 0 ? static_cast<GLuint>(skin) : font);
                // Each draw's quads start at its own vertices; the indices are the first quads'.
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(static_cast<size_t>(draw) * quadsPerDraw * 4 * stride));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(static_cast<size_t>(draw) * quadsPerDraw * 4 * stride + 12));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                      reinterpret_cast<void*>(static_cast<size_t>(draw) * quadsPerDraw * 4 * stride + 20));
                glDrawElements(GL_TRIANGLES, quadsPerDraw * 6, GL_UNSIGNED_SHORT, nullptr);
            }
            glFinish();
        };
        frame();
        for (auto _ : state)
            frame();
        glDeleteTextures(1, &font);
    }
    RawQuadProgram::LeaveRun();
}

BENCHMARK(BM_Dispatch);
BENCHMARK(BM_BareInvokes);
BENCHMARK(BM_Layout)->Arg(100)->Arg(400);
BENCHMARK(BM_FixedRects)->Arg(100)->Arg(400);
BENCHMARK(BM_Controls)->Arg(100)->Arg(400);
BENCHMARK(BM_RawControls)->Arg(100)->Arg(400);

/// The bytes the main thread allocated over kFrames frames in the mode.
int FrameBytes(int mode)
{
    SetMode(mode);
    RepaintGUI();
    CallFixtureQuery(g_Bench, "AllocatedSince", 0);
    for (int i = 0; i < kFrames; ++i)
        RepaintGUI();
    return CallFixtureQuery(g_Bench, "AllocatedSince", 1);
}

/// A tap on the bench's text field (GUI pixels 20-320 by 20-60 on the
/// default 2x screen), then frames until the keyboard shows.
bool OpenFieldKeyboard()
{
    SetMode(4);
    const HostUIKit::Point at{85.0f, 20.0f};
    HostUIKit::TouchInjector::Shared().Begin(1, at);
    RunRefreshesUntilPresent();
    RunRefreshesUntilPresent();
    HostUIKit::TouchInjector::Shared().End(1, at);
    for (int i = 0; i < 6 && CallFixtureQuery(g_Bench, "KeyboardVisible", 0) != 1; ++i)
        RunRefreshesUntilPresent();
    return CallFixtureQuery(g_Bench, "KeyboardVisible", 0) == 1;
}

bool FindListeners()
{
    std::vector<Object*> found;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &found, true);
    for (Object* object : found)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        const std::string script = behaviour->GetScriptClassName();
        if ((script != "EmptyGUI" && script != "GUIBench") || behaviour->GetInstance() == nullptr)
            continue;
        MonoObject* instance = behaviour->GetInstance();
        MonoMethod* onGUI = mono_class_get_method_from_name(mono_object_get_class(instance), "OnGUI", 0);
        if (onGUI != nullptr)
        {
            g_Listeners.emplace_back();
            g_Listeners.back().instance = instance;
            g_Listeners.back().onGUI = onGUI;
            g_Listeners.back().instanceID = behaviour->GetInstanceID();
        }
    }
    return g_Listeners.size() == 20;
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("gui-immediate");
    bool ok = StartBenchShell(VELTO_GUI_IMMEDIATE_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Bench = FindBehaviourClass("GUIBench");
        ok = g_Bench != nullptr && GetGUIManagerPtr() != nullptr && FindListeners();
        if (!ok)
            std::fprintf(stderr, "the scene lacks the GUI bench's 20 behaviours (%zu found) or the GUI\n",
                         g_Listeners.size());
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("ratio gui_onGUI_dispatch_20_vs_bare_invokes: %.2f (goal: at most 1.5)\n",
                    Ratio(reporter.Time("BM_Dispatch"), reporter.Time("BM_BareInvokes")));
        for (int count : {100, 400})
        {
            const std::string arg = "/" + std::to_string(count);
            std::printf("ratio gui_layout_%d_vs_gui_calls_at_its_rects: %.2f (goal: at most 1.5)\n", count,
                        Ratio(reporter.Time("BM_Layout" + arg), reporter.Time("BM_FixedRects" + arg)));
        }
        for (int count : {100, 400})
        {
            const std::string arg = "/" + std::to_string(count);
            std::printf("ratio gui_%d_labels_and_buttons_vs_minimal_gles_same_draws: %.2f (goal: at most 2; %d draws, "
                        "%d vertices)\n",
                        count, Ratio(reporter.Time("BM_Controls" + arg), reporter.Time("BM_RawControls" + arg)),
                        g_Counts[count == 400].draws, g_Counts[count == 400].vertices);
        }
        const int controls = FrameBytes(1);
        const int empty = FrameBytes(0);
        std::printf("gui_onGUI managed bytes per frame, 50 labels and 50 buttons: %.2f, empty body: %.2f "
                    "(goal: 0 more)\n",
                    controls / static_cast<double>(kFrames), empty / static_cast<double>(kFrames));
        for (int count : {100, 400})
        {
            FrameBytes(2 + 10 * count);
            std::printf("gui_layout_%d managed bytes per frame in the bodies: layout pass %.0f, repaint pass %.0f "
                        "(goal for the repaint: 0)\n",
                        count, CallFixtureQuery(g_Bench, "BodyBytes", 0) / static_cast<double>(kFrames + 1),
                        CallFixtureQuery(g_Bench, "BodyBytes", 1) / static_cast<double>(kFrames + 1));
        }
        if (OpenFieldKeyboard())
        {
            const int field = FrameBytes(4);
            std::printf("gui_text_field keyboard open managed bytes per frame: %.2f, empty body: %.2f (goal: 0 more)\n",
                        field / static_cast<double>(kFrames), empty / static_cast<double>(kFrames));
        }
        else
        {
            std::fprintf(stderr, "the tap on the text field opened no keyboard\n");
            ok = false;
        }
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}

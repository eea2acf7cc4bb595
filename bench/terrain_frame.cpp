// A 257 x 257 terrain of hills seen at a slant by a still camera, one
// frame of the player's (the camera's cull with the terrain's level
// selection and its queued patch renderers, the forward loop through the
// built-in splat shaders under one directional light, the device's frame),
// on the OpenGL ES 3 device on Mesa, against a minimal GLES program drawing
// the same patches: each drawn patch's 289 vertices in a buffer of its own
// made once, its edge mask's strip from 16 index buffers, one program that
// samples one texture and lights it by N.L. Processor time, three
// repetitions, medians; both end with glFinish (goal: at most 1.5x). The GL
// calls and draws of one frame of each side are counted at the library's
// boundary.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/patches/PatchIndexStrips.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/terrain/patches/PatchVertices.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawQuads.h"
#include "bench/GLCallCounter.h"

#include <GLES3/gl3.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// 256 intervals at 16 a patch make 16 finest patches a side. Both programs draw into the same
// square of kWindow pixels.
constexpr int kSide = 257;
constexpr int kWindow = 256;

// Benchmark functions receive nothing but their state, so the scene reaches them through these
// globals. RunBenchmarks sets both before the first benchmark runs.
Camera* g_Camera = nullptr;
TerrainNative* g_Terrain = nullptr;

TerrainData* MakeHills()
{
    TerrainData* data = ProduceObject<TerrainData>();
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(kSide);
    heightmap.SetSize(Vector3f(128.0f, 30.0f, 128.0f));
    std::vector<float> in(size_t(kSide) * kSide);
    // The three waves add up to at most 0.28, so heights stay between 0.17 and 0.73. The last one
    // is short, a full wave in about seven samples, which gives the level selection fine detail to
    // weigh.
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            in[size_t(z) * kSide + size_t(x)] = 0.45f + 0.18f * std::sin(float(x) * 0.037f) * std::cos(float(z) * 0.029f) +
                                                0.08f * std::sin(float(x) * 0.11f + float(z) * 0.07f) +
                                                0.02f * std::sin(float(x) * 0.9f) * std::cos(float(z) * 0.7f);
    heightmap.SetHeights(0, 0, kSide, kSide, in.data(), false);
    return data;
}

/// One layer of one colour, so the first pass alone draws every near patch.
Texture2D* MakeLayer(TerrainData& data)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1);
    // 16 texels fill the 4 x 4 image. They are set before AwakeAfterLoad, which is called by hand
    // because the texture is made in code. The caller destroys the texture that is returned.
    const std::vector<ColorRGBA32> texels(16, ColorRGBA32(120, 160, 90, 255));
    texture->SetPixels32(0, texels.data(), int(texels.size()));
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    SplatDatabase& splats = data.GetSplatDatabase();
    splats.SetAlphamapResolution(64);
    std::vector<SplatPrototype> layers(1);
    layers[0].texture = texture;
    splats.SetSplatPrototypes(layers);
    return texture;
}

void BM_EngineTerrainFrame(benchmark::State& state)
{
    // One untimed frame comes first, so that a run of the raw program before this one leaves
    // nothing to be made good inside the timing.
    EngineCameraFrame();
    for (auto _ : state)
        EngineCameraFrame();
}
BENCHMARK(BM_EngineTerrainFrame)->Unit(benchmark::kMicrosecond);

/// The drawn patches of the camera's last cull, in buffers of the raw program's.
class RawPatches
{
public:
    // The constructor reads the node states left by the engine's last cull, so it needs a current
    // GL context, g_Camera and g_Terrain set, and at least one engine frame already drawn.
    RawPatches()
    {
        const GLuint vertex = RawQuadProgram::Compile(GL_VERTEX_SHADER, R"(#version 300 es
in vec3 position; in vec3 normal; in vec2 uv; uniform highp mat4 matrix;
out vec2 v_uv; out mediump vec3 v_normal;
void main() { gl_Position = matrix * vec4(position, 1.0); v_uv = uv; v_normal = normal; })");
        const GLuint fragment = RawQuadProgram::Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float; uniform sampler2D layer; uniform vec3 light; in vec2 v_uv; in vec3 v_normal;
out vec4 fragColor;
void main() { fragColor = texture(layer, v_uv) * (0.2 + max(0.0, dot(normalize(v_normal), light))); })");
        m_Program = glCreateProgram();
        glAttachShader(m_Program, vertex);
        glAttachShader(m_Program, fragment);
        // Attribute locations take effect only at the next link, so they are bound before it. They
        // are the 0, 1 and 2 that Frame enables and points at the vertex data.
        glBindAttribLocation(m_Program, 0, "position");
        glBindAttribLocation(m_Program, 1, "normal");
        glBindAttribLocation(m_Program, 2, "uv");
        glLinkProgram(m_Program);
        // The program keeps attached shaders alive; deleting them here only marks them to go with
        // it.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        m_Matrix = glGetUniformLocation(m_Program, "matrix");
        m_Light = glGetUniformLocation(m_Program, "light");

        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        const std::vector<UInt8> texels(4 * 4 * 4, 150);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter reads mipmaps. This texture has level 0 alone and would be
        // incomplete under that filter, sampling as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

        // The mask has one bit for each of a patch's four edges, hence 16 index buffers, all made
        // up front and shared by the patches.
        for (int mask = 0; mask < 16; ++mask)
        {
            const PatchIndexStrips::Strip strip = PatchIndexStrips::Get(mask);
            glGenBuffers(1, &m_Strips[mask]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Strips[mask]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(strip.count * sizeof(uint16_t)), strip.indices,
                         GL_STATIC_DRAW);
        }
        PatchQuadTree& tree = *g_Terrain->GetCurrentPatchQuadTree(*g_Camera);
        // Each vertex is eight floats: position at 0, normal at 3, texture coordinates at 6. That
        // is the stride of 32 bytes below and the offsets 0, 12 and 24 in Frame; a change here
        // must be made there too.
        std::vector<float> vertices(size_t(kPatchVertexCount) * 8);
        PatchVertexDestination out;
        out.positions = &vertices[0];
        out.normals = &vertices[3];
        out.texCoords = &vertices[6];
        out.positionStride = out.normalStride = out.texCoordStride = 32;
        // One scratch array serves all the patches, since glBufferData copies it before the next
        // patch overwrites it.
        for (const PatchNode& node : tree.GetNodes())
        {
            if (node.state != PatchState::Drawn)
                continue;
            PatchVertices::FillPatchVertices(tree, node.x, node.z, node.level, out);
            Patch patch;
            glGenBuffers(1, &patch.buffer);
            glBindBuffer(GL_ARRAY_BUFFER, patch.buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                         GL_STATIC_DRAW);
            // The low four bits keep the mask within the 16 strips, which it indexes when drawing.
            patch.mask = tree.GetEdgeMask(node) & 15;
            m_Patches.push_back(patch);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // The GL names are deleted here, so the context must still be current. The one object of this
    // class is a local of RunBenchmarks and goes before the engine in main does.
    ~RawPatches()
    {
        for (const Patch& patch : m_Patches)
            glDeleteBuffers(1, &patch.buffer);
        glDeleteBuffers(16, m_Strips);
        glDeleteTextures(1, &m_Texture);
        glDeleteProgram(m_Program);
    }
    // A copy would delete the same GL names a second time.
    RawPatches(const RawPatches&) = delete;
    RawPatches& operator=(const RawPatches&) = delete;

    // Each call sets all the state it relies on again and leaves the three attribute arrays
    // enabled and its last buffers bound; BM_RawTerrainFrame turns the arrays off after its loop.
    void Frame(const Matrix4x4f& matrix) const
    {
        glViewport(0, 0, kWindow, kWindow);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glUseProgram(m_Program);
        glUniformMatrix4fv(m_Matrix, 1, GL_FALSE, matrix.GetPtr());
        // The direction is very nearly of length 1, so the shader uses the dot product as it is.
        glUniform3f(m_Light, 0.32f, 0.85f, 0.42f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        for (const Patch& patch : m_Patches)
        {
            const PatchIndexStrips::Strip strip = PatchIndexStrips::Get(patch.mask);
            // glVertexAttribPointer records the buffer bound at that moment, so the patch's buffer
            // has to be bound before the three pointers are set. The pointer arguments are byte
            // offsets into it.
            glBindBuffer(GL_ARRAY_BUFFER, patch.buffer);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Strips[patch.mask]);
            // The index data may be a strip or a plain list of triangles, and the draw mode has to
            // follow what it says.
            glDrawElements(strip.isStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, strip.count, GL_UNSIGNED_SHORT, nullptr);
        }
        // Waiting for the drawing to end puts the whole frame inside the measured time and keeps
        // work from piling up across iterations.
        glFinish();
    }
    size_t GetPatchCount() const { return m_Patches.size(); }

private:
    struct Patch
    {
        GLuint buffer = 0;
        int mask = 15;
    };
    GLuint m_Program = 0, m_Texture = 0;
    GLint m_Matrix = -1, m_Light = -1;
    GLuint m_Strips[16] = {};
    std::vector<Patch> m_Patches;
};

// Points to the local in RunBenchmarks, and is null before that is made and again once the
// benchmarks are done.
RawPatches* g_Raw = nullptr;

Matrix4x4f CameraMatrix()
{
    return g_Camera->GetWorldToClipMatrix();
}

// The raw frames run between EnterRun and LeaveRun because they share the context with the engine.
// The camera does not move, so its matrix is taken once, before the timing.
void BM_RawTerrainFrame(benchmark::State& state)
{
    RawQuadProgram::EnterRun();
    const Matrix4x4f matrix = CameraMatrix();
    for (auto _ : state)
        g_Raw->Frame(matrix);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    RawQuadProgram::LeaveRun();
}
BENCHMARK(BM_RawTerrainFrame)->Unit(benchmark::kMicrosecond);

struct FrameCalls
{
    uint64_t total = 0, draws = 0;
};

// The total is the difference of a running count, so earlier calls do not matter. Draws come from
// the tally by name: rfind with position 0 can match only at the start, so glDrawElements counts
// and glBindBuffer does not.
FrameCalls CountFrame(const std::function<void()>& frame)
{
    GLCallCounter::SetTallying(true);
    const uint64_t before = GLCallCounter::GetCount();
    frame();
    FrameCalls calls;
    calls.total = GLCallCounter::GetCount() - before;
    for (const auto& entry : GLCallCounter::GetTally())
        if (entry.first.rfind("glDraw", 0) == 0)
            calls.draws += entry.second;
    GLCallCounter::SetTallying(false);
    return calls;
}

// Handed to the engine's constructor as a callback. The terrain module started here is taken down
// by CleanupTerrain in main.
void RegisterClasses()
{
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeTerrain();
}

/// The built-in shaders the terrain finds by name, each after those its passes take.
ScriptMapper* MakeScriptMapper(BenchCameraEngine& engine)
{
    // The mapper goes into its slot before any shader is made, so it can already be found while
    // they are. Each shader is then added under the name it declares, which may differ from its
    // file name. A file that gives no shader ends the set-up with null, and the run fails with 1.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
    SetManagerInSlot(kScriptMapperSlot, mapper);
    for (const char* file : {"Diffuse", "Terrain-AddPass", "Terrain-FirstPass"})
    {
        const std::string path = std::string(VELTO_ASSETS_DIR) + "/Shaders/" + file + ".shader";
        Shader* shader = engine.MakeShaderFromFile(path.c_str(), file);
        if (shader == nullptr)
            return nullptr;
        mapper->AddShader(shader, shader->GetShaderName());
    }
    return mapper;
}

int RunBenchmarks(BenchCameraEngine& engine, int argc, char** argv)
{
    ScriptMapper* mapper = MakeScriptMapper(engine);
    if (mapper == nullptr)
        return 1;
    GetRenderSettings().SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    lighttest::LightSpec sun;
    sun.type = kLightTypeDirectional;
    // The function takes half the angle, so 0.5 turns the light by 1 radian about x.
    sun.rotation = AxisHalfAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 0.5f);
    lighttest::LightSet lights({sun});

    TerrainData* data = MakeHills();
    Texture2D* layer = MakeLayer(*data);
    // The terrain's game object stays until the engine stops.
    GameObject* owner = CreateGameObjectWithTransform("hills");
    // The terrain is a local whose address goes to the manager and to g_Terrain, so it must be
    // removed from the manager before this function ends.
    TerrainNative terrain(*owner);
    terrain.SetTerrainData(data);
    // Fine enough that the near half draws at the finest levels.
    terrain.m_HeightmapPixelError = 1.0f;
    GetITerrainManager()->AddTerrain(terrain);
    g_Terrain = &terrain;

    GetRenderManager().SetWindowRect(Rectf(0, 0, kWindow, kWindow));
    // The camera stands 50 units in front of the terrain's near edge and is tilted down by twice
    // 0.3 radians, about 34 degrees. The far corners are some 205 units away, so the far plane at
    // 400 cuts nothing off.
    g_Camera = &cameratest::MakeCamera(Vector3f(64.0f, 80.0f, -50.0f));
    g_Camera->GetGameObject().GetTransformPtr()->SetRotation(
        AxisHalfAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 0.3f));
    g_Camera->SetClearFlags(kCameraClearSolidColor);
    g_Camera->SetFar(400.0f);
    g_Camera->ResetAspect();
    GetRenderManager().SetCurrentCamera(g_Camera);

    // The first frame makes the patches' buffers; the counted one is steady.
    EngineCameraFrame();
    const FrameCalls engineCalls = CountFrame(EngineCameraFrame);
    int drawn = 0;
    // Camera and terrain stay still from here on, so this count holds for the timed frames as
    // well.
    for (const PatchNode& node : terrain.GetCurrentPatchQuadTree(*g_Camera)->GetNodes())
        drawn += node.state == PatchState::Drawn;
    // Made only after the engine's frames, whose cull decides which patches it copies.
    RawPatches raw;
    g_Raw = &raw;
    RawQuadProgram::EnterRun();
    const Matrix4x4f matrix = CameraMatrix();
    // The raw frame is counted between EnterRun and LeaveRun as in its benchmark, and the engine's
    // was counted before any raw GL call was made.
    const FrameCalls rawCalls = CountFrame([&] { raw.Frame(matrix); });
    RawQuadProgram::LeaveRun();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio terrain_frame_257_hills_vs_raw_gl: %.2f (goal: at most 1.5; %.1f us a frame, %d patches "
                "drawn)\n",
                Ratio(reporter.Time("BM_EngineTerrainFrame"), reporter.Time("BM_RawTerrainFrame")),
                reporter.Time("BM_EngineTerrainFrame"), drawn);
    std::printf("ratio terrain_frame_gl_calls_vs_raw_gl: %.2f (informative; %llu calls and %llu draws a frame, the "
                "raw program's %llu and %llu)\n",
                Ratio(double(engineCalls.total), double(rawCalls.total)),
                static_cast<unsigned long long>(engineCalls.total), static_cast<unsigned long long>(engineCalls.draws),
                static_cast<unsigned long long>(rawCalls.total), static_cast<unsigned long long>(rawCalls.draws));

    g_Raw = nullptr;
    // The terrain leaves the manager first, so nothing reaches it by that way while Flush and the
    // call after it release its renderers.
    GetITerrainManager()->RemoveTerrain(terrain);
    terrain.Flush();
    TerrainNative::DestroyRetiredRenderers();
    cameratest::DestroyCamera(*g_Camera);
    // The list of alpha textures lives inside the terrain data, so they are destroyed before it.
    // The layer's texture, which the data's prototypes refer to, goes after it.
    for (const PPtr<Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures())
        DestroyObjectAndFree(static_cast<Texture2D*>(alpha));
    DestroyObjectAndFree(data);
    DestroyObjectAndFree(layer);
    // The slot is emptied before the mapper is destroyed, so it never holds a dangling pointer.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DestroyObjectAndFree(mapper);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // The result stays 1 if the engine does not get ready, for instance without a usable device.
    int result = 1;
    {
        // The inner block ends the engine before main returns. CleanupTerrain stands inside it, so
        // the terrain module goes while the engine is still there, whether or not the benchmarks
        // ran.
        BenchCameraEngine engine(&RegisterClasses);
        if (engine.IsReady())
            result = RunBenchmarks(engine, argc, argv);
        CleanupTerrain();
    }
    return result;
}

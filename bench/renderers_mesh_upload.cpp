// Mesh uploads on the OpenGL ES 3 device on Mesa, processor time, three
// repetitions, medians:
// - setting positions, normals and texture coordinates of N vertices (100,
//   1,000 and 10,000) and one triangle list through the script-facing
//   setters, then fetching the mesh's device buffer (which uploads them),
//   against glBufferData of the same vertex and index bytes into two buffers;
// - fetching the device buffer of a mesh that did not change, which must
//   send nothing: its time per fetch against one glBufferData of the
//   smallest mesh's bytes.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
GfxDevice* g_Device = nullptr;
const int kVertexCounts[] = {100, 1000, 10000};

/// A strip of ground of `count` vertices: two rows, two triangles a column.
struct Geometry
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<UInt16> indices;

    explicit Geometry(int count)
    {
        for (int v = 0; v < count; ++v)
        {
            const float column = static_cast<float>(v / 2);
            positions.emplace_back(column * 0.5f, (v % 2) != 0 ? 1.0f : 0.0f, 0.0f);
            normals.emplace_back(0.0f, 0.0f, -1.0f);
            uvs.emplace_back(column / static_cast<float>(count), static_cast<float>(v % 2));
        }
        for (int v = 0; v + 3 < count; v += 2)
        {
            const UInt16 a = static_cast<UInt16>(v);
            indices.insert(indices.end(), {a, UInt16(a + 1), UInt16(a + 2), UInt16(a + 2), UInt16(a + 1),
                                           UInt16(a + 3)});
        }
    }
    size_t VertexBytes() const { return positions.size() * (sizeof(Vector3f) * 2 + sizeof(Vector2f)); }
};

constexpr UInt32 kChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) | (1u << kVertexChannelTexCoord0);

void SetGeometry(Mesh& mesh, const Geometry& geometry)
{
    const UInt32 count = static_cast<UInt32>(geometry.positions.size());
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetUV(0, geometry.uvs.data(), count);
    mesh.SetIndices(geometry.indices.data(), static_cast<UInt32>(geometry.indices.size()), 0,
                    kPrimitiveTopologyTriangles, kSetIndices16Bit);
}

void BM_MeshSetAndUpload(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    const Geometry geometry(static_cast<int>(state.range(0)));
    Mesh* mesh = ProduceObject<Mesh>();
    for (auto _ : state)
    {
        SetGeometry(*mesh, geometry);
        benchmark::DoNotOptimize(mesh->GetSharedVBO(kChannels));
        glFinish();
    }
    DestroyObjectAndFree(mesh);
}

void BM_GLBufferData(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    const Geometry geometry(static_cast<int>(state.range(0)));
    // The bytes the mesh sends: its interleaved vertices and its indices.
    const std::vector<UInt8> vertices(geometry.VertexBytes(), 1);
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    for (auto _ : state)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * 2),
                     geometry.indices.data(), GL_STATIC_DRAW);
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
}

void BM_UnchangedMeshFetch(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    const Geometry geometry(kVertexCounts[0]);
    Mesh* mesh = ProduceObject<Mesh>();
    SetGeometry(*mesh, geometry);
    VBO* first = mesh->GetSharedVBO(kChannels);
    for (auto _ : state)
    {
        VBO* vbo = mesh->GetSharedVBO(kChannels);
        if (vbo != first || mesh->AreVerticesDirty() || mesh->AreIndicesDirty())
            state.SkipWithError("an unchanged mesh uploaded again");
        benchmark::DoNotOptimize(vbo);
    }
    glFinish();
    DestroyObjectAndFree(mesh);
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterRendererClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    // The ES 3 device on Mesa, its back buffer a small off-screen target.
    BenchGLContext context(3);
    BenchOffscreenDevice target;
    if (context.IsReady())
    {
        target = StartBenchOffscreenDevice();
        g_Device = target.device;
    }
    for (int count : kVertexCounts)
    {
        benchmark::RegisterBenchmark("BM_MeshSetAndUpload", BM_MeshSetAndUpload)->Arg(count);
        benchmark::RegisterBenchmark("BM_GLBufferData", BM_GLBufferData)->Arg(count);
    }
    benchmark::RegisterBenchmark("BM_UnchangedMeshFetch", BM_UnchangedMeshFetch);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const std::string& name) { return reporter.Time(name); };
    for (int count : kVertexCounts)
    {
        const std::string arg = "/" + std::to_string(count);
        std::printf("ratio mesh_set_upload_%d_vs_glbufferdata: %.2f (setters and upload of %d vertices / "
                    "glBufferData of the same bytes)\n",
                    count, Ratio(time("BM_MeshSetAndUpload" + arg), time("BM_GLBufferData" + arg)), count);
    }
    std::printf("ratio unchanged_fetch_vs_glbufferdata_100: %.4f (fetching an unchanged mesh's buffer / one upload "
                "of the 100-vertex mesh's bytes; it sends nothing)\n",
                Ratio(time("BM_UnchangedMeshFetch"), time("BM_GLBufferData/" + std::to_string(kVertexCounts[0]))));
    StopBenchOffscreenDevice(target);
    StopBenchEngine();
    return 0;
}

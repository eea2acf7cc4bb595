// GPU skinning by transform feedback on the OpenGL ES 3 device (Mesa's
// software renderer) against a plain C++ loop of the same math: 4,096
// vertices of position, normal and tangent with two bones each, skinned with
// each way of uploading bones (plain uniforms, a uniform buffer, a float
// texture) at 8, 32 and 136 bones. Processor time of the whole process (the
// software renderer's threads included), three repetitions, the medians.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"

#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int kVertices = 4096;
const int kBoneCounts[] = {8, 32, 136};
const char* const kMethodNames[] = {"uniforms", "uniform_buffer", "texture"};

GfxDevice* g_Device = nullptr;

struct SkinVertex
{
    float position[3];
    float normal[3];
    float tangent[4];
};

struct Influence
{
    float weights[2];
    int32_t indices[2];
};

struct Rig
{
    std::vector<SkinVertex> vertices;
    std::vector<Influence> influences;
    std::vector<Matrix4x4f> bones;
};

Rig MakeRig(int boneCount)
{
    Rig rig;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kVertices; ++i)
    {
        rig.vertices.push_back({{unit(random), unit(random), unit(random)}, {0.0f, 0.6f, 0.8f}, {1, 0, 0, 1}});
        const float w = 0.5f + 0.5f * unit(random);
        rig.influences.push_back({{w, 1.0f - w}, {i % boneCount, (i + 1) % boneCount}});
    }
    for (int bone = 0; bone < boneCount; ++bone)
    {
        Matrix4x4f m = Matrix4x4f::identity;
        const float angle = 0.01f * static_cast<float>(bone);
        m.Get(0, 0) = std::cos(angle);
        m.Get(0, 1) = -std::sin(angle);
        m.Get(1, 0) = std::sin(angle);
        m.Get(1, 1) = std::cos(angle);
        m.SetPosition(Vector3f(0.1f * static_cast<float>(bone), 0.0f, 0.0f));
        rig.bones.push_back(m);
    }
    return rig;
}

TFMethodLimits LimitsForcing(int kind)
{
    TFMethodLimits limits;
    limits.maxTextureSize = 4096;
    limits.maxVertexUniformComponents = kind == TFMethod::kUniform ? 4096 : 0;
    limits.maxUniformBlockSize = 16384;
    limits.uniformBuffersAllowed = kind != TFMethod::kTexture;
    return limits;
}

void BM_GPUSkinning(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    Rig rig = MakeRig(static_cast<int>(state.range(1)));
    const TFMethodLimits limits = LimitsForcing(kind);
    TransformFeedbackSkinningInfo::OverrideMethodLimits(&limits);
    VertexBufferData data;
    data.buffer = reinterpret_cast<uint8_t*>(rig.vertices.data());
    data.bufferSize = rig.vertices.size() * sizeof(SkinVertex);
    data.vertexCount = kVertices;
    data.streams[0].channelMask = 1u << kShaderChannelVertex | 1u << kShaderChannelNormal | 1u << kShaderChannelTangent;
    data.streams[0].stride = sizeof(SkinVertex);
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.channels[kShaderChannelTangent] = {0, 24, kChannelFormatFloat, 4};
    VBO* vbo = g_Device->CreateVBO();
    vbo->UploadVertexData(data);
    auto* info = static_cast<TransformFeedbackSkinningInfo*>(g_Device->CreateGPUSkinningInfo());
    info->SetVertexCount(kVertices);
    info->SetChannelMap(kSkinPosition | kSkinNormal | kSkinTangent);
    info->SetStride(sizeof(SkinVertex));
    info->SetDestVBO(vbo);
    info->SetBonesPerVertex(2);
    g_Device->UpdateSkinSourceData(info, rig.vertices.data(), rig.influences.data(), true);
    for (auto _ : state)
    {
        g_Device->UpdateSkinBonePoses(info, static_cast<int>(rig.bones.size()), rig.bones.data());
        g_Device->SkinOnGPU(info, true);
        glFinish();
        // Each skin is a frame: pooled bone buffers come back after two.
        DataBufferPoolGLES30::Get().EndFrame();
    }
    if (info->GetMethod() == nullptr || info->GetMethod()->GetKind() != kind)
        state.SkipWithError("the method was not the one forced");
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("the skinning draw failed");
    g_Device->DeleteGPUSkinningInfo(info);
    g_Device->DeleteVBO(vbo);
    TransformFeedbackSkinningInfo::OverrideMethodLimits(nullptr);
}
BENCHMARK(BM_GPUSkinning)
    ->ArgsProduct({{0, 1, 2}, {8, 32, 136}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

/// The same blend, transform and renormalisation on the processor.
void BM_CPUSkinning(benchmark::State& state)
{
    const Rig rig = MakeRig(static_cast<int>(state.range(0)));
    std::vector<SkinVertex> out(kVertices);
    for (auto _ : state)
    {
        for (int i = 0; i < kVertices; ++i)
        {
            const SkinVertex& v = rig.vertices[i];
            const Influence& influence = rig.influences[i];
            float m[16];
            const float* a = rig.bones[influence.indices[0]].GetPtr();
            const float* b = rig.bones[influence.indices[1]].GetPtr();
            for (int k = 0; k < 16; ++k)
                m[k] = a[k] * influence.weights[0] + (influence.weights[1] > 0.0f ? b[k] * influence.weights[1] : 0.0f);
            auto transform = [&](const float* p, float w, float* result) {
                for (int row = 0; row < 3; ++row)
                    result[row] = m[row] * p[0] + m[row + 4] * p[1] + m[row + 8] * p[2] + m[row + 12] * w;
            };
            auto normalise = [](float* p) {
                const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                for (int k = 0; k < 3; ++k)
                    p[k] /= length;
            };
            SkinVertex& o = out[i];
            transform(v.position, 1.0f, o.position);
            transform(v.normal, 0.0f, o.normal);
            normalise(o.normal);
            transform(v.tangent, 0.0f, o.tangent);
            normalise(o.tangent);
            o.tangent[3] = v.tangent[3];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CPUSkinning)
    ->Arg(8)
    ->Arg(32)
    ->Arg(136)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);
} // namespace

int main(int argc, char** argv)
{
    BenchGLContext context(3);
    if (!context.IsReady())
        return 1;
    BenchOffscreenDevice target = StartBenchOffscreenDevice();
    g_Device = target.device;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int kind = 0; kind < 3; ++kind)
        for (int bones : kBoneCounts)
        {
            const std::string gpu = "BM_GPUSkinning/" + std::to_string(kind) + "/" + std::to_string(bones) +
                                    "/repeats:3/process_time";
            const std::string cpu = "BM_CPUSkinning/" + std::to_string(bones) + "/repeats:3/process_time";
            std::printf("ratio gpu_skinning_%s_%d_bones_vs_cpu_loop: %.3f (%d vertices, two bones each)\n",
                        kMethodNames[kind], bones, Ratio(reporter.Time(gpu), reporter.Time(cpu)), kVertices);
        }
    benchmark::Shutdown();
    StopBenchOffscreenDevice(target);
    return 0;
}

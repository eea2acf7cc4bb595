// GPU skinning by transform feedback on the OpenGL ES 3 device (Mesa's
// software renderer) against a plain C++ loop of the same math: 4,096
// vertices of position, normal and tangent with two bones each, skinned with
// each way of uploading bones (plain uniforms, a uniform buffer, a float
// texture) at 8, 32 and 136 bones. Then the processor's skinning jobs: eight
// meshes of 4,096 vertices with 1, 2 and 4 bones per vertex, one job per
// mesh on a job scheduler of 1 to 4 workers, against a plain single-threaded
// loop of the same math and against transform feedback of the same
// vertices. Processor time of the whole process (the software renderer's and
// the workers' threads included), three repetitions, the medians; wall time
// beside it, since the workers' gain shows there.

#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"
#include "Runtime/renderers/skinning/SkinJob.h"

#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
// Builds its rigs from a fixed seed, so that timings differ by the way of skinning and not by the
// data. The device benchmark drives a skinning info through the global device that main starts,
// while the processor benchmarks read a rig and write their own output vectors. The job and
// plain-loop benchmarks share JobRig, which restates the influences in three layouts. After the
// run, main finds times by benchmark name, so argument lists, name strings and constants must stay
// in step.
constexpr int kVertices = 4096;
// Repeats the bone counts in the BENCHMARK argument lists below; main builds result names from it,
// so both must change together.
const int kBoneCounts[] = {8, 32, 136};
const char* const kMethodNames[] = {"uniforms", "uniform_buffer", "texture"};

GfxDevice* g_Device = nullptr;

// Ten floats, 40 bytes: position at 0, normal at 12, tangent at 24. Those offsets are literals in
// the channel descriptions and in JobRig::Job, so a change of field order or size must be carried
// there.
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

// The random draws do not depend on boneCount, so every rig has the same positions and weights.
// boneCount must be above zero because it is a divisor.
Rig MakeRig(int boneCount)
{
    Rig rig;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kVertices; ++i)
    {
        rig.vertices.push_back({{unit(random), unit(random), unit(random)}, {0.0f, 0.6f, 0.8f}, {1, 0, 0, 1}});
        // Turns a draw between -1 and 1 into a first weight between 0 and 1; the second takes the
        // rest, so a draw of 0.5 gives 0.75 and 0.25. Bones are paired with their neighbour and
        // wrap around: with 8 bones, vertex 7 uses bones 7 and 0.
        const float w = 0.5f + 0.5f * unit(random);
        rig.influences.push_back({{w, 1.0f - w}, {i % boneCount, (i + 1) % boneCount}});
    }
    for (int bone = 0; bone < boneCount; ++bone)
    {
        // A turn about z by 0.01 radians per bone and a shift along x by 0.1 per bone: bone 10
        // turns by 0.1 and moves by 1.0. Bone 0 stays the identity.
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

// Steers the choice of method through the reported limits: zero uniform components rule out plain
// uniforms for the other two kinds, and disallowing uniform buffers as well leaves the texture.
// BM_GPUSkinning checks afterwards that the choice came out as asked.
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
    // The override takes the address of a local, so it is taken back with nullptr before this
    // function returns; left in place it would reach beyond this run.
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
        // GL commands may still be queued when the calls return; waiting here puts the skinning
        // work itself inside the iteration that asked for it.
        glFinish();
        // Each skin is a frame: pooled bone buffers come back after two.
        DataBufferPoolGLES30::Get().EndFrame();
    }
    // A run that used another method would be reported under the wrong name, so it is marked as an
    // error. SkipWithError does not leave the function, so the clean-up below still runs.
    if (info->GetMethod() == nullptr || info->GetMethod()->GetKind() != kind)
        state.SkipWithError("the method was not the one forced");
    // GL keeps an error flag until it is read, so one query after the loop also catches an error
    // from an early iteration.
    if (glGetError() != GL_NO_ERROR)
        state.SkipWithError("the skinning draw failed");
    // The info was given the VBO as its destination, so it is deleted first.
    g_Device->DeleteGPUSkinningInfo(info);
    g_Device->DeleteVBO(vbo);
    TransformFeedbackSkinningInfo::OverrideMethodLimits(nullptr);
}
// Nine cases, method by bone count. Repetitions and process time become part of the name, as in
// BM_GPUSkinning/1/32/repeats:3/process_time, and main looks results up by that exact text.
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
            // The matrix is column-major, so row r uses elements r, r+4, r+8 and r+12. w is 1 for
            // positions, which adds the translation, and 0 for directions, which leaves it out.
            auto transform = [&](const float* p, float w, float* result) {
                for (int row = 0; row < 3; ++row)
                    result[row] = m[row] * p[0] + m[row + 4] * p[1] + m[row + 8] * p[2] + m[row + 12] * w;
            };
            // Blending two rotations shortens a direction, hence the rescaling. The length stays
            // above zero here: paired bones differ by at most 1.35 radians (bones 135 and 0), too
            // little for the weighted directions to cancel.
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

// The processor's skinning jobs.

constexpr int kJobMeshes = 8;
const int kBonesPerVertex[] = {1, 2, 4};

/// Eight meshes' worth of the rig's vertices with their influences in each layout.
struct JobRig
{
    Rig rig = MakeRig(32);
    std::vector<int32_t> one;
    std::vector<BoneInfluence2> two;
    std::vector<BoneInfluence> four;
    std::vector<SkinVertex> out[kJobMeshes];

    // Restates each two-bone influence in three layouts that share the same first bone. The
    // one-bone form keeps just the index, which implies a weight of 1.
    JobRig()
    {
        for (const Influence& influence : rig.influences)
        {
            one.push_back(influence.indices[0]);
            two.push_back({{influence.weights[0], influence.weights[1]}, {influence.indices[0], influence.indices[1]}});
            BoneInfluence wide;
            wide.weight[0] = influence.weights[0] * 0.5f;
            wide.weight[1] = influence.weights[1] * 0.5f;
            wide.weight[2] = influence.weights[0] * 0.25f;
            wide.weight[3] = influence.weights[1] * 0.25f;
            // Four consecutive bones from the first one on, wrapping at 32: vertex 30 gets 30, 31,
            // 0 and 1. The 32 must match the count given to MakeRig above.
            for (int k = 0; k < 4; ++k)
                wide.boneIndex[k] = (influence.indices[0] + k) % 32;
            four.push_back(wide);
        }
        for (std::vector<SkinVertex>& o : out)
            o.resize(kVertices);
    }
    // Any count other than 1 or 2 yields the four-bone layout. The job must carry the same count,
    // since the pointer no longer tells its type.
    const void* Influences(int bones) const
    {
        return bones == 1 ? static_cast<const void*>(one.data())
                          : bones == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
    }
    // Describes one mesh's work by pointers into this rig, which must stay alive and keep its
    // vectors unresized while the job runs. All meshes read the same source, but each writes its
    // own out[mesh], so jobs running side by side share no destination.
    SkinJob Job(int bones, int mesh)
    {
        SkinJob job;
        // Zeroes the fields that are not set below.
        std::memset(&job, 0, sizeof(job));
        job.bonesPerVertex = bones;
        job.influences = Influences(bones);
        job.boneCount = static_cast<int>(rig.bones.size());
        job.boneMatrices = rig.bones.data();
        job.source = rig.vertices.data();
        job.destination = out[mesh].data();
        job.inStride = job.outStride = sizeof(SkinVertex);
        job.normalOffset = 12;
        job.tangentOffset = 24;
        job.skinNormals = job.skinTangents = 1;
        job.vertexCount = kVertices;
        return job;
    }
};

uint32_t RunBenchSkinJob(void* job)
{
    RunSkinJob(*static_cast<SkinJob*>(job));
    return 0;
}

void BM_SkinJobs(benchmark::State& state)
{
    const int bones = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    JobRig rig;
    JobScheduler scheduler(workers, 4, -1);
    SkinJob jobs[kJobMeshes];
    for (int m = 0; m < kJobMeshes; ++m)
        jobs[m] = rig.Job(bones, m);
    for (auto _ : state)
    {
        // Opened for exactly the eight jobs queued next. Finishing the group within the iteration
        // keeps two rounds from writing the same destinations and puts the whole work into the
        // measured time.
        const JobGroupID group = scheduler.OpenGroup(kJobMeshes);
        for (SkinJob& job : jobs)
            scheduler.QueueJob(group, &RunBenchSkinJob, &job, nullptr);
        scheduler.FinishGroup(group);
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = kJobMeshes * kVertices;
}
BENCHMARK(BM_SkinJobs)
    ->ArgsProduct({{1, 2, 4}, {1, 2, 3, 4}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3);

/// The same blend and transform, no renormalisation, written out plainly on one thread.
void BM_PlainSkinLoop(benchmark::State& state)
{
    const int bones = static_cast<int>(state.range(0));
    JobRig rig;
    for (auto _ : state)
    {
        for (int mesh = 0; mesh < kJobMeshes; ++mesh)
        {
            std::vector<SkinVertex>& out = rig.out[mesh];
            for (int i = 0; i < kVertices; ++i)
            {
                float m[16] = {};
                // Accumulates weighted bones into m, which starts at zero, so the three layouts
                // differ only in how often this is called.
                auto add = [&](int index, float weight) {
                    const float* b = rig.rig.bones[static_cast<size_t>(index)].GetPtr();
                    for (int k = 0; k < 16; ++k)
                        m[k] += b[k] * weight;
                };
                if (bones == 1)
                    add(rig.one[i], 1.0f);
                else if (bones == 2)
                    add(rig.two[i].boneIndex[0], rig.two[i].weight[0]), add(rig.two[i].boneIndex[1], rig.two[i].weight[1]);
                else
                    for (int k = 0; k < 4; ++k)
                        add(rig.four[i].boneIndex[k], rig.four[i].weight[k]);
                const SkinVertex& v = rig.rig.vertices[i];
                SkinVertex& o = out[i];
                for (int row = 0; row < 3; ++row)
                {
                    o.position[row] = m[row] * v.position[0] + m[row + 4] * v.position[1] + m[row + 8] * v.position[2] + m[row + 12];
                    o.normal[row] = m[row] * v.normal[0] + m[row + 4] * v.normal[1] + m[row + 8] * v.normal[2];
                    o.tangent[row] = m[row] * v.tangent[0] + m[row + 4] * v.tangent[1] + m[row + 8] * v.tangent[2];
                }
                o.tangent[3] = v.tangent[3];
            }
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainSkinLoop)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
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
    const double vertices = kJobMeshes * kVertices;
    // Times are in microseconds for all eight meshes: 32,768 vertices in 2,000 us make 16,384 per
    // millisecond. A time of zero gives 0 instead of a division by zero.
    auto perMillisecond = [&](double microseconds) { return microseconds > 0.0 ? vertices / (microseconds / 1000.0) : 0.0; };
    // Transform feedback of one 4,096-vertex mesh with 32 bones, through a uniform buffer, times eight.
    const std::string tf = "BM_GPUSkinning/1/32/repeats:3/process_time";
    for (int bones : kBonesPerVertex)
    {
        const std::string plain = "BM_PlainSkinLoop/" + std::to_string(bones) + "/repeats:3/process_time";
        std::printf("skin_jobs %d bones: plain loop %.0f vertices/ms processor (%.0f wall)\n", bones,
                    perMillisecond(reporter.Time(plain)), perMillisecond(reporter.WallTime(plain)));
        for (int workers = 1; workers <= 4; ++workers)
        {
            const std::string jobs = "BM_SkinJobs/" + std::to_string(bones) + "/" + std::to_string(workers) +
                                     "/repeats:3/process_time";
            // The ratios divide times, so below 1 the jobs are cheaper. Transform feedback ran
            // with two bones per vertex, whatever count this line names.
            std::printf("skin_jobs %d bones %d workers: %.0f vertices/ms processor (%.0f wall); ratio vs plain "
                        "loop %.3f processor, %.3f wall; ratio vs transform feedback %.3f processor\n",
                        bones, workers, perMillisecond(reporter.Time(jobs)), perMillisecond(reporter.WallTime(jobs)),
                        Ratio(reporter.Time(jobs), reporter.Time(plain)),
                        Ratio(reporter.WallTime(jobs), reporter.WallTime(plain)),
                        Ratio(reporter.Time(jobs), reporter.Time(tf) * kJobMeshes));
        }
    }
    benchmark::Shutdown();
    StopBenchOffscreenDevice(target);
    return 0;
}

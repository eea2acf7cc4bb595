// Transformed vertices per second of the vector kernels against plain scalar
// loops doing the same work on the same data, measured in the same run.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/SkinningKernels.h"
#include "Runtime/core/math/VertexKernels.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Times three vertex transforms (strided mesh, four-bone skinning, sprite) twice each, once
// through a NEON kernel and once through a plain loop. The benchmarks share one lazily built Data
// object: they read its inputs and overwrite its single output buffer, so no result survives the
// next run. Each pair handles the same vertex count, which lets main divide the recorded times
// directly. main finds those times by benchmark name, so the registered function names and its
// name list have to agree.
constexpr int kVertices = 4096;
constexpr int kBones = 32;
constexpr std::size_t kMeshStride = 32; // position, normal, 8-byte texture coordinate

// Inputs and output for all the benchmarks. The fixed seed makes the values repeat from run to
// run, and both sides of a pair read the same arrays.
struct Data
{
    Matrix4x4f matrix;
    std::vector<Matrix4x4f> palette;
    std::vector<float> mesh;         // kVertices * 8 floats
    std::vector<float> skin;         // kVertices * 10 floats: position, normal, tangent
    std::vector<float> sprite;       // kVertices * 5 floats: position, texture coordinate
    std::vector<BoneInfluence> influences;
    std::vector<unsigned char> out;

    Data()
    {
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> value(-2.0f, 2.0f);
        matrix.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.2f, 0.4f, -0.1f, 0.9f)), Vector3f(1.5f, 2, 0.5f));
        palette.resize(kBones);
        // Unit scale leaves each bone a rotation plus a translation.
        for (Matrix4x4f& m : palette)
            m.SetTRS(Vector3f(value(engine), value(engine), value(engine)),
                     Normalize(Quaternionf(value(engine), value(engine), value(engine), value(engine))), Vector3f::one);
        mesh.resize(kVertices * 8);
        skin.resize(kVertices * 10);
        sprite.resize(kVertices * 5);
        for (float& f : mesh)
            f = value(engine);
        for (float& f : skin)
            f = value(engine);
        for (float& f : sprite)
            f = value(engine);
        for (int v = 0; v < kVertices; ++v)
        {
            // The weights sum to 1, and the modulo keeps each index inside the palette. Vertex 1
            // uses bones 1, 6, 12 and 7; vertex 30 wraps to 30, 3, 9 and 18.
            BoneInfluence influence = {{0.4f, 0.3f, 0.2f, 0.1f},
                                        {v % kBones, (v + 5) % kBones, (v + 11) % kBones, (v * 7) % kBones}};
            influences.push_back(influence);
        }
        // 64 bytes a vertex covers the widest output written by the loops here, the 40-byte
        // skinned vertex; the mesh takes 32 and the sprite 24.
        out.resize(kVertices * 64);
    }
};

// Built on the first call and reused after that. Benchmarks call it before their timed loop, so
// the setup is not measured.
Data& GetData()
{
    static Data data;
    return data;
}

// Baselines: the straightforward per-component loops a caller would write.
void ScalarStrided(const Data& d, unsigned char* out)
{
    const float* m = d.matrix.m_Data;
    const unsigned char* src = reinterpret_cast<const unsigned char*>(d.mesh.data());
    for (int v = 0; v < kVertices; ++v, src += kMeshStride, out += kMeshStride)
    {
        const float* p = reinterpret_cast<const float*>(src);
        float* o = reinterpret_cast<float*>(out);
        // The matrix is column-major: elements 12 to 14 hold the translation, which is added to
        // the position but left out of the normal below.
        o[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
        o[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
        o[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
        o[3] = m[0] * p[3] + m[4] * p[4] + m[8] * p[5];
        o[4] = m[1] * p[3] + m[5] * p[4] + m[9] * p[5];
        o[5] = m[2] * p[3] + m[6] * p[4] + m[10] * p[5];
        // Floats 6 and 7 are the texture coordinate, copied unchanged to fill the 32-byte stride.
        std::memcpy(o + 6, p + 6, 8);
    }
}

// Blends the four bone matrices into one per vertex, then transforms position, normal and tangent
// with it, so the palette is read once per vertex and not once per attribute.
void ScalarSkin4(const Data& d, float* out)
{
    const float* src = d.skin.data();
    for (int v = 0; v < kVertices; ++v, src += 10, out += 10)
    {
        const BoneInfluence& influence = d.influences[v];
        float m[16];
        for (int e = 0; e < 16; ++e)
            m[e] = influence.weight[0] * d.palette[influence.boneIndex[0]][e] +
                   influence.weight[1] * d.palette[influence.boneIndex[1]][e] +
                   influence.weight[2] * d.palette[influence.boneIndex[2]][e] +
                   influence.weight[3] * d.palette[influence.boneIndex[3]][e];
        for (int r = 0; r < 3; ++r)
        {
            out[r] = m[r] * src[0] + m[r + 4] * src[1] + m[r + 8] * src[2] + m[r + 12];
            out[3 + r] = m[r] * src[3] + m[r + 4] * src[4] + m[r + 8] * src[5];
            out[6 + r] = m[r] * src[6] + m[r + 4] * src[7] + m[r + 8] * src[8];
        }
        // The tangent's fourth component is no part of its direction, so it bypasses the matrix.
        out[9] = src[9];
    }
}

// Widens each vertex from 20 bytes to 24: the position takes bytes 0 to 11, the one colour shared
// by all vertices 12 to 15, and the texture coordinate 16 to 23.
void ScalarSprite(const Data& d, unsigned char* out, std::uint32_t color)
{
    const float* m = d.matrix.m_Data;
    const float* src = d.sprite.data();
    for (int v = 0; v < kVertices; ++v, src += 5, out += 24)
    {
        float* o = reinterpret_cast<float*>(out);
        o[0] = m[0] * src[0] + m[4] * src[1] + m[8] * src[2] + m[12];
        o[1] = m[1] * src[0] + m[5] * src[1] + m[9] * src[2] + m[13];
        o[2] = m[2] * src[0] + m[6] * src[1] + m[10] * src[2] + m[14];
        std::memcpy(out + 12, &color, 4);
        std::memcpy(out + 16, src + 3, 8);
    }
}

void BM_Strided_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    const unsigned char* base = reinterpret_cast<const unsigned char*>(d.mesh.data());
    // Looked up once outside the loop, so only the kernel call is timed. The 8 matches the texture
    // coordinate's bytes.
    TransformVerticesStridedFunction kernel = kTransformVerticesStridedNEON[TransformVerticesStridedIndex(true, false, 8)];
    for (auto _ : state)
    {
        // The texture coordinate starts at byte 24, after two three-float vectors. The end pointer
        // lies 4096 * 32 = 131072 bytes past the base.
        kernel(base, base + kVertices * kMeshStride, base + 24, d.matrix.m_Data, d.out.data(), kMeshStride, nullptr);
        // Makes the compiler treat the output as read, so the stores cannot be dropped as dead.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Strided_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        ScalarStrided(d, d.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Skin4_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        // The 4 matches the four weights and indices of each influence. The source range is given
        // in floats, ten a vertex.
        SkinVerticesNEON<4, kSkinPositionNormalTangent>(d.palette.data(), d.skin.data(), d.skin.data() + d.skin.size(),
                                                        d.influences.data(), d.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Skin4_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        ScalarSkin4(d, reinterpret_cast<float*>(d.out.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Sprite_Kernel(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        // Takes the same colour constant as the scalar run, so both write the same kind of vertex.
        TransformSpriteVerticesNEON(d.sprite.data(), d.sprite.data() + d.sprite.size(), d.matrix.m_Data, d.out.data(),
                                    0xFF8040C0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_Sprite_Scalar(benchmark::State& state)
{
    Data& d = GetData();
    for (auto _ : state)
    {
        ScalarSprite(d, d.out.data(), 0xFF8040C0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}

BENCHMARK(BM_Strided_Kernel);
BENCHMARK(BM_Strided_Scalar);
BENCHMARK(BM_Skin4_Kernel);
BENCHMARK(BM_Skin4_Scalar);
BENCHMARK(BM_Sprite_Kernel);
BENCHMARK(BM_Sprite_Scalar);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Same vertex count on both sides, so the time ratio is the throughput ratio.
    const char* kernels[] = {"Strided", "Skin4", "Sprite"};
    for (const char* name : kernels)
    {
        double kernel = reporter.Time(std::string("BM_") + name + "_Kernel");
        double scalar = reporter.Time(std::string("BM_") + name + "_Scalar");
        // A pair needs both times, so filtering out either side drops its ratio line and also
        // avoids a division by zero.
        if (kernel <= 0.0 || scalar <= 0.0)
            continue; // filtered out
        // Scalar time is on top, so a larger figure means a faster kernel: 30 against 10 prints
        // 3.00. The goal is only printed; a lower ratio does not change the exit code.
        std::printf("ratio %s_vertices_per_second_vs_scalar: %.2f (goal >= 2.00)\n", name, scalar / kernel);
    }
    return 0;
}

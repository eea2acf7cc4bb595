/*
 * Carries out one skinning job: blend shapes first, then bones, from the job's source into its
 * destination. RunSkinJob decides which of the two steps apply and puts a temporary buffer between
 * them when both do. The bone step tries a vector kernel and falls back to the generic one when
 * the layout or the platform rules it out. Matrices and blend weights share a block that
 * AllocateSkinJobBuffers makes before the run and FreeSkinJobBuffers releases after it; running
 * the job does not free it.
 */
#include "Runtime/renderers/skinning/SkinJob.h"

#include "Runtime/core/math/SkinningKernels.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/mesh/BlendShapeData.h"
#include "Runtime/renderers/skinning/GenericSkinning.h"

#include <algorithm>
#include <cstring>

namespace
{
// Compared with two scales: a frame's fraction from 0 to 1 in ApplyFrame, and a channel's raw
// weight, where full may be 100, in ApplyBlendShapes.
constexpr float kWeightEpsilon = 0.0001f;

Vector3f& At(UInt8* base, int offset)
{
    return *reinterpret_cast<Vector3f*>(base + offset);
}

// Adds one frame's deltas to vertices already in the buffer, so several frames and channels can
// pile up on one vertex.
void ApplyFrame(const SkinJob& job, const MeshBlendShape& frame, float weight, UInt8* buffer)
{
    if (weight <= kWeightEpsilon)
        return;
    // Weights beyond full do not overshoot: 150 of 100 arrives as 1.5 and applies the frame once.
    weight = std::min(weight, 1.0f);
    const BlendShapeData& data = *job.blendShapes;
    const bool normals = job.skinNormals && frame.hasNormals;
    // Tangent deltas depend on the normals being skinned too, the same rule the kernels follow.
    const bool tangents = normals && job.skinTangents && frame.hasTangents;
    // Widened before the addition, then cut to the table, so a frame that claims too many deltas
    // stops at the last one.
    const size_t end = std::min<size_t>(static_cast<size_t>(frame.firstVertex) + frame.vertexCount,
                                        data.vertices.size());
    for (size_t i = frame.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& delta = data.vertices[i];
        // Loaded meshes are checked, but a job must never write outside its buffer.
        if (delta.index >= static_cast<UInt32>(job.vertexCount))
            continue;
        // The delta names its mesh vertex; i only walks the table of deltas.
        UInt8* vertex = buffer + static_cast<size_t>(delta.index) * static_cast<size_t>(job.inStride);
        At(vertex, 0) += delta.vertex * weight;
        if (normals)
            At(vertex, job.normalOffset) += delta.normal * weight;
        if (tangents)
            At(vertex, job.tangentOffset) += delta.tangent * weight;
    }
}
} // namespace

int SanitizeBonesPerVertex(int bonesPerVertex)
{
    // So 3, 7 and -2 all become 4, and the influences must then be in the four-bone layout.
    return bonesPerVertex == 1 || bonesPerVertex == 2 ? bonesPerVertex : 4;
}

// Overwrites the job's pointers without freeing them, so a job that still holds a block must go
// through FreeSkinJobBuffers first. Nothing to store counts as success, with all three pointers
// null.
bool AllocateSkinJobBuffers(SkinJob& job)
{
    const size_t matrixBytes = static_cast<size_t>(std::max(job.boneCount, 0)) * sizeof(Matrix4x4f);
    const size_t weightBytes = static_cast<size_t>(std::max(job.blendShapeCount, 0)) * sizeof(float);
    job.block = nullptr;
    job.boneMatrices = nullptr;
    job.weights = nullptr;
    if (matrixBytes + weightBytes == 0)
        return true;
    // Matrices come first to get the 64-byte alignment. Two bones and one channel take 128 + 4
    // bytes, with the weights at offset 128.
    job.block = AllocateLabelled(matrixBytes + weightBytes, 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__);
    if (job.block == nullptr)
        return false;
    UInt8* bytes = static_cast<UInt8*>(job.block);
    if (matrixBytes != 0)
        job.boneMatrices = reinterpret_cast<Matrix4x4f*>(bytes);
    if (weightBytes != 0)
        job.weights = reinterpret_cast<float*>(bytes + matrixBytes);
    return true;
}

void FreeSkinJobBuffers(SkinJob& job)
{
    if (job.block != nullptr)
        FreeLabelled(job.block, kMemSkinning);
    // Cleared so that a second call does nothing. A copy of the job still points at the block, so
    // only one of the copies may free it.
    job.block = nullptr;
    job.boneMatrices = nullptr;
    job.weights = nullptr;
}

void ApplyBlendShapes(const SkinJob& job, void* buffer)
{
    UInt8* out = static_cast<UInt8*>(buffer);
    // The deltas are added to the rest vertices, so these must be in place first. The buffer needs
    // inStride * vertexCount bytes and must not overlap the source.
    std::memcpy(out, job.source, static_cast<size_t>(job.inStride) * static_cast<size_t>(job.vertexCount));
    if (job.blendShapes == nullptr || job.weights == nullptr)
        return;
    const BlendShapeData& data = *job.blendShapes;
    const int channels = std::min<int>(job.blendShapeCount, static_cast<int>(data.channels.size()));
    for (int c = 0; c < channels; ++c)
    {
        const float w = job.weights[c];
        if (w <= kWeightEpsilon)
            continue;
        const MeshBlendShapeChannel& channel = data.channels[static_cast<size_t>(c)];
        const int f0 = channel.frameIndex;
        const int n = channel.frameCount;
        // The frames must lie inside both parallel tables; a channel that does not fit is skipped
        // and the others still apply.
        if (n <= 0 || f0 < 0 || static_cast<size_t>(f0) + static_cast<size_t>(n) > data.shapes.size() ||
            static_cast<size_t>(f0) + static_cast<size_t>(n) > data.fullWeights.size())
            continue;
        const float* full = data.fullWeights.data();
        // Up to the first frame the shape grows from the rest pose: 25 against a full weight of 50
        // applies half. A single frame has no neighbour to blend with and always takes this way.
        if (w < full[f0] || n == 1)
        {
            if (full[f0] > 0.0f)
                ApplyFrame(job, data.shapes[static_cast<size_t>(f0)], w / full[f0], out);
            continue;
        }
        // Finds the frame pair around w. With full weights 30, 60 and 100, a weight of 80 stops at
        // the third and gives t = 20 / 40 = 0.5, half of each neighbour. Above the last weight,
        // 120 gives t = 1.5: the earlier frame's share is negative and skipped, the last one's is
        // cut to 1.
        int k = f0 + 1;
        while (k < f0 + n - 1 && full[k] < w)
            ++k;
        const float span = full[k] - full[k - 1];
        // Two frames of one full weight: the later one alone, instead of 0 / 0.
        const float t = span > 0.0f ? (w - full[k - 1]) / span : 1.0f;
        ApplyFrame(job, data.shapes[static_cast<size_t>(k - 1)], 1.0f - t, out);
        ApplyFrame(job, data.shapes[static_cast<size_t>(k)], t, out);
    }
}

// Returns false before touching the destination, so the caller can still run the generic kernels
// on the same job.
bool SkinVerticesVector(const SkinJob& job)
{
    if (job.skinTangents && !job.skinNormals)
        return false;
    // The kernels read packed position[, normal[, tangent]] vertices only.
    const int expectedStride = job.skinTangents ? 40 : (job.skinNormals ? 24 : 12);
    if (job.inStride != expectedStride || job.outStride != expectedStride ||
        (job.skinNormals && job.normalOffset != 12) || (job.skinTangents && job.tangentOffset != 24))
        return false;
    const SkinVerticesFunction kernel =
        SelectSkinVerticesNEON(job.bonesPerVertex, job.skinNormals != 0, job.skinTangents != 0);
    if (kernel == nullptr)
        return false;
    const UInt8* begin = static_cast<const UInt8*>(job.source);
    const size_t bytes = static_cast<size_t>(job.vertexCount) * static_cast<size_t>(job.inStride);
    // Hints only, with no effect on the result: at most the first 64 matrices of 64 bytes.
    const size_t matrixBytes = std::min<size_t>(static_cast<size_t>(job.boneCount) * 64, 4096);
    for (size_t at = 0; at < matrixBytes; at += 32)
        __builtin_prefetch(reinterpret_cast<const UInt8*>(job.boneMatrices) + at);
    // The count is tested because bytes - inStride is unsigned and would wrap to a huge value for
    // an empty job.
    const size_t vertexBytes = job.vertexCount > 0 ? std::min<size_t>(bytes - static_cast<size_t>(job.inStride), 512) : 0;
    for (size_t at = 0; at < vertexBytes; at += 32)
        __builtin_prefetch(begin + at);
    // The kernel takes the end of the source rather than a vertex count.
    kernel(job.boneMatrices, begin, begin + bytes, job.influences, job.destination);
    return true;
}

void SkinVerticesGeneric(const SkinJob& job)
{
    const GenericSkinLayout layout{job.inStride, job.outStride, job.normalOffset, job.tangentOffset};
    const int bones = SanitizeBonesPerVertex(job.bonesPerVertex);
    // Normals are tested first, so a job that asks for tangents without normals gets positions
    // only.
    if (!job.skinNormals)
        SkinGeneric(bones, kGenericSkinPositions, job.boneMatrices, job.source, job.influences, job.destination,
                    job.vertexCount, layout);
    else if (!job.skinTangents)
        SkinGeneric(bones, kGenericSkinPositionsNormals, job.boneMatrices, job.source, job.influences,
                    job.destination, job.vertexCount, layout);
    else
        SkinGeneric(bones, kGenericSkinPositionsNormalsTangents, job.boneMatrices, job.source, job.influences,
                    job.destination, job.vertexCount, layout);
}

namespace
{
void Skin(const SkinJob& job)
{
    if (!SkinVerticesVector(job))
        SkinVerticesGeneric(job);
}
} // namespace

void RunSkinJob(SkinJob& job)
{
    const size_t bytes = static_cast<size_t>(job.inStride) * static_cast<size_t>(job.vertexCount);
    // A job without matrices cannot skin: its bones are left out.
    const bool skins = job.boneCount != 0 && job.boneMatrices != nullptr && job.influences != nullptr;
    // Only the count and the table are checked here; missing weights make ApplyBlendShapes a plain
    // copy.
    const bool shapes = job.blendShapeCount > 0 && job.blendShapes != nullptr;
    if (!skins && !shapes)
    {
        // Moves inStride bytes per vertex, so on the paths that only copy, the destination must
        // have the source's stride.
        std::memcpy(job.destination, job.source, bytes);
        return;
    }
    if (!shapes)
    {
        Skin(job);
        return;
    }
    // Bones need the blended vertices as input, and the source must stay as it is for later jobs.
    void* buffer = AllocateLabelled(bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (buffer == nullptr)
        return;
    ApplyBlendShapes(job, buffer);
    if (skins)
    {
        // A shallow copy, so that the caller's source pointer is kept. It shares the job's block
        // and must not be passed to FreeSkinJobBuffers.
        SkinJob shaped = job;
        shaped.source = buffer;
        Skin(shaped);
    }
    else
        std::memcpy(job.destination, buffer, bytes);
    FreeLabelled(buffer, kMemTempAlloc);
}

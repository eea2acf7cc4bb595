#pragma once
// The processor's deformation of one skinned mesh: a self-contained record
// of where the source vertices are, where the deformed ones go, which bone
// matrices and blend-shape weights apply, and the job body that applies the
// blend shapes first and the bones second. Jobs run on the job scheduler's
// workers; they read the mesh and write only their destination and their own
// temporary buffer.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

struct BlendShapeData;
class GPUSkinningInfo;

struct SkinJob
{
    /// 1, 2 or 4.
    int bonesPerVertex;
    /// The mesh's influences in the layout of that count (Mesh::GetSkinInfo).
    const void* influences;
    /// The mesh's bind pose count: the bone matrices when the job skins.
    int boneCount;
    /// First vertex of the source stream and of the destination.
    const void* source;
    void* destination;
    int inStride;
    int outStride;
    int normalOffset;
    int tangentOffset;
    UInt8 skinNormals;
    UInt8 skinTangents;
    int vertexCount;
    /// The job's own block (64-byte aligned): the bone matrices, then the weights.
    void* block;
    /// Column-major; null when the bone count is 0.
    Matrix4x4f* boneMatrices;
    /// One per active blend-shape channel.
    float* weights;
    /// The leading channels that carry weights.
    int blendShapeCount;
    /// The mesh's blend shapes, or null.
    const BlendShapeData* blendShapes;
    /// Run by the GPU path, never by RunSkinJob's caller.
    UInt8 gpu;
    GPUSkinningInfo* gpuSkin;
};

/// bone count x 64 + active channels x 4 bytes under the skinning label
/// (nothing when both are 0); false when the allocation failed (reported).
bool AllocateSkinJobBuffers(SkinJob& job);
void FreeSkinJobBuffers(SkinJob& job);
/// The job body: copy, blend shapes, skinning, as the job asks.
void RunSkinJob(SkinJob& job);
/// The source copied into buffer (input stride x vertex count bytes) with
/// the active channels' frames added.
void ApplyBlendShapes(const SkinJob& job, void* buffer);
/// The vector kernels; false when they cannot take the job's layout.
bool SkinVerticesVector(const SkinJob& job);
/// The portable kernels, for every layout.
void SkinVerticesGeneric(const SkinJob& job);
/// Bones per vertex as the jobs take them: 1, 2 or 4; anything else skins
/// with four, so no value leaves the destination unwritten.
int SanitizeBonesPerVertex(int bonesPerVertex);

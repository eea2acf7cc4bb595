/*
 * Skins vertices in plain scalar code, for layouts and machines the vector kernels do not cover.
 * SkinGeneric turns the bone count into an influence type, SkinWithChannels turns the channel set
 * into a template argument, and SkinAll runs the loop for that pair. For each vertex the loop
 * blends the bone matrices once and uses the result for position, normal and tangent. Nothing here
 * checks bone indices or buffer sizes; the caller must have done so.
 */
#include "Runtime/renderers/skinning/GenericSkinning.h"

#include "Runtime/core/math/BoneInfluence.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstring>

namespace
{
// A weighted sum of bone matrices, stored by columns: the translation is in m[12] to m[14].
struct Blend
{
    float m[16];
};

inline void AddWeighted(Blend& blend, const Matrix4x4f& bone, float weight)
{
    const float* b = bone.GetPtr();
    for (int i = 0; i < 16; ++i)
        blend.m[i] += b[i] * weight;
}

// One bone has no stored weight: its matrix is copied whole, as if weighted 1.
inline Blend BlendOf(const Matrix4x4f* bones, const std::int32_t* index)
{
    Blend blend;
    std::memcpy(blend.m, bones[*index].GetPtr(), sizeof(blend.m));
    return blend;
}

inline Blend BlendOf(const Matrix4x4f* bones, const BoneInfluence2* influence)
{
    // Zeroed because AddWeighted adds to what is there. The weights are used as given: a sum of
    // 0.9 would shrink the translation too, pulling the vertex towards the origin.
    Blend blend{};
    AddWeighted(blend, bones[influence->boneIndex[0]], influence->weight[0]);
    AddWeighted(blend, bones[influence->boneIndex[1]], influence->weight[1]);
    return blend;
}

inline Blend BlendOf(const Matrix4x4f* bones, const BoneInfluence* influence)
{
    Blend blend{};
    for (int k = 0; k < 4; ++k)
        AddWeighted(blend, bones[influence->boneIndex[k]], influence->weight[k]);
    return blend;
}

inline void Point(const Blend& b, const float* in, float* out)
{
    // Read before anything is written, so that in and out may be the same vertex. The forearm bent
    // by 90 degrees, with columns (0, 1, 0), (-1, 0, 0), (0, 0, 1) and translation (1, -1, 0),
    // takes (2, -0.1, 0.1) to (1.1, 1, 0.1).
    const float x = in[0], y = in[1], z = in[2];
    out[0] = b.m[0] * x + b.m[4] * y + b.m[8] * z + b.m[12];
    out[1] = b.m[1] * x + b.m[5] * y + b.m[9] * z + b.m[13];
    out[2] = b.m[2] * x + b.m[6] * y + b.m[10] * z + b.m[14];
}

// Leaves out m[12] to m[14]: moving a bone must not change a direction.
inline void Direction(const Blend& b, const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = b.m[0] * x + b.m[4] * y + b.m[8] * z;
    out[1] = b.m[1] * x + b.m[5] * y + b.m[9] * z;
    out[2] = b.m[2] * x + b.m[6] * y + b.m[10] * z;
}

template <class Influence, GenericSkinChannels kChannels>
void SkinAll(const Matrix4x4f* bones, const void* source, const void* influences, void* destination, int count,
             const GenericSkinLayout& layout)
{
    const UInt8* in = static_cast<const UInt8*>(source);
    UInt8* out = static_cast<UInt8*>(destination);
    const Influence* influence = static_cast<const Influence*>(influences);
    for (int v = 0; v < count; ++v)
    {
        const Blend blend = BlendOf(bones, influence);
        Point(blend, reinterpret_cast<const float*>(in), reinterpret_cast<float*>(out));
        // Decided at compile time, so the loop carries no test per vertex. One offset serves
        // source and destination: the strides may differ, the channel positions may not.
        if constexpr (kChannels != kGenericSkinPositions)
            Direction(blend, reinterpret_cast<const float*>(in + layout.normalOffset),
                      reinterpret_cast<float*>(out + layout.normalOffset));
        if constexpr (kChannels == kGenericSkinPositionsNormalsTangents)
        {
            const float* tangent = reinterpret_cast<const float*>(in + layout.tangentOffset);
            float* result = reinterpret_cast<float*>(out + layout.tangentOffset);
            // Fetched before the result is stored, for the same in-place use.
            const float w = tangent[3];
            Direction(blend, tangent, result);
            result[3] = w;
        }
        in += layout.inStride;
        // Bytes between the written channels and the next vertex keep their contents.
        out += layout.outStride;
        ++influence;
    }
}

template <class Influence>
void SkinWithChannels(GenericSkinChannels channels, const Matrix4x4f* bones, const void* source,
                      const void* influences, void* destination, int count, const GenericSkinLayout& layout)
{
    // A value outside the enum matches no case and leaves the destination unwritten.
    switch (channels)
    {
    case kGenericSkinPositions:
        SkinAll<Influence, kGenericSkinPositions>(bones, source, influences, destination, count, layout);
        break;
    case kGenericSkinPositionsNormals:
        SkinAll<Influence, kGenericSkinPositionsNormals>(bones, source, influences, destination, count, layout);
        break;
    case kGenericSkinPositionsNormalsTangents:
        SkinAll<Influence, kGenericSkinPositionsNormalsTangents>(bones, source, influences, destination, count,
                                                                 layout);
        break;
    }
}
} // namespace

void SkinGeneric(int bonesPerVertex, GenericSkinChannels channels, const Matrix4x4f* bones, const void* source,
                 const void* influences, void* destination, int vertexCount, const GenericSkinLayout& layout)
{
    // The type must match the influence array, since it also sets the step from one vertex to the
    // next.
    if (bonesPerVertex == 1)
        SkinWithChannels<std::int32_t>(channels, bones, source, influences, destination, vertexCount, layout);
    else if (bonesPerVertex == 2)
        SkinWithChannels<BoneInfluence2>(channels, bones, source, influences, destination, vertexCount, layout);
    else if (bonesPerVertex == 4)
        SkinWithChannels<BoneInfluence>(channels, bones, source, influences, destination, vertexCount, layout);
}

// The palette matrices are blended first and the vertex goes through the blend
// once: transforming by every bone and blending the results costs more
// multiplies for four bones. What mattered most was keeping the per-vertex
// work inlined and its sums short, so several vertices overlap in flight.

#include "Runtime/core/math/SkinningKernels.h"

#include "Runtime/core/math/SimdMatrix.h"

#include <xmmintrin.h>

namespace
{
// Indexed by SkinChannels, so the order must follow that enum. The kernel uses the entry as the
// stride of both source and destination.
constexpr int kVertexFloats[3] = {3, 6, 10};

// One-bone overload. The type of the influence pointer picks the overload, so the kernel makes the
// same call for each bone count. The matrix is used as it stands, with no weight, and the index is
// not range-checked.
VELTO_SIMD_INLINE simd::Columns BlendedMatrix(const Matrix4x4f* palette, const std::int32_t* index)
{
    return simd::LoadColumns(palette[*index].m_Data);
}

// Scales all sixteen floats, the translation column included, so that a later sum of scaled
// matrices is a true weighted blend. The loads are unaligned, so the palette needs no 16-byte
// alignment.
VELTO_SIMD_INLINE simd::Columns Scaled(const float* m, __m128 w)
{
    return simd::Columns{_mm_mul_ps(_mm_loadu_ps(m), w), _mm_mul_ps(_mm_loadu_ps(m + 4), w),
                         _mm_mul_ps(_mm_loadu_ps(m + 8), w), _mm_mul_ps(_mm_loadu_ps(m + 12), w)};
}

VELTO_SIMD_INLINE simd::Columns Sum(const simd::Columns& a, const simd::Columns& b)
{
    return simd::Columns{_mm_add_ps(a.c0, b.c0), _mm_add_ps(a.c1, b.c1), _mm_add_ps(a.c2, b.c2),
                         _mm_add_ps(a.c3, b.c3)};
}

VELTO_SIMD_INLINE simd::Columns WeightedBone(const Matrix4x4f* palette, std::int32_t index, float weight)
{
    return Scaled(palette[index].m_Data, _mm_set1_ps(weight));
}

// Weights 0.75 and 0.25 on bones with x translations 4 and 8 blend to 3 + 2 = 5. Weights that add
// up to less than 1 shrink the whole matrix, and with it the skinned position.
VELTO_SIMD_INLINE simd::Columns BlendedMatrix(const Matrix4x4f* palette, const BoneInfluence2* influence)
{
    return Sum(WeightedBone(palette, influence->boneIndex[0], influence->weight[0]),
               WeightedBone(palette, influence->boneIndex[1], influence->weight[1]));
}

// Summed as a tree: the serial chain of adds, not the arithmetic, is what limits
// how many vertices the processor can keep in flight.
VELTO_SIMD_INLINE simd::Columns BlendedMatrix(const Matrix4x4f* palette, const BoneInfluence* influence)
{
    // Bones 0 and 1 are added independently of bones 2 and 3, which makes two levels of adds
    // instead of three. Regrouping the terms can change the last bits of the result.
    return Sum(Sum(WeightedBone(palette, influence->boneIndex[0], influence->weight[0]),
                   WeightedBone(palette, influence->boneIndex[1], influence->weight[1])),
               Sum(WeightedBone(palette, influence->boneIndex[2], influence->weight[2]),
                   WeightedBone(palette, influence->boneIndex[3], influence->weight[3])));
}

// The primary template has no definition, so asking for a bone count other than 1, 2 or 4 fails to
// compile.
template <int kBones>
struct InfluenceRecord;
template <>
struct InfluenceRecord<1> { using Type = std::int32_t; };
template <>
struct InfluenceRecord<2> { using Type = BoneInfluence2; };
template <>
struct InfluenceRecord<4> { using Type = BoneInfluence; };

// These overloads give the address of a record's first bone index whatever the record type. The
// kernel needs it to prefetch the next vertex's matrix.
const void* FirstBone(const std::int32_t* index) { return index; }
const void* FirstBone(const BoneInfluence2* influence) { return &influence->boneIndex[0]; }
const void* FirstBone(const BoneInfluence* influence) { return &influence->boneIndex[0]; }
}

// Makes one forward pass in which source, destination and influences advance together, one record
// per vertex. The destination must not be the source buffer: the wide position store runs into the
// following field, which would be overwritten before it is read.
template <int kBonesPerVertex, SkinChannels kChannels>
void SkinVerticesNEON(const Matrix4x4f* palette, const void* sourceBegin, const void* sourceEnd,
                      const void* influences, void* destination)
{
    using Influence = typename InfluenceRecord<kBonesPerVertex>::Type;
    constexpr int kFloats = kVertexFloats[kChannels];
    const float* src = static_cast<const float*>(sourceBegin);
    const float* end = static_cast<const float*>(sourceEnd);
    const Influence* influence = static_cast<const Influence*>(influences);
    float* dst = static_cast<float*>(destination);

    for (; src < end; src += kFloats, dst += kFloats, ++influence)
    {
        // True when no further vertex follows. With two position-only vertices the end is 6 floats
        // in: at offset 0 the test is 3 >= 6, at offset 3 it is 6 >= 6.
        const bool last = src + kFloats >= end;
        // A prefetch is only a hint and does not fault, so it may point past the end of the buffer
        // near the last vertices.
        _mm_prefetch(reinterpret_cast<const char*>(src) + 256, _MM_HINT_T0);
        if (!last)
        {
            // Unlike the prefetch, this is a real read of the next influence record, so it must be
            // skipped on the last vertex, where no such record exists. For the multi-bone kernels
            // only the first bone's matrix is fetched ahead.
            const std::int32_t nextBone = *static_cast<const std::int32_t*>(FirstBone(influence + 1));
            _mm_prefetch(reinterpret_cast<const char*>(palette + nextBone), _MM_HINT_T0);
        }
        if constexpr (kBonesPerVertex == 4)
            _mm_prefetch(reinterpret_cast<const char*>(influence) + 256, _MM_HINT_T0);

        simd::Columns m = BlendedMatrix(palette, influence);
        __m128 position = simd::TransformPoint(m, src);
        // Full-width stores run 4 bytes into the next field, which a later store
        // overwrites; only the last field of the last vertex must be exact.
        if constexpr (kChannels == kSkinPosition)
        {
            // Writes exactly 12 bytes; a full store here would touch 4 bytes past the end of the
            // destination.
            if (last)
                simd::Store3(dst, position);
            else
                _mm_storeu_ps(dst, position);
        }
        else
        {
            // The spill lands on the normal's x, so the normal has to be stored after the
            // position.
            _mm_storeu_ps(dst, position);
            __m128 normal = simd::TransformDirection(m, src + 3);
            if constexpr (kChannels == kSkinPositionNormal)
            {
                if (last)
                    simd::Store3(dst + 3, normal);
                else
                    _mm_storeu_ps(dst + 3, normal);
            }
            else
            {
                // No check for the last vertex is needed here, because the spill falls on the
                // tangent's x, which is written next.
                _mm_storeu_ps(dst + 3, normal);
                __m128 tangent = simd::TransformDirection(m, src + 6);
                // The tangent fills four floats, so this store ends exactly at the end of the
                // vertex. The w lane is taken from the source, not from the transformed vector.
                _mm_storeu_ps(dst + 6, simd::BlendW(tangent, _mm_loadu_ps(src + 6)));
            }
        }
    }
}

// The template body is visible only in this source file, so other code links against these
// instantiations. A new bone count or channel set needs a line here as well as an entry in the
// selection table.
template void SkinVerticesNEON<1, kSkinPosition>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<1, kSkinPositionNormal>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<1, kSkinPositionNormalTangent>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<2, kSkinPosition>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<2, kSkinPositionNormal>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<2, kSkinPositionNormalTangent>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<4, kSkinPosition>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<4, kSkinPositionNormal>(const Matrix4x4f*, const void*, const void*, const void*, void*);
template void SkinVerticesNEON<4, kSkinPositionNormalTangent>(const Matrix4x4f*, const void*, const void*, const void*, void*);

SkinVerticesFunction SelectSkinVerticesNEON(int bonesPerVertex, bool hasNormals, bool hasTangents)
{
    // Rows stand for 1, 2 and 4 bones; columns follow the values of SkinChannels.
    static const SkinVerticesFunction kTable[3][3] = {
        {SkinVerticesNEON<1, kSkinPosition>, SkinVerticesNEON<1, kSkinPositionNormal>,
         SkinVerticesNEON<1, kSkinPositionNormalTangent>},
        {SkinVerticesNEON<2, kSkinPosition>, SkinVerticesNEON<2, kSkinPositionNormal>,
         SkinVerticesNEON<2, kSkinPositionNormalTangent>},
        {SkinVerticesNEON<4, kSkinPosition>, SkinVerticesNEON<4, kSkinPositionNormal>,
         SkinVerticesNEON<4, kSkinPositionNormalTangent>},
    };
    // Four bones with normals and no tangents give row 2, column 1. Three bones give -1 and so a
    // null result, which the caller must check before calling.
    int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
    if (row < 0 || (hasTangents && !hasNormals))
        return nullptr;
    int column = hasTangents ? kSkinPositionNormalTangent : hasNormals ? kSkinPositionNormal : kSkinPosition;
    return kTable[row][column];
}

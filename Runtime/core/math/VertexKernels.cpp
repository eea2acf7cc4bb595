/*
 * Transforms vertex streams by one matrix while repacking them into a tight output layout. The
 * strided kernels pass an untransformed block of attributes through between the transformed
 * fields; a table holds one kernel per layout, and an index function maps a layout to its entry.
 * The sprite kernels expand small source vertices with a shared colour and, on request, a constant
 * normal and tangent. Each kernel writes its fields in ascending order, which the wide stores
 * depend on.
 */
#include "Runtime/core/math/VertexKernels.h"

#include "Runtime/core/math/SimdMatrix.h"

#include <cstring>
#include <xmmintrin.h>

// Stores are full 16-byte writes wherever a later write of the same vertex
// covers the 4 bytes they spill; that halves the store count against exact
// 12-byte stores. Only a vertex whose last field spills needs an exact store,
// and then only the final vertex, as the next vertex overwrites the spill.

namespace
{
// The values serve as the group number in the table index, so they must match the order of the
// table.
enum StridedGroup
{
    kGroupPosition = 0,
    kGroupPositionNormal = 1,
    kGroupPositionNormalTangent = 2,
};

// Position and normal are read from one pointer, the block and the tangent from their own, all
// with the same source stride. Output is position, normal, block, tangent with no gaps: with all
// of them and an 8-byte block that is 24 + 8 + 16 = 48 bytes. Source and destination must not
// overlap, since wide stores happen before later fields are read.
template <int kGroup, int kBlockBytes>
void TransformVerticesStrided(const void* positionBegin, const void* positionEnd, const void* blockSource,
                              const float* matrix, void* destination, std::size_t sourceStride,
                              const void* tangentSource)
{
    constexpr std::size_t kTransformedBytes = kGroup == kGroupPosition ? 12 : 24;
    // A block of at least 4 bytes or a tangent covers the spill, so only layouts ending in the
    // position or normal need the exact store.
    constexpr bool kLastFieldSpills = kGroup != kGroupPositionNormalTangent && kBlockBytes == 0;

    const unsigned char* position = static_cast<const unsigned char*>(positionBegin);
    const unsigned char* end = static_cast<const unsigned char*>(positionEnd);
    const unsigned char* block = static_cast<const unsigned char*>(blockSource);
    const unsigned char* tangent = static_cast<const unsigned char*>(tangentSource);
    unsigned char* dst = static_cast<unsigned char*>(destination);
    const simd::Columns m = simd::LoadColumns(matrix);

    while (position < end)
    {
        _mm_prefetch(reinterpret_cast<const char*>(position) + 512, _MM_HINT_T0);
        // With a stride of 32, 64 bytes left means another vertex follows, while 32 left means
        // this is the last one.
        const bool exact = kLastFieldSpills && static_cast<std::size_t>(end - position) <= sourceStride;

        __m128 p = simd::TransformPoint(m, reinterpret_cast<const float*>(position));
        if constexpr (kGroup == kGroupPosition)
        {
            if (exact)
                simd::Store3(reinterpret_cast<float*>(dst), p);
            else
                _mm_storeu_ps(reinterpret_cast<float*>(dst), p);
        }
        else
        {
            _mm_storeu_ps(reinterpret_cast<float*>(dst), p);
            __m128 n = simd::TransformDirection(m, reinterpret_cast<const float*>(position + 12));
            if (exact)
                simd::Store3(reinterpret_cast<float*>(dst + 12), n);
            else
                _mm_storeu_ps(reinterpret_cast<float*>(dst + 12), n);
        }
        // Must come after the position and normal stores, whose spill would otherwise overwrite
        // its first 4 bytes.
        if constexpr (kBlockBytes > 0)
            std::memcpy(dst + kTransformedBytes, block, kBlockBytes);
        if constexpr (kGroup == kGroupPositionNormalTangent)
        {
            const float* t = reinterpret_cast<const float*>(tangent);
            __m128 transformed = simd::TransformDirection(m, t);
            // Sixteen bytes at the very end of the vertex, so nothing spills; w is copied from the
            // source tangent.
            _mm_storeu_ps(reinterpret_cast<float*>(dst + kTransformedBytes + kBlockBytes),
                          simd::BlendW(transformed, _mm_loadu_ps(t)));
            tangent += sourceStride;
        }

        position += sourceStride;
        block += sourceStride;
        // The output advances by its own packed size, independent of the source stride.
        dst += kTransformedBytes + kBlockBytes + (kGroup == kGroupPositionNormalTangent ? 16 : 0);
    }
}

// Reads 20-byte vertices: a 12-byte position and 8 bytes copied unchanged. The same color value
// goes into every output vertex.
template <bool kNormal, bool kTangent>
void TransformSpriteVertices(const void* sourceBegin, const void* sourceEnd, const float* matrix, void* destination,
                             std::uint32_t color)
{
    constexpr std::size_t kSourceSize = 20;
    constexpr std::size_t kColorOffset = kNormal ? 24 : 12;
    // The vertex is 24 bytes plain, 36 with a normal and 52 with normal and tangent.
    constexpr std::size_t kDestinationSize = kColorOffset + 12 + (kTangent ? 16 : 0);

    const unsigned char* src = static_cast<const unsigned char*>(sourceBegin);
    const unsigned char* end = static_cast<const unsigned char*>(sourceEnd);
    unsigned char* dst = static_cast<unsigned char*>(destination);
    const simd::Columns m = simd::LoadColumns(matrix);
    // The image of (0, 0, -1) and M * (1, 0, 0, -1) are the same for every vertex.
    const __m128 normal = _mm_sub_ps(_mm_setzero_ps(), m.c2);
    const __m128 tangent = _mm_sub_ps(m.c0, m.c3);

    for (; src < end; src += kSourceSize, dst += kDestinationSize)
    {
        // Position and normal spill into the colour, which is written after them.
        _mm_storeu_ps(reinterpret_cast<float*>(dst), simd::TransformPoint(m, reinterpret_cast<const float*>(src)));
        if constexpr (kNormal)
            _mm_storeu_ps(reinterpret_cast<float*>(dst + 12), normal);
        std::memcpy(dst + kColorOffset, &color, 4);
        // An exact 8-byte copy, so without a tangent the last vertex ends within the buffer and
        // needs no special case.
        std::memcpy(dst + kColorOffset + 4, src + 12, 8);
        if constexpr (kTangent)
            _mm_storeu_ps(reinterpret_cast<float*>(dst + kColorOffset + 12), tangent);
    }
}
}

const TransformVerticesStridedFunction kTransformVerticesStridedNEON[18] = {
    TransformVerticesStrided<kGroupPosition, 0>,
    TransformVerticesStrided<kGroupPosition, 4>,
    TransformVerticesStrided<kGroupPosition, 8>,
    TransformVerticesStrided<kGroupPosition, 12>,
    TransformVerticesStrided<kGroupPosition, 16>,
    TransformVerticesStrided<kGroupPosition, 20>,
    TransformVerticesStrided<kGroupPositionNormal, 0>,
    TransformVerticesStrided<kGroupPositionNormal, 4>,
    TransformVerticesStrided<kGroupPositionNormal, 8>,
    TransformVerticesStrided<kGroupPositionNormal, 12>,
    TransformVerticesStrided<kGroupPositionNormal, 16>,
    TransformVerticesStrided<kGroupPositionNormal, 20>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 0>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 4>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 8>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 12>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 16>,
    TransformVerticesStrided<kGroupPositionNormalTangent, 20>,
};

// Gives -1 for a tangent without a normal and for block sizes other than 0, 4, 8, 12, 16 or 20;
// the caller must test for that before indexing the table.
int TransformVerticesStridedIndex(bool hasNormal, bool hasTangent, int blockBytes)
{
    if ((hasTangent && !hasNormal) || blockBytes < 0 || blockBytes > 20 || blockBytes % 4 != 0)
        return -1;
    int group = hasTangent ? kGroupPositionNormalTangent : hasNormal ? kGroupPositionNormal : kGroupPosition;
    // Each group has six block sizes. A normal without tangent and an 8-byte block give 1 * 6 + 2
    // = 8; the highest index is 2 * 6 + 5 = 17.
    return group * 6 + blockBytes / 4;
}

// Output has the colour at byte 12 and the copied 8 bytes at 16.
void TransformSpriteVerticesNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                 void* destination, std::uint32_t color)
{
    TransformSpriteVertices<false, false>(sourceBegin, sourceEnd, matrix, destination, color);
}

// The normal sits at byte 12 and moves the colour to byte 24.
void TransformSpriteVerticesNormalNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                       void* destination, std::uint32_t color)
{
    TransformSpriteVertices<true, false>(sourceBegin, sourceEnd, matrix, destination, color);
}

// The tangent follows the copied bytes, at byte 36.
void TransformSpriteVerticesNormalTangentNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                              void* destination, std::uint32_t color)
{
    TransformSpriteVertices<true, true>(sourceBegin, sourceEnd, matrix, destination, color);
}

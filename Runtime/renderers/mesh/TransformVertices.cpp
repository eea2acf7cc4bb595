/*
 * Writes vertices tightly packed into a destination buffer in the order position, normal, colour,
 * first and second texture coordinates, tangent, transforming positions and directions and copying
 * the rest. TransformVerticesStrided picks between a generic per-channel loop and a table of
 * kernels indexed by the channels present, and advances the destination by the same vertex size on
 * both paths. The caller provides a destination large enough, as no method here checks it.
 */
#include "Runtime/renderers/mesh/TransformVertices.h"

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/math/VertexKernels.h"

#include <cmath>
#include <cstring>

namespace
{
// Copies bytewise, so the destination needs no alignment, and returns the position for the next
// channel.
template <class T>
UInt8* Put(UInt8* destination, const T& value)
{
    std::memcpy(destination, &value, sizeof(T));
    return destination + sizeof(T);
}
} // namespace

UInt8* TransformVerticesStridedGeneric(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                       StrideIterator<UInt32> color, StrideIterator<Vector2f> texCoord0,
                                       StrideIterator<Vector2f> texCoord1, StrideIterator<Vector4f> tangent,
                                       UInt8* destination, const Matrix4x4f& matrix, int vertexCount)
{
    // Normals take the rotation only: a uniform scale is divided out by the first column's length.
    const Vector3f firstColumn(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0));
    const float length = Magnitude(firstColumn);
    // A uniform scale of 2 makes the column 2 long, and the factor 0.5 brings normals back to
    // their length. A near-zero column keeps the factor at 1 to avoid dividing by zero.
    const float scale = length > 0.000001f ? 1.0f / length : 1.0f;
    Matrix4x4f normalMatrix = matrix;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            normalMatrix.Get(row, column) *= scale;

    for (int v = 0; v < vertexCount; ++v)
    {
        destination = Put(destination, matrix.MultiplyPoint3(position[v]));
        if (!normal.IsNull())
            destination = Put(destination, normalMatrix.MultiplyVector3(normal[v]));
        if (!color.IsNull())
            destination = Put(destination, color[v]);
        if (!texCoord0.IsNull())
            destination = Put(destination, texCoord0[v]);
        if (!texCoord1.IsNull())
            destination = Put(destination, texCoord1[v]);
        if (!tangent.IsNull())
        {
            // Only xyz is a direction; w is passed through unchanged.
            const Vector4f& t = tangent[v];
            destination = Put(destination, normalMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
            destination = Put(destination, t.w);
        }
    }
    return destination;
}

UInt8* TransformVerticesStrided(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                StrideIterator<UInt32> color, StrideIterator<Vector2f> texCoord0,
                                StrideIterator<Vector2f> texCoord1, StrideIterator<Vector4f> tangent,
                                UInt8* destination, const Matrix4x4f& matrix, int vertexCount, bool forceGeneric)
{
    const bool hasColor = !color.IsNull();
    const bool hasUV0 = !texCoord0.IsNull();
    const bool hasUV1 = !texCoord1.IsNull();
    const bool hasNormal = !normal.IsNull();
    const bool hasTangent = !tangent.IsNull();
    // The fast routines copy one contiguous run, so a gap in it (colour and the
    // second set without the first) needs the generic path.
    if (forceGeneric || (hasColor && hasUV1 && !hasUV0) || (hasTangent && !hasNormal))
        return TransformVerticesStridedGeneric(position, normal, color, texCoord0, texCoord1, tangent, destination,
                                               matrix, vertexCount);

    // Size of the run copied unchanged, which starts at the first wanted channel: colour with the
    // first texture set is 4 + 8 = 12.
    const int blockBytes = (hasColor ? 4 : 0) + (hasUV0 ? 8 : 0) + (hasUV1 ? 8 : 0);
    const int index = TransformVerticesStridedIndex(hasNormal, hasTangent, blockBytes);
    const void* block = hasColor ? color.GetPointer() : hasUV0 ? texCoord0.GetPointer() : texCoord1.GetPointer();
    const UInt8* begin = static_cast<const UInt8*>(position.GetPointer());
    // The kernel gets this one stride for all its source pointers, so on this path the channels
    // must share the position's stride.
    const size_t stride = position.GetStride();
    kTransformVerticesStridedNEON[index](begin, begin + stride * vertexCount, block, matrix.m_Data, destination,
                                         stride, hasTangent ? tangent.GetPointer() : nullptr);
    // Must match what the generic path writes: position, normal, colour with the first set, and
    // tangent make 12 + 12 + 12 + 16 = 52 bytes.
    const int vertexBytes = 12 + (hasNormal ? 12 : 0) + blockBytes + (hasTangent ? 16 : 0);
    return destination + static_cast<size_t>(vertexBytes) * vertexCount;
}

void TransformVerticesInterleaved(UInt8* destination, const Matrix4x4f& matrix, size_t byteLength,
                                  const UInt8* source, size_t stride, bool hasNormals, bool hasTangents)
{
    // The tangent is read 24 bytes in, after 12 bytes each of position and normal, so it counts
    // only together with normals.
    const bool tangents = hasNormals && hasTangents;
    const int index = TransformVerticesStridedIndex(hasNormals, tangents, 0);
    kTransformVerticesStridedNEON[index](source, source + byteLength, nullptr, matrix.m_Data, destination, stride,
                                         tangents ? source + 24 : nullptr);
}

#pragma once
// Vertices moved into a destination buffer through a matrix, for batching:
// positions as points, normals and tangents as directions, the other wanted
// channels copied.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/renderers/mesh/VertexData.h"

/// Null source pointers are channels not wanted. The fast routines read the
/// normal right after the position and the copied channels (colour, texture
/// coordinates) as one run from the first; callers pass forceGeneric when a
/// wanted channel lies elsewhere. Returns the byte after the last vertex.
UInt8* TransformVerticesStrided(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                StrideIterator<UInt32> color, StrideIterator<Vector2f> texCoord0,
                                StrideIterator<Vector2f> texCoord1, StrideIterator<Vector4f> tangent,
                                UInt8* destination, const Matrix4x4f& matrix, int vertexCount, bool forceGeneric);

/// The generic path: any combination, any stream.
UInt8* TransformVerticesStridedGeneric(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                       StrideIterator<UInt32> color, StrideIterator<Vector2f> texCoord0,
                                       StrideIterator<Vector2f> texCoord1, StrideIterator<Vector4f> tangent,
                                       UInt8* destination, const Matrix4x4f& matrix, int vertexCount);

/// Interleaved source vertices of position, then normal, then tangent (each
/// only with its flag) at the start of every stride; byteLength bytes of them.
void TransformVerticesInterleaved(UInt8* destination, const Matrix4x4f& matrix, size_t byteLength,
                                  const UInt8* source, size_t stride, bool hasNormals, bool hasTangents);

#pragma once
// Vertex transforms for mesh and sprite batching. The NEON suffix is the name
// the callers know; the bodies are SSE2. Sources need 4-byte alignment.

#include <cstddef>
#include <cstdint>

/// One strided transform: every vertex from positionBegin while below
/// positionEnd, all sources advancing by sourceStride, into a packed destination.
/// The position is mapped as a point; normal (read right after the position)
/// and tangent x, y, z as directions; tangent w and the block bytes are copied.
/// Nothing happens when positionEnd is not past positionBegin. tangentSource is
/// read only by the tangent group.
using TransformVerticesStridedFunction = void (*)(const void* positionBegin, const void* positionEnd,
                                                  const void* blockSource, const float* matrix, void* destination,
                                                  std::size_t sourceStride, const void* tangentSource);

/// The eighteen strided members, group-major: index 0..5 position, 6..11
/// position and normal, 12..17 position, normal and tangent; within a group the
/// block copied after the transformed channels is 0, 4, 8, 12, 16 or 20 bytes.
/// The destination vertex is position[, normal], block[, tangent].
extern const TransformVerticesStridedFunction kTransformVerticesStridedNEON[18];

/// The table index for a vertex: hasNormal and hasTangent pick the group,
/// blockBytes the member. -1 when the table has no member for it: a tangent
/// without a normal, or a block that is not 0..20 bytes in steps of 4.
int TransformVerticesStridedIndex(bool hasNormal, bool hasTangent, int blockBytes);

/// Sprite vertices (position 3 floats, texture coordinate 2 floats; 20 bytes)
/// from sourceBegin to sourceEnd into a packed destination of position (mapped
/// as a point), colour (the 32-bit value as stored bytes) and texture coordinate.
void TransformSpriteVerticesNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                 void* destination, std::uint32_t color);
/// As TransformSpriteVerticesNEON with the normal -(column 2 of the matrix)
/// after the position: 36-byte vertices.
void TransformSpriteVerticesNormalNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                       void* destination, std::uint32_t color);
/// As TransformSpriteVerticesNormalNEON with the tangent M * (1, 0, 0, -1)
/// (column 0 minus column 3) after the texture coordinate: 52-byte vertices.
void TransformSpriteVerticesNormalTangentNEON(const void* sourceBegin, const void* sourceEnd, const float* matrix,
                                              void* destination, std::uint32_t color);

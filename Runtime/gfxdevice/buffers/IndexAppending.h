#pragma once
// 16-bit index lists of batched draws: appending a mesh's indices to a
// batch, joining triangle strips with degenerate triangles, and turning quads
// into triangles.

#include <cstddef>
#include <cstdint>

/// Appends count indices at dest[runningCount] and advances runningCount. For
/// triangle strips a strip after the first is joined by repeating the
/// previous last index and its own first index, and a strip of odd length is
/// closed by repeating its last index, so the next strip keeps its winding.
/// dest must have room for count + 3 more indices.
void AppendIndices(uint16_t* dest, uint32_t& runningCount, const uint16_t* source, uint32_t count, int topology);

/// Copies count indices read at byte firstIndexByte of source to dest, each
/// plus (verticesWritten - firstVertex); joins strips as AppendIndices does
/// when strip is set and vertices were written before. The indices written.
uint32_t AppendIndicesWithBaseVertex(uint16_t* dest, const void* source, uint32_t firstIndexByte, uint32_t count,
                                     uint32_t firstVertex, uint32_t verticesWritten, bool strip);

/// Quads (a, b, c, d) become the triangles (a, b, c) and (a, c, d), for as many
/// quads as fit destBytes. The quads converted.
size_t QuadsToTriangles(uint16_t* dest, size_t destBytes, const uint16_t* source, size_t quadCount);

/// The primitives an index count of the topology draws (0 for an unknown one).
uint32_t GetPrimitiveCount(uint32_t indexCount, int topology);

#pragma once
// Dynamic batching's vertex work: meshes and sprites transformed on the CPU
// into the fixed layout of a dynamic chunk (the channels of the mask in
// channel order, sizes of DynamicVBO::GetChunkChannelSize).

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"

#include <cstdint>

/// Writes vertices [firstVertex, firstVertex + count) of the mesh's data into
/// dest: positions as points and normals and tangents as directions through
/// matrix, the other channels copied; a channel of the mask the mesh lacks is
/// written as zeros. The vertices written (fewer when the data has fewer).
uint32_t TransformVerticesToChunk(const VertexBufferData& data, void* dest, const Matrix4x4f& matrix,
                                  uint32_t firstVertex, uint32_t count, uint32_t channelMask);

/// A sprite's vertices into dest (positions through matrix, the colour for
/// every vertex, the texture coordinate into both coordinate channels), and
/// its indices offset by verticesWritten into destIndices.
void TransformVerticesAndOffsetIndices(const SpriteVertex* vertices, void* dest, uint32_t channelMask,
                                       const Matrix4x4f& matrix, uint32_t vertexCount, ColorRGBA32 color,
                                       const uint16_t* indices, uint32_t indexCount, uint32_t verticesWritten,
                                       uint16_t* destIndices);

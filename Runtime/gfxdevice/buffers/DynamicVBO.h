#pragma once
// The device's one buffer for geometry that changes every frame (batches,
// sprites, GUI, particles, immediate shapes). A chunk is asked for with its
// channel mask and sizes, filled through the two pointers, released with the
// counts actually written and drawn at most once. A chunk's vertex layout is
// fixed by its channel mask (GetChunkChannelSize and friends).

#include <cstdint>

class ChannelAssigns;

/// How a chunk is drawn.
enum DynamicChunkKind
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    /// Without indices: a shared quad index list gives 6 indices per 4 vertices.
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
};

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;

    /// False when the memory asked for cannot be had; nothing is then drawn.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    /// Re-creates the API buffers after the context was replaced.
    virtual void RecreateBuffers() {}

    /// The chunk layout of a channel: bytes, format and dimension.
    static int GetChunkChannelSize(int channel);
    static int GetChunkChannelFormat(int channel);
    static int GetChunkChannelDimension(int channel);
    /// The sum of the sizes of the channels in the mask.
    static int GetChunkStride(uint32_t channelMask);
    /// Whether chunks of the kind are drawn with their own indices.
    static bool IsIndexedChunkKind(int kind);
    /// The primitive topology a chunk of the kind draws (quads as quads).
    static int GetChunkTopology(int kind);

protected:
    DynamicVBO() = default;
};

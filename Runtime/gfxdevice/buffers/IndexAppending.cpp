/*
 * Merges the 16-bit index lists of several meshes into one, so that they can share a draw.
 * Triangle strips are joined by repeated indices, whose triangles have no area, and are padded to
 * an even length to keep the winding of what follows. Quads are expanded to triangle pairs, and
 * primitives are counted from the index count.
 */
#include "Runtime/gfxdevice/buffers/IndexAppending.h"

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstring>

namespace
{
uint16_t ReadIndex(const void* source, size_t at)
{
    uint16_t index;
    // Copied as bytes, since the caller's byte offset need not be aligned.
    std::memcpy(&index, static_cast<const uint8_t*>(source) + at * sizeof(uint16_t), sizeof(index));
    return index;
}
} // namespace

// Writes up to three indices more than count for a strip, so dest needs that room.
void AppendIndices(uint16_t* dest, uint32_t& runningCount, const uint16_t* source, uint32_t count, int topology)
{
    if (count == 0)
        return;
    uint32_t at = runningCount;
    const bool strip = topology == kPrimitiveTriangleStrip;
    if (strip && at > 0)
    {
        // Strip 0, 1, 2, 3 followed by 4, 5, 6, 7 gives 0, 1, 2, 3, 3, 4, 4, 5, 6, 7.
        dest[at] = dest[at - 1];
        dest[at + 1] = source[0];
        at += 2;
    }
    std::memcpy(dest + at, source, count * sizeof(uint16_t));
    at += count;
    // An odd length would start the next strip on an odd position and flip its triangles.
    if (strip && (count & 1) != 0)
    {
        dest[at] = dest[at - 1];
        ++at;
    }
    runningCount = at;
}

uint32_t AppendIndicesWithBaseVertex(uint16_t* dest, const void* source, uint32_t firstIndexByte, uint32_t count,
                                     uint32_t firstVertex, uint32_t verticesWritten, bool strip)
{
    if (count == 0)
        return 0;
    const void* first = static_cast<const uint8_t*>(source) + firstIndexByte;
    // May be negative: with firstVertex 100 and 40 vertices written it is -60, and index 103
    // becomes 43.
    const int32_t offset = static_cast<int32_t>(verticesWritten) - static_cast<int32_t>(firstVertex);
    uint32_t at = 0;
    if (strip && verticesWritten > 0)
    {
        // Reads the index before dest, so dest must point directly behind the previous strip's
        // indices.
        dest[0] = dest[-1];
        dest[1] = static_cast<uint16_t>(ReadIndex(first, 0) + offset);
        at = 2;
    }
    for (uint32_t i = 0; i < count; ++i)
        dest[at++] = static_cast<uint16_t>(ReadIndex(first, i) + offset);
    if (strip && (count & 1) != 0)
    {
        dest[at] = dest[at - 1];
        ++at;
    }
    return at;
}

// Splits each quad along its 0-2 diagonal and returns the quads converted, which may be fewer than
// asked. The arrays must not overlap: the first quad's six outputs would overwrite the second
// quad's input.
size_t QuadsToTriangles(uint16_t* dest, size_t destBytes, const uint16_t* source, size_t quadCount)
{
    // Whole quads only: 100 bytes hold 8 of them at 12 bytes each.
    const size_t fit = destBytes / (6 * sizeof(uint16_t));
    const size_t quads = quadCount < fit ? quadCount : fit;
    for (size_t q = 0; q < quads; ++q)
    {
        const uint16_t* quad = source + q * 4;
        uint16_t* triangles = dest + q * 6;
        triangles[0] = quad[0];
        triangles[1] = quad[1];
        triangles[2] = quad[2];
        triangles[3] = quad[0];
        triangles[4] = quad[2];
        triangles[5] = quad[3];
    }
    return quads;
}

uint32_t GetPrimitiveCount(uint32_t indexCount, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    case kPrimitiveTriangleStrip: return indexCount >= 2 ? indexCount - 2 : 0;
    // Counted as triangles, two per quad: 8 indices give 4.
    case kPrimitiveQuads: return indexCount / 4 * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return indexCount >= 1 ? indexCount - 1 : 0;
    case kPrimitivePoints: return indexCount;
    default: return 0;
    }
}

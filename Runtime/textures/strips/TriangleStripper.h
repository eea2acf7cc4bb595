#pragma once
// Turns an indexed triangle list into one triangle strip: strips are grown
// from every triangle not yet placed (fewest neighbours first) along three
// start edges, the longest kept, its winding parity fixed so front faces
// stay front faces, and all strips joined with degenerate triangles.

#include "Runtime/textures/strips/GrowingBuffer.h"
#include "Runtime/textures/strips/TriangleAdjacency.h"

#include <cstdint>
#include <vector>

struct StripResult
{
    uint32_t stripCount = 0;
    const uint32_t* lengths = nullptr;
    const uint32_t* indices = nullptr;
};

class TriangleStripper
{
public:
    /// Builds the adjacency; false when it cannot be built.
    bool Init(uint32_t triangleCount, const uint32_t* indices);
    /// False without adjacency; otherwise exactly one strip, valid while the stripper lives.
    bool Compute(StripResult& result);

private:
    uint32_t ComputeBestStrip(uint32_t start, GrowingBuffer& lengths, GrowingBuffer& runs);
    uint32_t TrackStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t* strip, uint32_t* triangles,
                        std::vector<bool>& tags, int parity) const;
    void ConnectAllStrips(const StripResult& strips);

    TriangleAdjacency m_Adjacency;
    bool m_HasAdjacency = false;
    std::vector<bool> m_Tags;
    std::vector<uint32_t> m_Joined;
    std::vector<uint32_t> m_JoinedLength;
};

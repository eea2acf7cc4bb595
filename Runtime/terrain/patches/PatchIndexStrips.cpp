#include "Runtime/terrain/patches/PatchIndexStrips.h"

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/textures/strips/TriangleStrips.h"

namespace
{
constexpr int kMaskCount = 16;
constexpr int kLast = kPatchSteps;

struct Slot
{
    bool built = false;
    bool isStrip = true;
    dynamic_array<uint16_t> indices{kMemVertexData};
};

Slot* s_Slots = nullptr;

int Vertex(int r, int c)
{
    return kPatchSamples * r + c;
}

/// Appends a triangle turned to the ordinary quads' winding: (v, v + 1, v + 18)
/// runs clockwise in (r, c), so every triangle's (r, c) cross product is negative.
void AddTriangle(dynamic_array<uint32_t>& out, int r0, int c0, int r1, int c1, int r2, int c2)
{
    const int cross = (r1 - r0) * (c2 - c0) - (c1 - c0) * (r2 - r0);
    out.push_back(uint32_t(Vertex(r0, c0)));
    if (cross > 0)
    {
        out.push_back(uint32_t(Vertex(r2, c2)));
        out.push_back(uint32_t(Vertex(r1, c1)));
    }
    else
    {
        out.push_back(uint32_t(Vertex(r1, c1)));
        out.push_back(uint32_t(Vertex(r2, c2)));
    }
}

void AddQuad(dynamic_array<uint32_t>& out, int r, int c)
{
    AddTriangle(out, r, c, r, c + 1, r + 1, c + 1);
    AddTriangle(out, r, c, r + 1, c + 1, r + 1, c);
}

/// (r, c) of position p along edge direction d at depth 0 (the edge) or 1 (one row in).
void EdgePoint(int direction, int p, int depth, int& r, int& c)
{
    switch (direction)
    {
    case 0: r = depth; c = p; break;
    case 1: r = kLast - depth; c = p; break;
    case 2: r = p; c = kLast - depth; break;
    default: r = p; c = depth; break;
    }
}

/// One 2 x 2 block against one stitched edge: three triangles leave out the
/// edge's odd vertex, all meeting the block's centre one row in.
void AddStitchedPair(dynamic_array<uint32_t>& out, int direction, int p0)
{
    int ra, ca, rb, cb, rm, cm, ria, cia, rib, cib;
    EdgePoint(direction, p0, 0, ra, ca);
    EdgePoint(direction, p0 + 2, 0, rb, cb);
    EdgePoint(direction, p0 + 1, 1, rm, cm);
    EdgePoint(direction, p0, 1, ria, cia);
    EdgePoint(direction, p0 + 2, 1, rib, cib);
    AddTriangle(out, ra, ca, rb, cb, rm, cm);
    AddTriangle(out, ra, ca, ria, cia, rm, cm);
    AddTriangle(out, rb, cb, rib, cib, rm, cm);
}

/// A corner block with both edges stitched: a fan of six around its centre.
void AddCornerFan(dynamic_array<uint32_t>& out, int r0, int c0, const bool stitchedSide[4])
{
    // The block's ring, counter-clockwise in (r, c), each midpoint tagged with its side.
    struct RingPoint
    {
        int r, c, side;
    };
    const RingPoint ring[8] = {{r0, c0, -1},         {r0 + 1, c0, 3},     {r0 + 2, c0, -1},
                               {r0 + 2, c0 + 1, 1},  {r0 + 2, c0 + 2, -1}, {r0 + 1, c0 + 2, 2},
                               {r0, c0 + 2, -1},     {r0, c0 + 1, 0}};
    RingPoint kept[8];
    int count = 0;
    for (const RingPoint& point : ring)
        if (point.side < 0 || !stitchedSide[point.side])
            kept[count++] = point;
    for (int i = 0; i < count; ++i)
    {
        const RingPoint& a = kept[i];
        const RingPoint& b = kept[(i + 1) % count];
        AddTriangle(out, r0 + 1, c0 + 1, a.r, a.c, b.r, b.c);
    }
}

/// Whether quad (r, c) lies on the edge of direction d.
bool QuadOnEdge(int direction, int r, int c)
{
    switch (direction)
    {
    case 0: return r == 0;
    case 1: return r == kLast - 1;
    case 2: return c == kLast - 1;
    default: return c == 0;
    }
}

StaticInitList s_PatchIndexStripsInit(PatchIndexStrips::CreateSlots, PatchIndexStrips::DestroySlots);
} // namespace

namespace PatchIndexStrips
{
void BuildTriangleList(int edgeMask, dynamic_array<uint32_t>& triangles)
{
    triangles.clear();
    const int blocks = kPatchSteps / 2;
    for (int br = 0; br < blocks; ++br)
    {
        for (int bc = 0; bc < blocks; ++bc)
        {
            const int r0 = 2 * br;
            const int c0 = 2 * bc;
            bool stitched[4];
            stitched[0] = br == 0 && (edgeMask & 1) == 0;
            stitched[1] = br == blocks - 1 && (edgeMask & 2) == 0;
            stitched[2] = bc == blocks - 1 && (edgeMask & 4) == 0;
            stitched[3] = bc == 0 && (edgeMask & 8) == 0;
            const int count = int(stitched[0]) + int(stitched[1]) + int(stitched[2]) + int(stitched[3]);
            if (count >= 2)
            {
                AddCornerFan(triangles, r0, c0, stitched);
                continue;
            }
            int edge = -1;
            for (int d = 0; d < 4; ++d)
                if (stitched[d])
                    edge = d;
            if (edge >= 0)
                AddStitchedPair(triangles, edge, edge <= 1 ? c0 : r0);
            for (int r = r0; r < r0 + 2; ++r)
                for (int c = c0; c < c0 + 2; ++c)
                    if (edge < 0 || !QuadOnEdge(edge, r, c))
                        AddQuad(triangles, r, c);
        }
    }
}

Strip Get(int edgeMask)
{
    if (s_Slots == nullptr)
        CreateSlots();
    Slot& slot = s_Slots[edgeMask & (kMaskCount - 1)];
    if (!slot.built)
    {
        slot.built = true;
        dynamic_array<uint32_t> triangles(kMemVertexData);
        BuildTriangleList(edgeMask & (kMaskCount - 1), triangles);
        dynamic_array<uint32_t> strip(kMemVertexData);
        const dynamic_array<uint32_t>* source = &strip;
        if (!Stripify(triangles.data(), int(triangles.size()), strip))
        {
            slot.isStrip = false;
            source = &triangles;
        }
        slot.indices.resize_uninitialized(source->size());
        for (size_t i = 0; i < source->size(); ++i)
            slot.indices[i] = uint16_t((*source)[i]);
    }
    return Strip{int(slot.indices.size()), slot.indices.data(), slot.isStrip};
}

void CreateSlots()
{
    if (s_Slots == nullptr)
        s_Slots = new Slot[kMaskCount];
}

void DestroySlots()
{
    delete[] s_Slots;
    s_Slots = nullptr;
}
} // namespace PatchIndexStrips

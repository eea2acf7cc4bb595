#include "Runtime/textures/strips/TriangleStrips.h"

#include "Runtime/textures/strips/TriangleStripper.h"

namespace
{
template <class Index>
int CountTriangles(const Index* strip, int count)
{
    int triangles = 0;
    for (int i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        triangles += (a != b && b != c && a != c) ? 1 : 0;
    }
    return triangles;
}

template <class Index, class Out>
void Destripify(const Index* strip, int count, Out* triangles)
{
    for (int i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        const bool even = (i & 1) == 0;
        *triangles++ = static_cast<Out>(even ? a : b);
        *triangles++ = static_cast<Out>(even ? b : a);
        *triangles++ = static_cast<Out>(c);
    }
}

template <class Index>
void Append(const Index* strip, int count, dynamic_array<uint32_t>& triangles)
{
    const size_t before = triangles.size();
    triangles.resize_initialized(before + static_cast<size_t>(CountTriangles(strip, count)) * 3);
    Destripify(strip, count, triangles.data() + before);
}
} // namespace

int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    return CountTriangles(strip, count);
}

int CountTrianglesInStrip32(const uint32_t* strip, int count)
{
    return CountTriangles(strip, count);
}

void DestripifyIndices(const uint16_t* strip, int count, uint16_t* triangles)
{
    Destripify(strip, count, triangles);
}

void DestripifyIndices16To32(const uint16_t* strip, int count, uint32_t* triangles)
{
    Destripify(strip, count, triangles);
}

void DestripifyIndices32(const uint32_t* strip, int count, uint32_t* triangles)
{
    Destripify(strip, count, triangles);
}

void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

void AppendStripAsTriangles32(const uint32_t* strip, int count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

bool Stripify(const uint32_t* triangles, int count, dynamic_array<uint32_t>& strip)
{
    strip.clear();
    if (count <= 0)
        return false;
    TriangleStripper stripper;
    StripResult result;
    if (!stripper.Init(static_cast<uint32_t>(count / 3), triangles) || !stripper.Compute(result) ||
        result.stripCount != 1)
        return false;
    strip.assign(result.indices, result.indices + result.lengths[0]);
    return true;
}

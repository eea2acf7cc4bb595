#pragma once
// The 16 shared index strips of a 17 x 17 patch, one per edge mask: bit i
// set keeps edge i (0 left -x, 1 right +x, 2 top +z, 3 bottom -z) at full
// resolution, bit i clear stitches it to a neighbour one level coarser by
// leaving out its odd vertices. Vertex 17 * r + c sits at row r (along x),
// column c (along z). Built on first use, shared by every terrain and camera.

#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>

namespace PatchIndexStrips
{
struct Strip
{
    int count = 0;
    const uint16_t* indices = nullptr;
    /// A triangle strip; a list the stripifier could not join draws as a triangle list.
    bool isStrip = true;
};

/// The strip of mask & 15; built once, valid until DestroySlots.
Strip Get(int edgeMask);
/// The mask's triangle list (32-bit, three indices a triangle) before stripping.
void BuildTriangleList(int edgeMask, dynamic_array<uint32_t>& triangles);
/// The table's slots; registered as a static initializer pair.
void CreateSlots();
void DestroySlots();
} // namespace PatchIndexStrips

#pragma once
// Merging of vertices with equal positions, before physics builds collision
// data from a mesh.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// Keeps the first vertex of each position, in input order, and rewrites the
/// indices onto the kept ones; remap gets the new index of every input vertex.
/// False, with positions and indices untouched, when nothing merged or when
/// there are 65536 vertices or more (16-bit indices cannot name them), or an
/// index names no vertex.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<UInt16>& indices, dynamic_array<UInt16>& remap);

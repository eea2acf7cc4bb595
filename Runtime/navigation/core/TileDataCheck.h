#pragma once
#include <cstddef>

#include "Runtime/navigation/core/NavStatus.h"

/// Checks one tile's bytes before anything reads past its header: the
/// header's counts against the size, and every index a reader follows
/// (vertices, neighbours, detail triangles, bounds nodes, off-mesh links),
/// and the links' layout: link k's polygon is the off-mesh base + k, its
/// ends the tile's vertices V - 2L + 2k and the next, which no ground
/// polygon uses.
/// Wrong magic and version come first, as the format's readers answer them;
/// anything else malformed is an invalid parameter. maxPolygons is how many
/// polygon indices a reference can hold.
NavStatus CheckTileData(const unsigned char* data, size_t size, uint32_t maxPolygons);

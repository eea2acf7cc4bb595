#pragma once
// Triangle strips as triangle lists.

#include "Runtime/core/utilities/BaseTypes.h"

#include <vector>

/// Appends the strip's triangles without the degenerate ones (two equal
/// corners), odd triangles with their winding turned back.
void AppendStripTriangles(const UInt16* strip, UInt32 count, std::vector<int>& out);

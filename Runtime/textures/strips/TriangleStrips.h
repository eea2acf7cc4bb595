#pragma once
// Conversions between triangle strips and triangle lists of vertex indices.
// A strip of n indices holds the triangles (i, i+1, i+2) for i = 0..n-3,
// every odd one with its first two indices swapped; triangles that repeat
// an index are degenerate and skipped.

#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>

int CountTrianglesInStrip(const uint16_t* strip, int count);
int CountTrianglesInStrip32(const uint32_t* strip, int count);
/// The output holds 3 x CountTrianglesInStrip indices.
void DestripifyIndices(const uint16_t* strip, int count, uint16_t* triangles);
void DestripifyIndices16To32(const uint16_t* strip, int count, uint32_t* triangles);
void DestripifyIndices32(const uint32_t* strip, int count, uint32_t* triangles);
/// Appends the strip's triangle list after the array's contents.
void AppendStripAsTriangles(const uint16_t* strip, int count, dynamic_array<uint32_t>& triangles);
void AppendStripAsTriangles32(const uint32_t* strip, int count, dynamic_array<uint32_t>& triangles);
/// The triangle list as one strip; false (the array empty) when it cannot be stripped.
bool Stripify(const uint32_t* triangles, int count, dynamic_array<uint32_t>& strip);

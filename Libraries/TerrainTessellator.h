#pragma once
// The terrain kit's fill tessellation: one flat entry over the engine's GLU
// tessellator, called by name from the kit's triangulator script.

#include <cstdint>

enum TerrainTessellatorStatus : int32_t
{
    /// The tessellator refused the contours.
    kTerrainTessellatorFailed = -1,
    /// The output does not fit the given capacities; call again with more room.
    kTerrainTessellatorOutputTooSmall = -2,
    /// A count or a pointer is bad.
    kTerrainTessellatorBadArguments = -3,
};

extern "C"
{
/// Tessellates contourCount closed contours, read one after another from
/// xy (x, y pairs; contourSizes[i] points each), with the odd winding rule
/// into triangles. Writes the output vertices as x, y pairs into outXY
/// (room for outCapacity vertices) and three vertex indices per triangle
/// into outTriangles (room for triangleCapacity triangles). Returns the
/// triangle count, or a negative TerrainTessellatorStatus.
int32_t VeltoTessellateContours(const float* xy, const int32_t* contourSizes, int32_t contourCount, float* outXY,
                                int32_t outCapacity, int32_t* outTriangles, int32_t triangleCapacity);
}

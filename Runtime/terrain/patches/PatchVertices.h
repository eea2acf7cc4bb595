#pragma once
// The 17 x 17 vertices of one patch at its level: terrain-local positions,
// texture coordinates over the whole terrain and Sobel normals that read
// across into the neighbouring terrains, so that borders shade alike on
// both sides. Vertex 17 * r + c sits at row r (along x), column c (along z).

#include "Runtime/core/math/Vector3f.h"

class Heightmap;
class PatchQuadTree;

constexpr int kPatchVertexCount = 17 * 17;

/// Destinations of FillPatchVertices; each stride in bytes.
struct PatchVertexDestination
{
    void* positions = nullptr;
    int positionStride = 12;
    void* normals = nullptr;
    int normalStride = 12;
    void* texCoords = nullptr;
    int texCoordStride = 8;
};

namespace PatchVertices
{
/// World height of sample (x, z) of the tree's heightmap, read from a
/// neighbour terrain's tree when the sample lies past a border that has
/// one; clamped to the grid otherwise.
float GetHeightWithNeighbors(const PatchQuadTree& tree, int x, int z);
/// The heightmap's Sobel normal with every height read across the borders.
Vector3f ComputeNormalWithNeighbors(const PatchQuadTree& tree, int x, int z);
/// Writes the 289 vertices of patch (x, z) at level.
void FillPatchVertices(const PatchQuadTree& tree, int x, int z, int level, const PatchVertexDestination& out);
} // namespace PatchVertices

/*
 * Builds the vertex data of one terrain patch from its heightmap and from the trees linked at its
 * borders. FillPatchVertices walks the patch's grid and writes a position, normal and texture
 * coordinate per vertex. Positions read the patch's own heightmap, while normals go through
 * ComputeNormalWithNeighbors, which fetches its heights by GetHeightWithNeighbors. Nothing is kept
 * between calls, and the destination buffers must hold the whole patch at their strides.
 */
#include "Runtime/terrain/patches/PatchVertices.h"

#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/heightmap/SobelNormal.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"

namespace
{
template <class T>
T& At(void* base, int stride, int index)
{
    return *reinterpret_cast<T*>(static_cast<char*>(base) + size_t(stride) * size_t(index));
}
} // namespace

namespace PatchVertices
{
float GetHeightWithNeighbors(const PatchQuadTree& tree, int x, int z)
{
    const PatchQuadTree* current = &tree;
    if (x < 0 && current->GetNeighbor(kPatchLeft) != nullptr)
    {
        // The move comes first because the shift needs the neighbour's own width. Border samples
        // are shared, so with 513 samples x = -1 becomes 511, the one before shared sample 512.
        current = current->GetNeighbor(kPatchLeft);
        x += current->GetHeightmap().GetWidth() - 1;
    }
    if (x >= current->GetHeightmap().GetWidth() && current->GetNeighbor(kPatchRight) != nullptr)
    {
        // Here the shift uses the width of the terrain being left, so it precedes the move: with
        // 513 samples, x = 513 becomes 1.
        x += 1 - current->GetHeightmap().GetWidth();
        current = current->GetNeighbor(kPatchRight);
    }
    // Z continues from whichever tree x led to, so a corner sample reaches the diagonal terrain.
    if (z < 0 && current->GetNeighbor(kPatchBottom) != nullptr)
    {
        current = current->GetNeighbor(kPatchBottom);
        z += current->GetHeightmap().GetHeightSamples() - 1;
    }
    if (z >= current->GetHeightmap().GetHeightSamples() && current->GetNeighbor(kPatchTop) != nullptr)
    {
        z += 1 - current->GetHeightmap().GetHeightSamples();
        current = current->GetNeighbor(kPatchTop);
    }
    return current->GetHeightmap().GetHeight(x, z);
}

Vector3f ComputeNormalWithNeighbors(const PatchQuadTree& tree, int x, int z)
{
    const Vector3f& scale = tree.GetHeightmap().GetScale();
    // The offsets are not scaled by the patch's level, so a vertex keeps the same normal at every
    // level.
    return SobelNormal([&](int dx, int dz) { return GetHeightWithNeighbors(tree, x + dx, z + dz); }, scale.x,
                       scale.z);
}

void FillPatchVertices(const PatchQuadTree& tree, int x, int z, int level, const PatchVertexDestination& out)
{
    const Heightmap& heightmap = tree.GetHeightmap();
    const Vector3f& scale = heightmap.GetScale();
    const int step = 1 << level;
    const float width = float(heightmap.GetWidth() - 1);
    const float height = float(heightmap.GetHeightSamples() - 1);
    // The patch's first coordinate and each step apart, so neighbouring
    // patches compute their shared border's coordinates alike.
    const float u0 = float(kPatchSteps * x * step) / width;
    const float v0 = float(kPatchSteps * z * step) / height;
    for (int r = 0; r < kPatchSamples; ++r)
    {
        for (int c = 0; c < kPatchSamples; ++c)
        {
            const int index = kPatchSamples * r + c;
            const int sx = (kPatchSteps * x + r) * step;
            const int sz = (kPatchSteps * z + c) * step;
            At<Vector3f>(out.positions, out.positionStride, index) =
                Vector3f(float(sx) * scale.x, heightmap.GetHeight(sx, sz), float(sz) * scale.z);
            At<Vector3f>(out.normals, out.normalStride, index) = ComputeNormalWithNeighbors(tree, sx, sz);
            float* uv = &At<float>(out.texCoords, out.texCoordStride, index);
            uv[0] = u0 + float(r * step) / width;
            uv[1] = v0 + float(c * step) / height;
        }
    }
}
} // namespace PatchVertices

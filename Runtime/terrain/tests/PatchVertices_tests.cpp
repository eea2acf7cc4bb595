// Every patch vertex of the seam pair, at every level, against the
// generator's numbers: positions from the stored samples, texture
// coordinates over each terrain, and normals from numpy's Sobel filter over
// the two terrains joined into one grid (clamped at the outer borders), so
// the shared row shades alike from both sides.

#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/terrain/patches/PatchVertices.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace
{
// The layout one vertex is written in. The padding keeps the normal from following the position
// directly, so a writer that assumed packed data would fill the wrong fields.
struct PatchVertex
{
    Vector3f position;
    float padding;
    Vector3f normal;
    float u, v;
};
} // namespace

TEST(PatchVertices, SeamPairVerticesMatchTheSamplesAndTheJoinedGridsNormals)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/seam-normals.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json joined = nlohmann::json::parse(file);
    const int joinedHeight = joined["height"];
    // A flat array with x as the outer index, z as the inner one and three numbers for each
    // sample.
    const std::vector<double> normals = joined["normals"];

    const terraintest::OracleScene scenes[2] = {terraintest::LoadOracleScene("seam-left"),
                                                terraintest::LoadOracleScene("seam-right")};
    terraintest::TerrainDataHolder data[2];
    for (int t = 0; t < 2; ++t)
        terraintest::FillFromScene(*data[t], scenes[t], false);
    PatchQuadTree left(data[0]->GetHeightmap(), Vector3f(0.0f, 0.0f, 0.0f));
    PatchQuadTree right(data[1]->GetHeightmap(), Vector3f(64.0f, 0.0f, 0.0f));
    // The links are what lets a border normal use heights from the other terrain. Without them
    // each side would clamp at the seam and differ from the joined grid.
    left.SetNeighbors(nullptr, &right, nullptr, nullptr);
    right.SetNeighbors(nullptr, nullptr, nullptr, &left);

    // Interleaved with a gap, as a device layout may be: the strides must be honoured.
    std::vector<PatchVertex> vertices(kPatchVertexCount);
    PatchVertexDestination out;
    // Each pointer names its field in the first vertex, and the stride, in bytes, leads to the
    // same field in the next. The buffer is filled again for each node.
    out.positions = &vertices[0].position;
    out.normals = &vertices[0].normal;
    out.texCoords = &vertices[0].u;
    out.positionStride = out.normalStride = out.texCoordStride = int(sizeof(PatchVertex));

    const PatchQuadTree* trees[2] = {&left, &right};
    int wrong = 0;
    for (int t = 0; t < 2; ++t)
    {
        const terraintest::OracleScene& scene = scenes[t];
        // Goes over all nodes, drawn or not, so no level selection is needed first.
        for (const PatchNode& node : trees[t]->GetNodes())
        {
            PatchVertices::FillPatchVertices(*trees[t], node.x, node.z, node.level, out);
            const int step = 1 << node.level;
            for (int r = 0; r < kPatchSamples; ++r)
            {
                for (int c = 0; c < kPatchSamples; ++c)
                {
                    const PatchVertex& vertex = vertices[size_t(kPatchSamples * r + c)];
                    // Patch coordinates count patches of the node's level, and a step there skips
                    // 2^level samples: at level 1, patch x 1 begins at sample 2 * kPatchSteps.
                    const int sx = (kPatchSteps * node.x + r) * step;
                    const int sz = (kPatchSteps * node.z + c) * step;
                    // A stored value of 32766 stands for the full height scale.y, so 16383 is half
                    // of it.
                    const double y = scene.values[size_t(sx * scene.height + sz)] * scene.scale.y / 32766.0;
                    // The right terrain starts at row 64 of the joined grid, so the left's sample
                    // 64 and the right's sample 0 read the same normal. With a height of 65, that
                    // row's first number is at 64 * 65 * 3 = 12480.
                    const size_t g = (size_t(t * 64 + sx) * size_t(joinedHeight) + size_t(sz)) * 3;
                    // x and z must match exactly and hold no terrain position, though the right
                    // tree stands at x 64: vertices are local to their terrain. Heights, texture
                    // coordinates and normals get a small tolerance for rounding.
                    const bool ok = vertex.position.x == float(sx) * scene.scale.x &&
                                    vertex.position.z == float(sz) * scene.scale.z &&
                                    std::fabs(vertex.position.y - y) <= 1e-5 * scene.scale.y &&
                                    std::fabs(vertex.u - sx / 64.0) <= 1e-6 && std::fabs(vertex.v - sz / 64.0) <= 1e-6 &&
                                    std::fabs(vertex.normal.x - normals[g]) <= 1e-4 &&
                                    std::fabs(vertex.normal.y - normals[g + 1]) <= 1e-4 &&
                                    std::fabs(vertex.normal.z - normals[g + 2]) <= 1e-4;
                    // Counts each wrong vertex but prints only the first five, so one broken
                    // formula does not flood the log.
                    if (!ok && wrong++ < 5)
                        ADD_FAILURE() << "tree " << t << " patch (" << node.x << ", " << node.z << ") level "
                                      << node.level << " vertex (" << r << ", " << c << "): position ("
                                      << vertex.position.x << ", " << vertex.position.y << ", " << vertex.position.z
                                      << ") uv (" << vertex.u << ", " << vertex.v << ") normal (" << vertex.normal.x
                                      << ", " << vertex.normal.y << ", " << vertex.normal.z << ") expected height "
                                      << y << " normal (" << normals[g] << ", " << normals[g + 1] << ", "
                                      << normals[g + 2] << ")";
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // The shared row's normals are one: the same sample seen from each side.
    for (int z = 0; z < 65; ++z)
    {
        // Compares the two sides directly, without the file: x 64 on the left and x 0 on the right
        // are the same point.
        const Vector3f a = PatchVertices::ComputeNormalWithNeighbors(left, 64, z);
        const Vector3f b = PatchVertices::ComputeNormalWithNeighbors(right, 0, z);
        EXPECT_NEAR(a.x, b.x, 1e-6) << z;
        EXPECT_NEAR(a.y, b.y, 1e-6) << z;
        EXPECT_NEAR(a.z, b.z, 1e-6) << z;
    }
}

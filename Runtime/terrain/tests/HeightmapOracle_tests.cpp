// The heightmap against the generator's numpy answers over the same
// samples: patch errors and height ranges (computed at once and deferred),
// interpolated heights, normals and slopes at seeded points, and the
// manager's height query over the asset.

#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using terraintest::OracleScene;
using terraintest::FillFromScene;
using terraintest::TerrainDataHolder;

// The asserts return from this helper alone, so a size mismatch ends the comparison before the
// loops index past a list, while the calling test runs on. Every mismatch raises the one counter
// that both loops share, and only the first few are printed.
void ExpectPatchesMatch(const Heightmap& heightmap, const OracleScene& scene)
{
    // A patch error is a world height, so its tolerance grows with scale.y, the height of a full
    // sample: at 600 it would be 0.006.
    const double tolerance = 1e-5 * scene.scale.y;
    ASSERT_EQ(heightmap.GetPatchErrors().size(), scene.errors.size());
    ASSERT_EQ(heightmap.GetPatchHeightRanges().size(), scene.ranges.size());
    int wrong = 0;
    for (size_t i = 0; i < scene.errors.size(); ++i)
    {
        if (std::fabs(heightmap.GetPatchErrors()[i] - scene.errors[i]) > tolerance && wrong++ < 5)
            ADD_FAILURE() << "patch " << i << " error " << heightmap.GetPatchErrors()[i] << " expected "
                          << scene.errors[i];
    }
    for (size_t i = 0; i < scene.ranges.size(); ++i)
    {
        // Ranges are fractions of the full height, so their tolerance is not scaled. The counter
        // carries on from the errors: after ten wrong errors no range is printed, yet each wrong
        // one still counts.
        if (std::fabs(heightmap.GetPatchHeightRanges()[i] - scene.ranges[i]) > 1e-5 && wrong++ < 10)
            ADD_FAILURE() << "range value " << i << " " << heightmap.GetPatchHeightRanges()[i] << " expected "
                          << scene.ranges[i];
    }
    EXPECT_EQ(wrong, 0);
}
} // namespace

TEST(HeightmapOracle, SamplesAndPatchErrorsMatchThePythonComputation)
{
    const OracleScene scene = terraintest::LoadOracleScene("hills");
    ASSERT_EQ(scene.width, 257);
    // Both ways of filling must end at the same errors and ranges.
    for (const bool defer : {false, true})
    {
        SCOPED_TRACE(defer ? "deferred" : "at once");
        TerrainDataHolder data;
        FillFromScene(*data, scene, defer);
        const Heightmap& heightmap = data->GetHeightmap();
        EXPECT_EQ(heightmap.GetLevels(), scene.levels);
        ASSERT_EQ(heightmap.GetRawHeights().size(), scene.values.size());
        for (size_t i = 0; i < scene.values.size(); ++i)
            ASSERT_EQ(heightmap.GetRawHeights()[i], scene.values[i]) << "sample " << i;
        // A deferred fill marks each patch with an infinite error. The marks have to be worked off
        // before ExpectPatchesMatch, which would otherwise find every error infinitely far from
        // the expected one.
        if (defer)
        {
            for (size_t i = 0; i < heightmap.GetPatchErrors().size(); ++i)
                ASSERT_TRUE(std::isinf(heightmap.GetPatchErrors()[i])) << "patch " << i;
            std::vector<int> computed;
            // The local reference is const, so the recomputation goes through the holder. It is
            // the same object, and the reference sees the finished errors.
            data->GetHeightmap().RecomputeDeferredErrors(computed);
            ASSERT_EQ(computed.size(), PatchCountForLevels(scene.levels));
            // The fill touched the whole grid, so the list must name every patch once, in rising
            // index order.
            for (size_t i = 0; i < computed.size(); ++i)
                EXPECT_EQ(computed[i], int(i));
        }
        ExpectPatchesMatch(heightmap, scene);
    }
}

TEST(HeightmapOracle, HeightsNormalsAndSlopesAtSeededPointsMatchPython)
{
    const OracleScene scene = terraintest::LoadOracleScene("hills");
    ASSERT_EQ(scene.queries.size(), 1000u);
    TerrainDataHolder data;
    FillFromScene(*data, scene, false);
    const Heightmap& heightmap = data->GetHeightmap();
    int wrong = 0;
    for (const terraintest::OracleQuery& q : scene.queries)
    {
        const float height = heightmap.GetInterpolatedHeight(q.nx, q.nz);
        const Vector3f normal = heightmap.GetInterpolatedNormal(q.nx, q.nz);
        const float steepness = heightmap.GetSteepness(q.nx, q.nz);
        // Written as "within tolerance" rather than "outside it" so that a NaN counts as wrong:
        // every comparison with NaN is false, which makes ok false.
        const bool ok = std::fabs(height - q.height) <= 1e-5 && std::fabs(normal.x - q.normal[0]) <= 1e-4 &&
                        std::fabs(normal.y - q.normal[1]) <= 1e-4 && std::fabs(normal.z - q.normal[2]) <= 1e-4 &&
                        std::fabs(steepness - q.steepness) <= 1e-2;
        if (!ok && wrong++ < 5)
            ADD_FAILURE() << "at (" << q.nx << ", " << q.nz << "): height " << height << " expected " << q.height
                          << ", normal (" << normal.x << ", " << normal.y << ", " << normal.z << ") expected ("
                          << q.normal[0] << ", " << q.normal[1] << ", " << q.normal[2] << "), slope " << steepness
                          << " expected " << q.steepness;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(HeightmapOracle, TheManagersHeightQueryAnswersOverTheTerrainOnly)
{
    const OracleScene scene = terraintest::LoadOracleScene("hills");
    TerrainDataHolder data;
    FillFromScene(*data, scene, false);
    ITerrainManager* manager = GetITerrainManager();
    ASSERT_NE(manager, nullptr);
    const Vector3f position(-20.0f, 3.0f, 7.0f);
    const Vector3f size = data->GetHeightmap().GetSize();
    const terraintest::OracleQuery& q = scene.queries.front();

    float height = 0.0f;
    // The query's normalized coordinates become a world point through the terrain's size and
    // position. The 1000 in y must not influence the answer, which is the ground height raised by
    // position.y.
    const Vector3f inside(position.x + q.nx * size.x, 1000.0f, position.z + q.nz * size.z);
    ASSERT_TRUE(manager->SampleHeight(data.data, position, inside, height));
    EXPECT_NEAR(height, position.y + q.height, 1e-4);

    // Both edges of the terrain belong to it. Each refused point leaves the terrain on one axis
    // only and stays a unit inside on the other, so each of the four bounds is tested by itself.
    const struct
    {
        const char* name;
        Vector3f point;
        bool answers;
    } cases[] = {
        {"far corner, nx = nz = 1", position + Vector3f(size.x, 0.0f, size.z), true},
        {"near corner", position, true},
        {"just past x", position + Vector3f(size.x * 1.0001f, 0.0f, 1.0f), false},
        {"just past z", position + Vector3f(1.0f, 0.0f, size.z * 1.0001f), false},
        {"just before x", position + Vector3f(-0.001f, 0.0f, 1.0f), false},
        {"just before z", position + Vector3f(1.0f, 0.0f, -0.001f), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->SampleHeight(data.data, position, c.point, height), c.answers) << c.name;

    // Asked again because the loop's last queries were refused, and height must now hold the far
    // corner's answer.
    EXPECT_TRUE(manager->SampleHeight(data.data, position, position + Vector3f(size.x, 0.0f, size.z), height));
    // Samples are stored with z running fastest inside x, so the last value is the corner where
    // both are largest. Dividing by 32766 and multiplying by scale.y turns it into a world height.
    EXPECT_NEAR(height, position.y + float(scene.values.back()) * scene.scale.y / 32766.0f, 1e-4);
    EXPECT_FALSE(manager->SampleHeight(nullptr, position, inside, height));
    // An object of another type must be refused just as null is. The test made this object and has
    // to destroy it itself.
    GameObject& notTerrain = terraintest::MakeListeningObject();
    EXPECT_FALSE(manager->SampleHeight(&notTerrain, position, inside, height));
    terraintest::DestroyListeningObject(notTerrain);
}

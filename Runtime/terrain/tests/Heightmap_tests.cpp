// The heightmap's own rules: resolutions and their cap, how normalized
// heights become samples, rectangles that leave the grid, clamped reads,
// deferred errors, a fresh one, and the height field it hands the physics
// module.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
using terraintest::TerrainDataHolder;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The values differ from cell to cell, and neighbours lie about 16 samples apart, so a value in
// the wrong place shows. None is stored as 0: the first, 1/2000, becomes sample 16. The largest
// ramp here, 35 by 35, ends at 0.6125, so nothing is clamped.
std::vector<float> Ramp(int countX, int countZ)
{
    std::vector<float> in(size_t(countX) * size_t(countZ));
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(i + 1) / 2000.0f;
    return in;
}

// Stored samples run along z first: on a 33 grid, (31, 30) is at 31 * 33 + 30 = 1053. Rectangles
// passed to SetHeights and GetHeights run along x first, so the two orders must not be mixed.
// Nothing is clamped here, and x and z must lie on the grid.
int Sample(const Heightmap& heightmap, int x, int z)
{
    return heightmap.GetRawHeights()[size_t(x) * size_t(heightmap.GetHeightSamples()) + size_t(z)];
}

/// A 33 x 33 ramp over 64 x 10 x 32 metres, read back through the heights'
/// world scale.
Heightmap& RampOf64By32(TerrainDataHolder& data)
{
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(0);
    // Unequal sides make a cell 2 by 1 metres.
    heightmap.SetSize(Vector3f(64.0f, 10.0f, 32.0f));
    const std::vector<float> in = Ramp(33, 33);
    heightmap.SetHeights(0, 0, 33, 33, in.data(), false);
    return heightmap;
}

float WorldHeightOfSample(Heightmap& heightmap, int x, int z)
{
    // The 10 is the height that RampOf64By32 sets, so this holds for that heightmap only.
    return float(Sample(heightmap, x, z)) * 10.0f / 32766.0f;
}
} // namespace

TEST(Heightmap, ResolutionsRoundUpToPatchSizesAndStopAt4097)
{
    // Below the cap, each row fits the request divided by 32 without remainder, raised to a power
    // of two, times 32, plus one. So 50 gives 1 and a size of 33, while 100 gives 3, then 4, and a
    // size of 129. The size is also 16 * 2^levels + 1: 5 levels make 513.
    const struct
    {
        int requested, size, levels;
        bool warns;
    } cases[] = {
        {-7, 33, 1, false}, {0, 33, 1, false},     {50, 33, 1, false},    {64, 65, 2, false},
        {100, 129, 3, false}, {129, 129, 3, false}, {257, 257, 4, false},  {300, 513, 5, false},
        {513, 513, 5, false}, {1025, 1025, 6, false}, {4097, 4097, 8, false}, {5000, 4097, 8, true},
        {std::numeric_limits<int>::max(), 4097, 8, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.requested);
        // Requests above the cap are checked through SetResolution alone, together with their
        // warning.
        if (!c.warns)
        {
            EXPECT_EQ(Heightmap::GetAdjustedSize(c.requested), c.size);
        }
        // A new capture for each case, opened before the resolution is set, keeps one case's
        // warning from counting for the next.
        testsupport::LogCapture log;
        TerrainDataHolder data;
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(c.requested);
        EXPECT_EQ(heightmap.GetWidth(), c.size);
        EXPECT_EQ(heightmap.GetHeightSamples(), c.size);
        EXPECT_EQ(heightmap.GetLevels(), c.levels);
        EXPECT_EQ(heightmap.GetRawHeights().size(), size_t(c.size) * size_t(c.size));
        EXPECT_EQ(heightmap.GetPatchErrors().size(), PatchCountForLevels(c.levels));
        // Each patch holds two values, its lowest height and then its highest.
        EXPECT_EQ(heightmap.GetPatchHeightRanges().size(), 2 * PatchCountForLevels(c.levels));
        EXPECT_EQ(log.Contains("above the largest"), c.warns);
    }
}

TEST(Heightmap, AFreshHeightmapIsTheSmallestFlatGridAndKeepsTheSizeItIsGiven)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    EXPECT_EQ(heightmap.GetWidth(), 33);
    EXPECT_EQ(heightmap.GetRawHeights().size(), 33u * 33u);
    EXPECT_EQ(heightmap.GetPatchErrors().size(), heightmap.GetPatchCount());
    heightmap.SetSize(Vector3f(10.0f, 5.0f, 20.0f));
    EXPECT_EQ(heightmap.GetSize(), Vector3f(10.0f, 5.0f, 20.0f)) << "not the width minus one times the size";
}

TEST(Heightmap, NormalizedHeightsBecomeSamplesClampedAndRounded)
{
    // The rule is in * 32766 + 0.5, cut to a whole number and held within 0 to 32766. 0.5 gives
    // 16383.5 and is stored as 16383; 0.6 / 32766 gives 1.1 and is stored as 1; 0.4 / 32766 gives
    // 0.9 and is stored as 0. NaN counts as 0.
    const struct
    {
        float in;
        int stored;
    } cases[] = {
        {1.0f, 32766}, {1.5f, 32766}, {-0.2f, 0}, {0.5f, 16383}, {kNaN, 0},
        {-std::numeric_limits<float>::infinity(), 0}, {std::numeric_limits<float>::infinity(), 32766},
        {1.0f / 32766.0f, 1}, {0.4f / 32766.0f, 0}, {0.6f / 32766.0f, 1},
    };
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(0);
    for (const auto& c : cases)
    {
        heightmap.SetHeights(3, 4, 1, 1, &c.in, false);
        EXPECT_EQ(Sample(heightmap, 3, 4), c.stored) << c.in;
    }
    // Full height must survive the round trip exactly, which needs writing and reading to use the
    // same 32766.
    const float top = 1.0f;
    heightmap.SetHeights(3, 4, 1, 1, &top, false);
    float back = 0.0f;
    heightmap.GetHeights(3, 4, 1, 1, &back);
    EXPECT_EQ(back, 1.0f);
}

TEST(Heightmap, RectanglesPastTheGridWriteOnlyTheirCellsOnIt)
{
    const struct
    {
        const char* name;
        int x0, z0, countX, countZ;
    } cases[] = {
        {"past the far z edge", 10, 30, 2, 5},
        {"past the far x edge", 31, 3, 4, 2},
        {"past both far edges", 30, 30, 6, 6},
        {"before the near edges", -2, -3, 4, 5},
        {"wholly outside", 40, 40, 3, 3},
        {"covering everything", -1, -1, 35, 35},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a new flat grid, so a sample the rectangle does not reach must
        // still be 0.
        TerrainDataHolder data;
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(0);
        const std::vector<float> in = Ramp(c.countX, c.countZ);
        heightmap.SetHeights(c.x0, c.z0, c.countX, c.countZ, in.data(), false);
        for (int x = 0; x < 33; ++x)
        {
            for (int z = 0; z < 33; ++z)
            {
                // Cells off the grid are skipped, but they keep their place in the input. For the
                // rectangle at (-2, -3), 4 wide, sample (0, 0) takes cell (2, 3), which is in[3 *
                // 4 + 2] = 15 / 2000, stored as 246.
                const int i = x - c.x0, k = z - c.z0;
                const bool inside = i >= 0 && i < c.countX && k >= 0 && k < c.countZ;
                const int expected = inside ? int(in[size_t(k) * size_t(c.countX) + size_t(i)] * 32766.0f + 0.5f) : 0;
                ASSERT_EQ(Sample(heightmap, x, z), expected) << "sample (" << x << ", " << z << ")";
            }
        }
    }
}

// Rectangles wider than the conversions' tiles, with special values spread
// through the written one: every sample against the storing rule worked out
// here, every patch's height range against the lowest and highest of its own
// samples, and a read rectangle against the samples one by one.
TEST(Heightmap, WideRectanglesWriteAndReadEverySampleAndPatchRangeAsEachSampleAlone)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(129);
    heightmap.SetSize(Vector3f(128.0f, 1.0f, 128.0f));
    // The rectangle covers x 5 to 114 and z 3 to 122, which leaves an unwritten border on all four
    // sides that must stay 0.
    const int x0 = 5, z0 = 3, countX = 110, countZ = 120;
    const float specials[] = {kNaN, -1.0f, 2.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0f, 0.0f};
    std::vector<float> in(size_t(countX) * size_t(countZ));
    // Every 37th value is a special one, cycling through the seven. As 110 is one less than 3 *
    // 37, they move one column along with each row and so meet many positions within a tile. The
    // others are scattered fractions below 1.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = i % 37 == 0 ? specials[(i / 37) % 7] : float((i * 7919) % 10007) / 10007.0f;
    heightmap.SetHeights(x0, z0, countX, countZ, in.data(), false);
    for (int x = 0; x < 129; ++x)
    {
        for (int z = 0; z < 129; ++z)
        {
            const int i = x - x0, k = z - z0;
            int expected = 0;
            if (i >= 0 && i < countX && k >= 0 && k < countZ)
            {
                // The NaN and range tests have to come before the cast, because converting NaN or
                // a value that does not fit an int is undefined. An infinite input reaches one end
                // or the other through the same comparisons.
                const float t = in[size_t(k) * size_t(countX) + size_t(i)] * 32766.0f + 0.5f;
                expected = std::isnan(t) || t < 0.0f ? 0 : t >= 32766.0f ? 32766 : int(t);
            }
            ASSERT_EQ(Sample(heightmap, x, z), expected) << "sample (" << x << ", " << z << ")";
        }
    }
    const int readX = 7, readZ = 20, readCountX = 100, readCountZ = 70;
    // The -1 can't come from a sample, so an output cell that was never written fails the
    // comparison.
    std::vector<float> out(size_t(readCountX) * size_t(readCountZ), -1.0f);
    heightmap.GetHeights(readX, readZ, readCountX, readCountZ, out.data());
    for (int k = 0; k < readCountZ; ++k)
        for (int i = 0; i < readCountX; ++i)
            ASSERT_FLOAT_EQ(out[size_t(k) * size_t(readCountX) + size_t(i)],
                            float(Sample(heightmap, readX + i, readZ + k)) / 32766.0f)
                << "read (" << i << ", " << k << ")";
    const std::vector<float> ranges(heightmap.GetPatchHeightRanges().begin(), heightmap.GetPatchHeightRanges().end());
    for (int level = 0; level <= heightmap.GetLevels(); ++level)
    {
        const int side = PatchesPerSide(heightmap.GetLevels(), level), step = 1 << level;
        for (int px = 0; px < side; ++px)
        {
            for (int pz = 0; pz < side; ++pz)
            {
                // Both start outside the stored range of 0 to 32766, so the first sample replaces
                // them.
                int lowest = 32767, highest = -1;
                // The bound is inclusive: a patch has 16 steps and 17 samples a side, and
                // neighbouring patches share their border samples.
                for (int a = 0; a <= 16; ++a)
                {
                    for (int b = 0; b <= 16; ++b)
                    {
                        // A coarse patch looks only at its own samples, step apart. At level 3
                        // that is every eighth one, so a peak between them is not part of its
                        // range even though a finer patch includes it.
                        const int value = Sample(heightmap, (16 * px + a) * step, (16 * pz + b) * step);
                        lowest = std::min(lowest, value);
                        highest = std::max(highest, value);
                    }
                }
                const size_t index = 2 * size_t(heightmap.GetPatchIndex(px, pz, level));
                EXPECT_FLOAT_EQ(ranges[index], float(lowest) / 32766.0f) << px << ", " << pz << " level " << level;
                EXPECT_FLOAT_EQ(ranges[index + 1], float(highest) / 32766.0f) << px << ", " << pz << " level " << level;
            }
        }
    }
}

TEST(Heightmap, SampleReadsClampToTheGrid)
{
    TerrainDataHolder data;
    Heightmap& heightmap = RampOf64By32(data);
    const auto world = [&](int x, int z) { return WorldHeightOfSample(heightmap, x, z); };

    // Each axis is clamped by itself: x -5 becomes 0 and z 1000 becomes 32.
    EXPECT_EQ(heightmap.GetHeight(-5, 1000), world(0, 32));
    EXPECT_EQ(heightmap.GetHeight(1000, -1), world(32, 0));
    // Halfway is 0.5 * 32 = 16, exactly on a sample, so nothing is blended and the two reads can
    // be compared for equality.
    EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), heightmap.GetHeight(16, 16));
    EXPECT_EQ(heightmap.GetInterpolatedHeight(-3.0f, 2.0f), heightmap.GetHeight(0, 32));
    EXPECT_EQ(heightmap.GetSize(), Vector3f(64.0f, 10.0f, 32.0f));

    // Rectangle reads past the samples read the last one.
    float out[4] = {};
    // Unlike GetHeight, a rectangle read does not clamp each axis. out[1] asks for (33, 31) and
    // gets the grid's last sample, (32, 32), not its neighbour (32, 31).
    heightmap.GetHeights(32, 31, 2, 2, out);
    const float last = float(Sample(heightmap, 32, 32)) / 32766.0f;
    EXPECT_FLOAT_EQ(out[0], float(Sample(heightmap, 32, 31)) / 32766.0f);
    EXPECT_FLOAT_EQ(out[1], last);
    EXPECT_FLOAT_EQ(out[3], last);
    // A column before the grid gives the last sample too, not the near edge.
    heightmap.GetHeights(-40, 0, 1, 1, out);
    EXPECT_FLOAT_EQ(out[0], last);
}

// A script may ask anywhere: far off the grid or at infinity a reading is
// the nearest edge's, as just past it; at NaN it is the first edge's.
TEST(Heightmap, ReadingsFarOffTheGridOrAtNaNReadTheEdge)
{
    TerrainDataHolder data;
    Heightmap& heightmap = RampOf64By32(data);
    const auto world = [&](int x, int z) { return WorldHeightOfSample(heightmap, x, z); };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // edge is the sample row whose height must come back, and readsAs an ordinary coordinate that
    // must give the same normal and slope. 3e9 is already too large for a 32-bit int, so these
    // values must be limited before they become an index.
    const struct
    {
        float off;
        int edge;
        float readsAs;
    } cases[] = {{-inf, 0, -1.5f}, {-1e30f, 0, -1.5f}, {-3e9f, 0, -1.5f}, {nan, 0, 0.0f},
                 {3e9f, 32, 1.5f},  {1e30f, 32, 1.5f},  {inf, 32, 1.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.off);
        // Halfway along the other side lies on a sample row: no blend there.
        EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(c.off, 0.5f), world(c.edge, 16));
        EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(0.5f, c.off), world(16, c.edge));
        // The comparison is with a point just past the edge rather than on it, since a slope taken
        // from neighbouring heights can differ between the two.
        EXPECT_EQ(heightmap.GetInterpolatedNormal(c.off, 0.5f), heightmap.GetInterpolatedNormal(c.readsAs, 0.5f));
        EXPECT_EQ(heightmap.GetSteepness(0.5f, c.off), heightmap.GetSteepness(0.5f, c.readsAs));
        EXPECT_TRUE(std::isfinite(heightmap.GetSteepness(c.off, c.off)));
    }
}

TEST(Heightmap, PlanesHaveNoErrorAndFlatGroundNoSlope)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(65);
    // These checks have to precede SetHeights: they rely on the samples still being zero.
    EXPECT_EQ(heightmap.GetSteepness(0.3f, 0.7f), 0.0f);
    EXPECT_EQ(heightmap.GetInterpolatedNormal(0.3f, 0.7f), Vector3f(0.0f, 1.0f, 0.0f));
    // A plane in exact sample steps: every coarse level reproduces it (to
    // the rounding of single-precision interpolation).
    std::vector<float> in(65 * 65);
    // Each value is a whole number of samples, at most 64 * 100 + 64 * 200 = 19200, so storing it
    // loses nothing and the plane stays a plane.
    for (int x = 0; x < 65; ++x)
        for (int z = 0; z < 65; ++z)
            in[size_t(z) * 65 + size_t(x)] = float(x * 100 + z * 200) / 32766.0f;
    heightmap.SetHeights(0, 0, 65, 65, in.data(), false);
    for (float error : heightmap.GetPatchErrors())
        EXPECT_LE(error, 1e-6f);
    // The root patch's range is its lowest and highest corner.
    const int root = heightmap.GetPatchIndex(0, 0, heightmap.GetLevels());
    EXPECT_FLOAT_EQ(heightmap.GetPatchHeightRanges()[2 * root], 0.0f);
    EXPECT_FLOAT_EQ(heightmap.GetPatchHeightRanges()[2 * root + 1], 19200.0f / 32766.0f);
    // No size was set, so the bound is expected as the bare fraction, with a height scale of 1.
    const AABB bounds = heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());
    EXPECT_FLOAT_EQ(bounds.GetMax().y, 19200.0f / 32766.0f);
}

TEST(Heightmap, DeferredErrorsWaitUntilRecomputedOnce)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(129);
    heightmap.SetSize(Vector3f(128.0f, 50.0f, 128.0f));
    const std::vector<float> bump = Ramp(5, 3);
    heightmap.SetHeights(40, 70, 5, 3, bump.data(), false);
    // The errors of an immediate write are kept as the reference. Writing the same bump again with
    // deferral leaves the samples as they are, so any difference comes from the deferral alone.
    const std::vector<float> settled(heightmap.GetPatchErrors().begin(), heightmap.GetPatchErrors().end());

    heightmap.SetHeights(40, 70, 5, 3, bump.data(), true);
    std::vector<int> marked;
    for (size_t i = 0; i < heightmap.GetPatchErrors().size(); ++i)
        if (std::isinf(heightmap.GetPatchErrors()[i]))
            marked.push_back(int(i));
    // The patch holding the bump on every level, and none far from it.
    for (int level = 0; level <= heightmap.GetLevels(); ++level)
    {
        // A patch at this level spans this many samples a side. Sample (41, 71) lies in patch (2,
        // 4) at level 0, where a side is 16, and in patch (0, 0) at level 3, where it is 128.
        const int steps = kPatchSteps << level;
        EXPECT_TRUE(std::isinf(heightmap.GetPatchError(41 / steps, 71 / steps, level))) << level;
    }
    EXPECT_FALSE(std::isinf(heightmap.GetPatchError(0, 0, 0)));
    EXPECT_FALSE(std::isinf(heightmap.GetPatchError(7, 7, 0)));

    std::vector<int> computed;
    heightmap.RecomputeDeferredErrors(computed);
    // The list must name exactly the patches that were marked, in rising index order.
    EXPECT_EQ(computed, marked);
    for (size_t i = 0; i < settled.size(); ++i)
        EXPECT_EQ(heightmap.GetPatchErrors()[i], settled[i]) << i;
    // The vector still holds the first call's indices, so the call has to empty it even when
    // nothing is waiting.
    heightmap.RecomputeDeferredErrors(computed);
    EXPECT_TRUE(computed.empty());
}

TEST(Heightmap, ThePhysicsHeightFieldFollowsEveryChange)
{
    // Declared outside the inner block so that it outlives the terrain data and can still count
    // the release at the end.
    terraintest::HeightFieldPhysics physics;
    {
        TerrainDataHolder data;
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(0);
        EXPECT_EQ(physics.created, 0) << "no field before it is asked for";
        ASSERT_EQ(heightmap.GetHeightField(), physics.Handle());
        EXPECT_EQ(physics.created, 1);
        EXPECT_EQ(physics.lastRows, 33);
        EXPECT_EQ(physics.lastColumns, 33);
        for (std::uint32_t word : physics.lastSamples)
            ASSERT_EQ(word, 0x800000u) << "height 0, material 0, the tessellation flag";

        // A rectangle past the far corner replaces only the samples on the grid.
        const float in[9] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
        // The field exists and is up to date, so this write reaches it at once. Of the 3 by 3
        // cells, x 31 and 32 and z 30 to 32 are on the grid, which gives 2 rows of 3 columns.
        heightmap.SetHeights(31, 30, 3, 3, in, false);
        ASSERT_EQ(physics.replaces.size(), 1u);
        const auto& replace = physics.replaces[0];
        EXPECT_EQ(replace.firstRow, 31);
        EXPECT_EQ(replace.firstColumn, 30);
        EXPECT_EQ(replace.rows, 2);
        EXPECT_EQ(replace.columns, 3);
        // The stride is in bytes: 3 columns of 4-byte words.
        EXPECT_EQ(replace.rowStride, 12);
        // Row x, column z: in[k * 3 + i] for sample (31 + i, 30 + k).
        const std::vector<std::uint32_t> expected = {
            0x800000u | 3277u, 0x800000u | 13106u, 0x800000u | 22936u,
            0x800000u | 6553u, 0x800000u | 16383u, 0x800000u | 26213u,
        };
        EXPECT_EQ(replace.samples, expected);

        // No collider stands on the field: a new size, a new scale and new
        // heights wait, and the field takes them all at the next request.
        heightmap.SetResolution(65);
        heightmap.SetSize(Vector3f(10.0f, 10.0f, 10.0f));
        // The field already waits for a full reload, so this write must not be sent as a
        // replacement, and the count stays at 1.
        heightmap.SetHeights(64, 63, 1, 2, in, false);
        EXPECT_EQ(physics.reloaded, 0);
        EXPECT_EQ(physics.replaces.size(), 1u);
        // The request brings the existing field up to date in place: the handle stays the same and
        // nothing new is created.
        ASSERT_EQ(heightmap.GetHeightField(), physics.Handle());
        EXPECT_EQ(physics.created, 1);
        EXPECT_EQ(physics.reloaded, 1);
        EXPECT_EQ(physics.lastRows, 65);
        ASSERT_EQ(physics.lastSamples.size(), 65u * 65u);
        // Row 64, column 63 of a 65-wide field. The two inputs, 0.1 and 0.2, run along z and so
        // land side by side in one row.
        EXPECT_EQ(physics.lastSamples[64 * 65 + 63], 0x800000u | 3277u);
        EXPECT_EQ(physics.lastSamples[64 * 65 + 64], 0x800000u | 6553u);
        EXPECT_EQ(physics.lastSamples[0], 0x800000u);
        ASSERT_EQ(heightmap.GetHeightField(), physics.Handle());
        EXPECT_EQ(physics.reloaded, 1) << "a field up to date is not reloaded";
        EXPECT_EQ(physics.released, 0);
    }
    EXPECT_EQ(physics.released, 1) << "the asset's end releases its field";
}

TEST(Heightmap, WithoutAPhysicsModuleThereIsNoHeightField)
{
    // The rest means something only without a physics module, so the test stops here if one is
    // still registered.
    ASSERT_EQ(GetIPhysics(), nullptr);
    TerrainDataHolder data;
    data->GetHeightmap().SetResolution(0);
    EXPECT_EQ(data->GetHeightmap().GetHeightField(), nullptr);
    const float in = 0.5f;
    // Writing must work without a field to update: 0.5 is stored as 16383 and can be read back.
    data->GetHeightmap().SetHeights(0, 0, 1, 1, &in, false);
    EXPECT_EQ(data->GetHeightmap().GetHeight(0, 0), 16383.0f / 32766.0f);
}

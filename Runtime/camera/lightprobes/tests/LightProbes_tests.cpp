/*
 * Feeds hand-built byte streams and in-memory cells to LightProbes and checks the reading, the
 * validation, the walk from cell to cell and the blended sets of 27 floats. OracleStream packs the
 * tables of the included case list through ProbesStream, and ReadProbes turns such bytes into an
 * owned object that the tests then query. The cell index passed to a lookup is both input and
 * output: it names the start and comes back as the cell where the walk ended. Reports are observed
 * through LogCapture, which has to exist before the read or call that logs.
 */
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/camera/lightprobes/tests/LightProbeOracleCases.inc"

using serializetest::AppendFloat;
using serializetest::AppendInt;
using serializetest::Bytes;
using serializetest::ReadWith;
using testsupport::LogCapture;

namespace
{
// Objects made by ProduceObject go back through DestroyObjectAndFree instead of a plain delete.
// Holding them in a unique_ptr also frees them when a failing ASSERT leaves the test early.
struct ProbesDeleter
{
    void operator()(Object* object) const { DestroyObjectAndFree(object); }
};
using ProbesPtr = std::unique_ptr<LightProbes, ProbesDeleter>;

// The count covers the characters only, and zero bytes then fill up to a multiple of four. The
// fill is measured on the whole buffer, which works because the name is written first: "Bipyramid"
// takes 4 + 9 = 13 bytes and is padded to 16.
void PutName(Bytes& bytes, const std::string& name)
{
    AppendInt(bytes, static_cast<int>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

/// A cell as the file holds it: four corners, four neighbours, the matrix row by row.
struct StreamCell
{
    // Corners are probe indices, except that an outer cell has a negative kind such as -1 in the
    // fourth place. The first three corners of an outer cell index the hull rays as well.
    int indices[4];
    int neighbors[4];
    float rows[3][4];
};

/// The asset's stream, laid out by hand from the file format: the name, then
/// the positions, coefficient sets, cells and hull rays, each an int count
/// followed by the elements.
Bytes ProbesStream(const std::string& name, const std::vector<Vector3f>& positions,
                   const std::vector<std::vector<float>>& coefficients, const std::vector<StreamCell>& cells,
                   const std::vector<Vector3f>& rays)
{
    Bytes bytes;
    PutName(bytes, name);
    AppendInt(bytes, static_cast<int>(positions.size()));
    for (const Vector3f& p : positions)
    {
        AppendFloat(bytes, p.x);
        AppendFloat(bytes, p.y);
        AppendFloat(bytes, p.z);
    }
    // Each count is taken from its own list, so a test can write lists that disagree, such as two
    // coefficient sets for four probes.
    AppendInt(bytes, static_cast<int>(coefficients.size()));
    for (const std::vector<float>& set : coefficients)
    {
        // No length is written per set, so a set must hold exactly 27 floats; any other size would
        // shift everything behind it.
        for (float value : set)
            AppendFloat(bytes, value);
    }
    AppendInt(bytes, static_cast<int>(cells.size()));
    for (const StreamCell& cell : cells)
    {
        for (int i = 0; i < 4; ++i)
            AppendInt(bytes, cell.indices[i]);
        for (int i = 0; i < 4; ++i)
            AppendInt(bytes, cell.neighbors[i]);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                AppendFloat(bytes, cell.rows[row][column]);
    }
    AppendInt(bytes, static_cast<int>(rays.size()));
    for (const Vector3f& r : rays)
    {
        AppendFloat(bytes, r.x);
        AppendFloat(bytes, r.y);
        AppendFloat(bytes, r.z);
    }
    return bytes;
}

// Fills a fresh object straight from the bytes, so checks made while reading log their reports
// inside this call. The optional end receives the byte offset at which reading stopped.
ProbesPtr ReadProbes(const Bytes& bytes, size_t* end = nullptr)
{
    ProbesPtr probes(ProduceObject<LightProbes>());
    const size_t at = ReadWith(bytes, [&](BinaryReadTransfer& transfer) { probes->Transfer(transfer); });
    if (end != nullptr)
        *end = at;
    return probes;
}

Bytes OracleStream()
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> rays;
    std::vector<std::vector<float>> coefficients;
    // Probes, hull rays and coefficient sets run in parallel here: entry i of each belongs to
    // probe i.
    for (int i = 0; i < kOracleProbeCount; ++i)
    {
        positions.emplace_back(kOracleProbePositions[i][0], kOracleProbePositions[i][1], kOracleProbePositions[i][2]);
        rays.emplace_back(kOracleHullRays[i][0], kOracleHullRays[i][1], kOracleHullRays[i][2]);
        coefficients.emplace_back(kOracleCoefficients[i], kOracleCoefficients[i] + 27);
    }
    std::vector<StreamCell> cells;
    for (const OracleCell& oracle : kOracleCells)
    {
        StreamCell cell;
        // The bytes are copied as they lie, so OracleCell must begin with the same eight ints and
        // twelve floats in the same order. Reordering one of the two structs would scramble the
        // stream without a compile error.
        std::memcpy(&cell, &oracle, sizeof(cell));
        cells.push_back(cell);
    }
    return ProbesStream("Bipyramid", positions, coefficients, cells, rays);
}

// A minimum of zero asks whether the point lies within the cell, and a slightly negative one
// forgives rounding. A NaN weight gives false, because comparisons with NaN are false.
bool AllAtLeast(const float weights[4], float minimum)
{
    return weights[0] >= minimum && weights[1] >= minimum && weights[2] >= minimum && weights[3] >= minimum;
}
} // namespace

TEST(LightProbes, TheStreamIsReadFieldByFieldWithEachMatrixRowByRow)
{
    size_t end = 0;
    const Bytes bytes = OracleStream();
    ProbesPtr probes = ReadProbes(bytes, &end);
    // Stopping exactly at the last byte shows that no list was read with a wrong element size or
    // count.
    EXPECT_EQ(end, bytes.size());
    EXPECT_STREQ(probes->GetName(), "Bipyramid");
    ASSERT_EQ(probes->GetProbeCount(), kOracleProbeCount);
    ASSERT_EQ(probes->GetCellCount(), kOracleCellCount);
    EXPECT_EQ(probes->GetHullRays().size(), static_cast<size_t>(kOracleProbeCount));
    EXPECT_FLOAT_EQ(probes->GetPositions()[1].z, 0.2f);
    // The last float of the last of the five sets, where a wrong stride between sets would show.
    EXPECT_FLOAT_EQ(probes->GetCoefficients()[4].sh[26], kOracleCoefficients[4][26]);
    const Tetrahedron& cell = probes->GetTetrahedra()[2];
    EXPECT_EQ(cell.indices[3], -1);
    EXPECT_EQ(cell.neighbors[0], kOracleCells[2].neighbors[0]);
    // e12 is the file's seventh float of the matrix and sits at 1 + 3 * 2 in memory.
    EXPECT_FLOAT_EQ(cell.matrix.m_Data[7], kOracleCells[2].rows[1][2]);
    EXPECT_FLOAT_EQ(cell.matrix.Get(2, 3), kOracleCells[2].rows[2][3]);
}

// Every position of the outside oracle's list, the walk started from every
// cell and from hints past the cells: the light found is the oracle's.
TEST(LightProbes, InterpolationMatchesTheOutsideOracleFromEveryStartingCell)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    ASSERT_EQ(probes->GetCellCount(), kOracleCellCount);
    std::vector<int> starts;
    for (int cell = 0; cell < kOracleCellCount; ++cell)
        starts.push_back(cell);
    // One hint below the valid cells and one above them: both must be replaced by a usable start
    // rather than used as an index.
    starts.push_back(-1);
    starts.push_back(1000);
    for (int q = 0; q < kOracleQueryCount; ++q)
    {
        const OracleQuery& query = kOracleQueries[q];
        const Vector3f position(query.position[0], query.position[1], query.position[2]);
        // Zero distance is meant, not a tolerance: a query merely close to a probe still has its
        // inner or outer cell compared below.
        bool atProbe = false;
        for (const Vector3f& probe : probes->GetPositions())
            atProbe = atProbe || SqrMagnitude(probe - position) == 0.0f;
        for (int start : starts)
        {
            SCOPED_TRACE("query " + std::to_string(q) + " from cell " + std::to_string(start));
            float sh[27];
            float weights[4];
            float t = -99.0f;
            int hint = start;
            probes->GetInterpolatedLightProbe(position, nullptr, sh, hint, weights, t);
            ASSERT_GE(hint, 0);
            ASSERT_LT(hint, kOracleCellCount);
            // A point on a face shared by two cells can get a weight rounded just below zero,
            // hence the small negative limit.
            EXPECT_TRUE(AllAtLeast(weights, -1e-5f));
            // A probe on the hull lies in inner and outer cells alike.
            const Tetrahedron& cell = probes->GetTetrahedra()[static_cast<size_t>(hint)];
            if (!atProbe)
            {
                EXPECT_EQ(cell.IsOuter(), query.outside);
            }
            if (query.outside)
            {
                // The tolerance is absolute up to t = 1 and grows with t above that: for t = 50 it
                // is 0.005.
                EXPECT_NEAR(t, query.t, 1e-4f * std::max(1.0f, query.t));
            }
            for (int k = 0; k < 27; ++k)
                EXPECT_NEAR(sh[k], query.sh[k], 2e-5f) << "coefficient " << k;
        }
    }
}

TEST(LightProbes, AHintPastTheCellsWithoutARendererStartsAtCellZero)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    const Vector3f position(kOracleQueries[7].position[0], kOracleQueries[7].position[1], kOracleQueries[7].position[2]);
    float weights[4];
    float t = 0.0f;
    int fromZero = 0;
    int stepsFromZero = 0;
    probes->FindTetrahedron(position, fromZero, weights, t, stepsFromZero);
    int fromFar = 1000;
    int stepsFromFar = 0;
    probes->FindTetrahedron(position, fromFar, weights, t, stepsFromFar);
    // Ending in the same cell would be true of many starts. The equal step counts are what point
    // to the same start as well.
    EXPECT_EQ(fromFar, fromZero);
    EXPECT_EQ(stepsFromFar, stepsFromZero);
    // With no step taken the query would lie in cell 0 itself, and the comparison above would say
    // little about the walk.
    EXPECT_GT(stepsFromZero, 0);
}

TEST(LightProbes, TheRenderersHintIsWhereTheWalkStartsAndWhatItFoundIsKept)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    const Vector3f position(kOracleQueries[12].position[0], kOracleQueries[12].position[1],
                            kOracleQueries[12].position[2]);
    float sh[27];
    float weights[4];
    float t = 0.0f;
    int rendererHint = 0;
    // -1 names no cell, so the start has to come from the renderer's hint.
    int hint = -1;
    probes->GetInterpolatedLightProbe(position, &rendererHint, sh, hint, weights, t);
    EXPECT_EQ(rendererHint, hint);
    EXPECT_TRUE(probes->GetTetrahedra()[static_cast<size_t>(hint)].IsOuter());

    // A renderer that stays put is found in its cell at once.
    int again = rendererHint;
    // Starts at a value that no walk reports, so the 0 expected below must have been written by
    // the call.
    int steps = -1;
    probes->FindTetrahedron(position, again, weights, t, steps);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(again, rendererHint);

    // A valid hint of the caller wins over the renderer's.
    int otherRenderer = 5;
    int ownHint = rendererHint;
    probes->GetInterpolatedLightProbe(position, &otherRenderer, sh, ownHint, weights, t);
    EXPECT_EQ(ownHint, rendererHint);
    // The renderer's hint is brought up to date even when the walk did not start from it.
    EXPECT_EQ(otherRenderer, rendererHint);
}

TEST(LightProbes, APointAtTheFourthCornerOfAnInnerCellTakesThatProbeAlone)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    const Tetrahedron& cell = probes->GetTetrahedra()[0];
    float weights[4];
    float t = 42.0f;
    LightProbes::GetBarycentricCoordinates(probes->GetPositions(), probes->GetHullRays(),
                                           probes->GetPositions()[static_cast<size_t>(cell.indices[3])], cell,
                                           weights, t);
    EXPECT_NEAR(weights[0], 0.0f, 1e-6f);
    EXPECT_NEAR(weights[1], 0.0f, 1e-6f);
    EXPECT_NEAR(weights[2], 0.0f, 1e-6f);
    EXPECT_NEAR(weights[3], 1.0f, 1e-6f);
    // The ray parameter belongs to outer cells only, so for an inner cell the caller's value stays
    // as it was.
    EXPECT_EQ(t, 42.0f);
}

TEST(LightProbes, APointInsideTheHullAgainstAnOuterCellCrossesIntoItsInnerNeighbour)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    const Vector3f inside(kOracleQueries[0].position[0], kOracleQueries[0].position[1], kOracleQueries[0].position[2]);
    const Tetrahedron& outer = probes->GetTetrahedra()[2];
    ASSERT_TRUE(outer.IsOuter());
    float weights[4];
    float t = 0.0f;
    LightProbes::GetBarycentricCoordinates(probes->GetPositions(), probes->GetHullRays(), inside, outer, weights, t);
    // A point on the inner side of the hull triangle gets the fixed weights (0, 0, 0, -1) instead
    // of real ones, so exact comparison is right. The -1 in the last place sends the walk through
    // neighbour 3, which for an outer cell is the inner cell behind the triangle.
    EXPECT_EQ(weights[0], 0.0f);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_EQ(weights[2], 0.0f);
    EXPECT_EQ(weights[3], -1.0f);
    EXPECT_LT(t, 0.0f);

    int cell = 2;
    int steps = 0;
    probes->FindTetrahedron(inside, cell, weights, t, steps);
    // One step is enough because the query lies in that very neighbour; the weights checked last
    // are already those of the inner cell.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(cell, outer.neighbors[3]);
    EXPECT_TRUE(AllAtLeast(weights, 0.0f));
}

// One outer cell on the triangle (0,0,0), (0,1,0), (1,0,0) with every hull ray
// straight up, so the pushed-out triangle keeps its shape and the weights are
// those of (x, y) in it whatever t is. The matrix holds only constants: the
// polynomial in t is the same wherever the point is.
TEST(LightProbes, OuterCellsSolveTheirPolynomialForTheRayParameter)
{
    // The three numbers go into the last matrix column. Kind -1 solves t^3 + a t^2 + b t + c = 0,
    // while kind -2 has a as the factor of t^2, b of t and c as the constant.
    struct Case
    {
        const char* what;
        int kind;
        float a, b, c;
        float expectedT;
    };
    // With a = 0, b = 2 and c = -3 the equation shrinks to 2t - 3 = 0, so t = 1.5. When a and b
    // are both about zero, or the discriminant is negative as in 0 - 4 * 1 * 4 = -16, the result
    // is 0. The cubic with roots 1, 2 and 3 must give the largest, and the triple root comes from
    // (t - 2)^3.
    const Case cases[] = {
        {"quadratic without t^2 or t terms", -2, 0.0f, 0.0f, 5.0f, 0.0f},
        {"quadratic with tiny t^2 and t terms", -2, 1e-6f, 1e-6f, 7.0f, 0.0f},
        {"linear", -2, 0.0f, 2.0f, -3.0f, 1.5f},
        {"quadratic", -3, 1.0f, 0.0f, -4.0f, 2.0f},
        {"quadratic without real roots", -2, 1.0f, 0.0f, 4.0f, 0.0f},
        {"cubic with one real root", -1, 0.0f, 0.0f, -1.0f, 1.0f},
        {"cubic with one real and two complex roots", -1, 0.0f, 1.0f, -2.0f, 1.0f},
        {"cubic with roots 1, 2, 3", -1, -6.0f, 11.0f, -6.0f, 3.0f},
        {"cubic with a triple root", -1, -6.0f, 12.0f, -8.0f, 2.0f},
    };
    dynamic_array<Vector3f> positions;
    positions.push_back(Vector3f(0, 0, 0));
    positions.push_back(Vector3f(0, 1, 0));
    positions.push_back(Vector3f(1, 0, 0));
    dynamic_array<Vector3f> rays(3, Vector3f(0, 0, 1), kMemDynamicArray);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Tetrahedron cell;
        cell.indices[0] = 0;
        cell.indices[1] = 1;
        cell.indices[2] = 2;
        cell.indices[3] = c.kind;
        cell.matrix.Get(0, 3) = c.a;
        cell.matrix.Get(1, 3) = c.b;
        cell.matrix.Get(2, 3) = c.c;
        struct Point
        {
            Vector3f p;
            float w0, w1, w2;
        };
        // Corner 1 lies on the y axis and corner 2 on the x axis, so w1 = y, w2 = x and w0 = 1 - x
        // - y. The second point gives 1 - 2 - 0.5 = -1.5, which shows that weights outside the
        // triangle are not clamped. Both points lie on the side the rays point to.
        const Point points[] = {{Vector3f(0.25f, 0.25f, 0.5f), 0.5f, 0.25f, 0.25f},
                                {Vector3f(2.0f, 0.5f, 3.0f), -1.5f, 0.5f, 2.0f}};
        for (const Point& point : points)
        {
            float weights[4];
            // None of the cases expects -1, so a parameter left unwritten would be noticed.
            float t = -1.0f;
            LightProbes::GetBarycentricCoordinates(positions, rays, point.p, cell, weights, t);
            EXPECT_NEAR(t, c.expectedT, 1e-5f);
            EXPECT_NEAR(weights[0], point.w0, 1e-6f);
            EXPECT_NEAR(weights[1], point.w1, 1e-6f);
            EXPECT_NEAR(weights[2], point.w2, 1e-6f);
            // An outer cell blends three probes only. Its fourth corner holds the kind, which must
            // not be used as a probe index, so the weight is exactly zero.
            EXPECT_EQ(weights[3], 0.0f);
        }
    }
}

TEST(LightProbes, ProbesWithoutCellsLightNothing)
{
    LogCapture log;
    ProbesPtr probes(ProduceObject<LightProbes>());
    EXPECT_EQ(probes->GetCellCount(), 0);
    float sh[27];
    // The outputs start out nonzero, so the zeros found below must have been written by the
    // lookup.
    std::fill(sh, sh + 27, 3.0f);
    float weights[4] = {1, 1, 1, 1};
    float t = 0.0f;
    int hint = 4;
    int rendererHint = 2;
    probes->GetInterpolatedLightProbe(Vector3f(1, 2, 3), &rendererHint, sh, hint, weights, t);
    // Finding no cell turns the caller's hint into -1 but leaves the renderer's hint as it was.
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(rendererHint, 2);
    for (float value : sh)
        EXPECT_EQ(value, 0.0f);
    for (float weight : weights)
        EXPECT_EQ(weight, 0.0f);
    // An asset without cells is a normal state and not worth a report.
    EXPECT_EQ(log.Count(), 0u);
}

TEST(LightProbes, SettingCoefficientsTakesExactlyOneSetPerProbe)
{
    ProbesPtr probes = ReadProbes(OracleStream());
    // Each value equals its own position in the flat array, so a value read back tells where it
    // was taken from.
    std::vector<float> replacement(static_cast<size_t>(kOracleProbeCount) * 27);
    for (size_t i = 0; i < replacement.size(); ++i)
        replacement[i] = static_cast<float>(i);

    struct Case
    {
        const float* source;
        int count;
        const char* message;
    };
    // The count is in floats and is divided by 27 as an integer: 26 floats make 0 sets and 162
    // make 6. A null source is refused with the same message even though its count of 5 fits.
    const Case refused[] = {
        {replacement.data(), 26, "Number of coefficient sets (0) has to be equal to current light probe count (5)."},
        {replacement.data(), 6 * 27, "Number of coefficient sets (6) has to be equal to current light probe count (5)."},
        {nullptr, 5 * 27, "Number of coefficient sets (5) has to be equal to current light probe count (5)."},
    };
    for (const Case& c : refused)
    {
        LogCapture log;
        probes->SetCoefficients(c.source, c.count);
        EXPECT_TRUE(log.Contains(c.message)) << c.count;
        // A refused call must leave the old sets in place.
        EXPECT_EQ(probes->GetCoefficients()[0].sh[0], kOracleCoefficients[0][0]);
    }

    LogCapture log;
    probes->SetCoefficients(replacement.data(), static_cast<int>(replacement.size()));
    EXPECT_EQ(log.Count(), 0u);
    // Set 4, float 26 comes from flat index 4 * 27 + 26 = 134, the last of the 135 floats; set 1,
    // float 3 comes from 27 + 3 = 30.
    EXPECT_EQ(probes->GetCoefficients()[4].sh[26], static_cast<float>(4 * 27 + 26));
    EXPECT_EQ(probes->GetCoefficients()[1].sh[3], 30.0f);
}

// Cell indices are read from the file and index the probe, ray and cell arrays
// on every lookup: one that does not fit would read or walk past the end.
TEST(LightProbes, ATessellationWhoseIndicesDoNotFitIsDroppedWithAReport)
{
    const std::vector<Vector3f> four = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const std::vector<std::vector<float>> sets(4, std::vector<float>(27, 1.0f));
    // All four neighbours are 0, the cell itself, which is the only valid index when there is one
    // cell.
    const StreamCell good = {{0, 1, 2, 3}, {0, 0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    struct Case
    {
        const char* what;
        StreamCell cell;
        std::vector<Vector3f> rays;
        const char* fault;
    };
    // Each entry copies the good cell and then spoils a single field, so the one report expected
    // can only be about that field.
    std::vector<Case> cases;
    cases.push_back({"corner past the probes", good, {}, "cell 0 names probe 4 as corner 1, outside the 4 probes"});
    cases.back().cell.indices[1] = 4;
    cases.push_back({"negative corner", good, {}, "cell 0 names probe -7 as corner 0, outside the 4 probes"});
    cases.back().cell.indices[0] = -7;
    cases.push_back({"fourth corner past the probes", good, {}, "cell 0 names probe 9 as corner 3"});
    cases.back().cell.indices[3] = 9;
    cases.push_back({"neighbour past the cells", good, {}, "cell 0 names cell 1 as neighbor 2, outside the 1 cells"});
    cases.back().cell.neighbors[2] = 1;
    cases.push_back({"negative neighbour", good, {}, "cell 0 names cell -1 as neighbor 3, outside the 1 cells"});
    cases.back().cell.neighbors[3] = -1;
    cases.push_back({"outer cell without hull rays", good, {}, "outer cell 0 names probe 0 as corner 0, outside the 0 "
                                                               "hull rays"});
    // The corners 0, 1 and 2 are still valid probes here. Turning the cell into an outer one makes
    // them index the hull rays too, and this stream has none.
    cases.back().cell.indices[3] = -1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        ProbesPtr probes = ReadProbes(ProbesStream("Cellar", four, sets, {c.cell}, c.rays));
        ASSERT_EQ(log.Count(), 1u);
        const std::string& message = log.Entries()[0].message;
        EXPECT_NE(message.find("LightProbes 'Cellar' has a broken tessellation"), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        // Only the cells are dropped; the probes stay, and lookups then behave as for an asset
        // without cells.
        EXPECT_EQ(probes->GetCellCount(), 0);
        EXPECT_EQ(probes->GetProbeCount(), 4);
        float sh[27];
        float weights[4];
        float t = 0.0f;
        int hint = 0;
        probes->GetInterpolatedLightProbe(Vector3f(0.1f, 0.1f, 0.1f), nullptr, sh, hint, weights, t);
        EXPECT_EQ(sh[0], 0.0f);
        EXPECT_EQ(hint, -1);
    }

    // The same cell with fitting indices stays.
    LogCapture log;
    ProbesPtr probes = ReadProbes(ProbesStream("Cellar", four, sets, {good}, {}));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(probes->GetCellCount(), 1);
}

TEST(LightProbes, MissingCoefficientSetsAreNoLightAndReported)
{
    const std::vector<Vector3f> four = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const std::vector<std::vector<float>> two(2, std::vector<float>(27, 1.0f));
    const StreamCell cell = {{0, 1, 2, 3}, {0, 0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    LogCapture log;
    ProbesPtr probes = ReadProbes(ProbesStream("Short", four, two, {cell}, {}));
    EXPECT_TRUE(log.Contains("LightProbes 'Short' holds 2 coefficient sets for 4 probes"));
    // The two missing sets are filled up with zeros to one per probe, so the tessellation can stay
    // and indexing by corner remains within the array.
    ASSERT_EQ(probes->GetCoefficients().size(), 4u);
    EXPECT_EQ(probes->GetCoefficients()[1].sh[0], 1.0f);
    EXPECT_EQ(probes->GetCoefficients()[3].sh[0], 0.0f);
    EXPECT_EQ(probes->GetCellCount(), 1);
    // At probe 3 (the fourth corner) the light is that probe's: none.
    float sh[27];
    float weights[4];
    float t = 0.0f;
    int hint = 0;
    probes->GetInterpolatedLightProbe(Vector3f(0, 0, 1), nullptr, sh, hint, weights, t);
    EXPECT_NEAR(sh[0], 0.0f, 1e-6f);
}

TEST(LightProbes, ATruncatedStreamLeavesACheckedAsset)
{
    const Bytes whole = OracleStream();
    // 37 is not a multiple of four, so the cuts fall inside numbers as well as between them, and
    // in the name, the counts and the lists alike.
    for (size_t cut = 0; cut < whole.size(); cut += 37)
    {
        LogCapture log;
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        ProbesPtr probes = ReadProbes(part);
        // An empty description means that no remaining cell holds an index that does not fit.
        EXPECT_TRUE(probes->DescribeBadTetrahedron().empty()) << cut;
        EXPECT_EQ(probes->GetCoefficients().size(), probes->GetPositions().size()) << cut;
        float sh[27];
        float weights[4];
        float t = 0.0f;
        int hint = 3;
        // No particular light is expected: the lookup just has to come to its end on whatever
        // survived the cut.
        probes->GetInterpolatedLightProbe(Vector3f(0.5f, 0.5f, 0.5f), nullptr, sh, hint, weights, t);
    }
}

// Cells whose neighbours lead nowhere: the walk stops when it comes back to the
// cell of two steps before, or when it has taken as many steps as there are
// cells, and interpolates with the (negative) weights of the cell it stopped
// in, never with another cell's.
TEST(LightProbes, AWalkThatCannotArriveStopsWithItsLastCellsOwnWeights)
{
    const Bytes whole = OracleStream();
    ProbesPtr oracle = ReadProbes(whole);
    struct Case
    {
        const char* what;
        int cellCount;
        int expectedCell;
        int expectedSteps;
    };
    // One cell: out of steps at once. Two cells pointing at each other: out
    // of steps in the second. Three (the third pointing back too): the walk
    // oscillates between the first two.
    const Case cases[] = {{"one cell", 1, 0, 1}, {"two cells", 2, 1, 2}, {"three cells", 3, 0, 2}};
    // With three cells the walk goes 0, 1, 0 and stops at step 2, before the limit of 3, because
    // cell 0 is where it was two steps earlier.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dynamic_array<Tetrahedron> cells;
        for (int i = 0; i < c.cellCount; ++i)
        {
            Tetrahedron cell = oracle->GetTetrahedra()[static_cast<size_t>(i % 2)];
            // All four neighbours are set alike, so the route does not depend on which weight is
            // the most negative. Cell 0 leads to 1, cell 1 to 0 and cell 2 to 1, while a single
            // cell leads to itself.
            for (int& neighbor : cell.neighbors)
                neighbor = c.cellCount == 1 ? 0 : 1 - i % 2;
            cells.push_back(cell);
        }
        ProbesPtr probes(ProduceObject<LightProbes>());
        LogCapture log;
        probes->SetBakedData(oracle->GetPositions(), oracle->GetCoefficients(), cells, oracle->GetHullRays());
        ASSERT_EQ(probes->GetCellCount(), c.cellCount);

        // Far outside, beyond the hull's side: no inner cell holds it.
        const Vector3f position(6.0f, -1.0f, 0.3f);
        float weights[4];
        float t = 0.0f;
        int cell = 0;
        int steps = 0;
        probes->FindTetrahedron(position, cell, weights, t, steps);
        EXPECT_EQ(cell, c.expectedCell);
        EXPECT_EQ(steps, c.expectedSteps);
        float own[4];
        LightProbes::GetBarycentricCoordinates(probes->GetPositions(), probes->GetHullRays(), position,
                                               probes->GetTetrahedra()[static_cast<size_t>(cell)], own, t);
        // Exact equality holds because the same function was given the same point and cell;
        // weights left over from a neighbouring cell would differ.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(weights[i], own[i]) << i;
        EXPECT_FALSE(AllAtLeast(weights, 0.0f));

        // The light is that cell's corners extrapolated with those weights.
        float sh[27];
        int hint = 0;
        probes->GetInterpolatedLightProbe(position, nullptr, sh, hint, weights, t);
        const Tetrahedron& stopped = probes->GetTetrahedra()[static_cast<size_t>(hint)];
        float expected = 0.0f;
        // All four corners are used as probe indices, which relies on the copied cells 0 and 1
        // being inner ones.
        for (int i = 0; i < 4; ++i)
            expected += own[i] * kOracleCoefficients[stopped.indices[i]][5];
        EXPECT_NEAR(sh[5], expected, 1e-5f);
    }
}

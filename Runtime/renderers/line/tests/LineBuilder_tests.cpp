// The ribbon builder on its own: where the two vertices of each point go,
// how the width and the colours run along the line, and the bounds.

#include "Runtime/renderers/line/LineBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sizes the output before the builder runs, because outVertices is a bare pointer into this vector
// and two vertices are written per point. In the result, point i owns v[2 * i] on the lower edge
// and v[2 * i + 1] on the upper one; the tests index by that rule.
std::vector<LineVertex> Build(LineParameters parameters, const std::vector<Vector3f>& points,
                              MinMaxAABB* bounds = nullptr)
{
    std::vector<LineVertex> vertices(points.size() * 2);
    parameters.outVertices = vertices.data();
    parameters.bounds = bounds;
    BuildLineStrip(parameters, points.data(), static_cast<int>(points.size()));
    return vertices;
}

// Compares each axis with a small tolerance, since the offset across the line comes out of float
// arithmetic.
void ExpectPosition(const LineVertex& vertex, const Vector3f& expected)
{
    EXPECT_NEAR(vertex.position.x, expected.x, 1e-6f);
    EXPECT_NEAR(vertex.position.y, expected.y, 1e-6f);
    EXPECT_NEAR(vertex.position.z, expected.z, 1e-6f);
}
} // namespace

// Leaves width and camera matrix at their defaults, so the expected half width of 0.5 also pins a
// default width of 1 at both ends. The points lie at z = -5, in front of a camera looking down -z.
TEST(LineBuilder, APointsVerticesSitHalfTheWidthBelowAndAboveAcrossTheLine)
{
    LineParameters parameters;
    const std::vector<LineVertex> v = Build(parameters, {Vector3f(0, 0, -5), Vector3f(2, 0, -5)});
    ExpectPosition(v[0], Vector3f(0, -0.5f, -5));
    ExpectPosition(v[1], Vector3f(0, 0.5f, -5));
    ExpectPosition(v[2], Vector3f(2, -0.5f, -5));
    ExpectPosition(v[3], Vector3f(2, 0.5f, -5));
    // u runs along the line, v is 1 on the lower edge and 0 on the upper.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[1].v, 0.0f);
}

// The matrix shifts z from 0 to -5, so the same ribbon as for points given at -5 must come out.
// Widening before the transform would work out the sideways direction with the points level with
// the eye.
TEST(LineBuilder, PointsAreTakenIntoCameraSpaceFirst)
{
    LineParameters parameters;
    parameters.cameraMatrix.SetTranslate(Vector3f(0, 0, -5));
    const std::vector<LineVertex> v = Build(parameters, {Vector3f(0, 0, 0), Vector3f(2, 0, 0)});
    ExpectPosition(v[0], Vector3f(0, -0.5f, -5));
    ExpectPosition(v[3], Vector3f(2, 0.5f, -5));
}

// Both points lie on the view axis, so there is no direction across the line to widen along. The
// pair must then fall together on its point instead of turning into NaN by normalising a zero
// vector.
TEST(LineBuilder, ALineStraightAtTheCameraCollapsesToItsPoints)
{
    LineParameters parameters;
    const std::vector<LineVertex> v = Build(parameters, {Vector3f(0, 0, -5), Vector3f(0, 0, -10)});
    for (int point = 0; point < 2; ++point)
    {
        EXPECT_EQ(v[2 * point].position, v[2 * point + 1].position);
        EXPECT_FALSE(std::isnan(v[2 * point].position.x));
    }
}

// Three points put the middle one at t = 1 / 2, where a width running from 1 to 0 is 0.5 and its
// half 0.25. The last point has no segment after it and still needs a direction, though its width
// of 0 hides that here.
TEST(LineBuilder, TheWidthRunsFromStartToEndAndTheLastPointKeepsTheLastDirection)
{
    LineParameters parameters;
    parameters.startWidth = 1.0f;
    parameters.endWidth = 0.0f;
    const std::vector<LineVertex> v =
        Build(parameters, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    const float halfWidths[] = {0.5f, 0.25f, 0.0f};
    for (int point = 0; point < 3; ++point)
    {
        EXPECT_NEAR(v[2 * point + 1].position.y, halfWidths[point], 1e-6f) << "point " << point;
        EXPECT_NEAR(v[2 * point].position.y, -halfWidths[point], 1e-6f) << "point " << point;
    }
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
}

// Halfway from 0 to 255 is 127.5, which must round up to 128. At t = 0.25, 200 towards 100 gives
// 175, while 51 towards 52 gives 51.25 and rounds back to 51. The ends must return their colours
// exactly.
TEST(LineBuilder, ColoursMixStartAndEndAsFloatsAndRoundToBytes)
{
    struct Case
    {
        ColorRGBA32 start, end;
        float t;
        ColorRGBA32 expected;
    } const cases[] = {
        {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255), 0.5f, ColorRGBA32(128, 128, 128, 128)},
        {ColorRGBA32(255, 0, 10, 255), ColorRGBA32(0, 255, 20, 0), 0.0f, ColorRGBA32(255, 0, 10, 255)},
        {ColorRGBA32(255, 0, 10, 255), ColorRGBA32(0, 255, 20, 0), 1.0f, ColorRGBA32(0, 255, 20, 0)},
        {ColorRGBA32(200, 100, 0, 51), ColorRGBA32(100, 200, 1, 52), 0.25f, ColorRGBA32(175, 125, 0, 51)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineColorBetween(c.start, c.end, c.t).AsUInt32(), c.expected.AsUInt32()) << "t " << c.t;
}

// Five keys make four spans. The results are cut down, not rounded: at t = 1 alpha goes from 64
// towards 128 by 255/256, which is 127.75 and is stored as 127.
TEST(LineBuilder, TheColourTableMovesBetweenKeysInStepsOf1Over256)
{
    const ColorRGBA32 keys[kLineColorKeyCount] = {
        ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255),
        ColorRGBA32(255, 0, 128, 64), ColorRGBA32(0, 255, 64, 128)};
    struct Case
    {
        float t;
        ColorRGBA32 expected;
    } const cases[] = {
        {0.0f, keys[0]},
        // Key 1, moved 255/256 of the way to key 2, not exactly key 2.
        {0.5f, ColorRGBA32(254, 254, 254, 254)},
        // From 255 down to 0, 255/256 of the way lands on 0.
        {0.25f, ColorRGBA32(0, 0, 0, 0)},
        // The last point stops short of key 4 as well.
        {1.0f, ColorRGBA32(0, 254, 64, 127)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineColorFromTable(keys, c.t).AsUInt32(), c.expected.AsUInt32()) << "t " << c.t;

    // With a table set, the vertices take their colours from it. The middle of three points sits
    // at t = 0.5, so it must show the same 254 as the direct call, on both of its vertices.
    LineParameters parameters;
    parameters.colorTable = keys;
    const std::vector<LineVertex> v =
        Build(parameters, {Vector3f(0, 0, -5), Vector3f(1, 0, -5), Vector3f(2, 0, -5)});
    EXPECT_EQ(v[2].color.AsUInt32(), ColorRGBA32(254, 254, 254, 254).AsUInt32());
    EXPECT_EQ(v[3].color.AsUInt32(), v[2].color.AsUInt32());
}

// A width of 4 and a camera shift of 100 would both show up in the box if it were grown from the
// finished vertices, so it must come from the points as passed in.
TEST(LineBuilder, TheBoundsHoldTheInputPointsWithoutTheWidth)
{
    LineParameters parameters;
    parameters.startWidth = parameters.endWidth = 4.0f;
    parameters.cameraMatrix.SetTranslate(Vector3f(100, 0, 0));
    MinMaxAABB bounds;
    Build(parameters, {Vector3f(1, 2, 3), Vector3f(-1, 5, 0), Vector3f(0, 0, 7)}, &bounds);
    EXPECT_EQ(bounds.min, Vector3f(-1, 0, 0));
    EXPECT_EQ(bounds.max, Vector3f(1, 5, 7));
}

/*
 * Tests the way from an alpha image to a sprite mesh. Images are drawn from plain rectangles,
 * GenerateOutlines traces them, and the outlines are turned into triangles whose area, corner
 * count and whole coordinates are compared with figures worked out by hand. Bounds, removal of
 * redundant points and copying a single outline are checked on their own, including what must stay
 * untouched when there is nothing to do.
 */
#include "Runtime/core/geometry/SpriteOutlineGeneration.h"
#include "Runtime/core/geometry/tests/OutlineTestImage.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace outlinetest;

namespace
{
struct Mesh
{
    dynamic_array<Vector2f> vertices = dynamic_array<Vector2f>(kMemNewDelete);
    dynamic_array<int> indices = dynamic_array<int>(kMemNewDelete);
};

Mesh Tessellate(const OutlineSet& set)
{
    Mesh mesh;
    TessellateOutlines(set, mesh.vertices, mesh.indices);
    return mesh;
}

// Looks at the outlines and at the mesh, so a fraction brought in at either stage is found. A NaN
// coordinate fails as well, since it is unequal to itself.
bool AllWhole(const OutlineSet& set, const Mesh& mesh)
{
    for (const Outline& outline : set.outlines)
        for (const OutlinePoint& p : outline.points)
            if (p.x != std::floor(p.x) || p.y != std::floor(p.y))
                return false;
    for (const Vector2f& v : mesh.vertices)
        if (v.x != std::floor(v.x) || v.y != std::floor(v.y))
            return false;
    return true;
}

// A 40x30 block with a 20x10 hole in a 64x48 image.
TestImage FramedHole()
{
    TestImage image(64, 48);
    image.FillRect(10, 10, 50, 40);
    image.FillRect(20, 20, 40, 30, 0);
    return image;
}
} // namespace

TEST(SpriteOutlineGeneration, TransparentImageLeavesTheMeshAsItWas)
{
    TestImage image(16, 16);
    OutlineSet set;
    GenerateOutlines(set, image.Pixels(), 16, 16, 0.0f, 0, true, 1, 1.0f);
    EXPECT_TRUE(set.outlines.empty());
    dynamic_array<Vector2f> vertices(kMemNewDelete);
    dynamic_array<int> indices(kMemNewDelete);
    // One recognisable vertex and index are put in first; tessellating an empty set must neither
    // clear them nor add to them.
    vertices.push_back(Vector2f(7, 7));
    indices.push_back(42);
    TessellateOutlines(set, vertices, indices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices[0], 42);
    // The rectangle likewise starts with known values, to show that a refused call does not write
    // to it.
    Rectf bounds(1, 2, 3, 4);
    EXPECT_FALSE(OutlineSetBoundsRect(set, bounds));
    EXPECT_EQ(bounds, Rectf(1, 2, 3, 4));
}

TEST(SpriteOutlineGeneration, RectangleGrowsByOnePixelAllRound)
{
    TestImage image(32, 32);
    // The filled area is 20x10; one pixel more on each side makes the outline 22x12, area 264.
    image.FillRect(5, 5, 25, 15);
    OutlineSet set;
    GenerateOutlines(set, image.Pixels(), 32, 32, 0.0f, 0, false, 0, 1.0f);
    ASSERT_EQ(set.outlines.size(), 1u);
    EXPECT_EQ(set.outlines[0].points.size(), 4u);
    EXPECT_NEAR(ShoelaceArea(set.outlines[0].points), 22.0 * 12.0, 1e-6);

    const Mesh mesh = Tessellate(set);
    EXPECT_EQ(mesh.vertices.size(), 4u);
    // Four corners make two triangles, hence six indices.
    EXPECT_EQ(mesh.indices.size(), 6u);
    EXPECT_NEAR(MeshArea(mesh.vertices, mesh.indices), 22.0 * 12.0, 1e-6);
    EXPECT_TRUE(AllWhole(set, mesh));

    Rectf bounds;
    ASSERT_TRUE(OutlineSetBoundsRect(set, bounds));
    // The bounds grow by half a pixel's diagonal, 0.7071, and not by the outline's whole pixel: x
    // becomes 4.2929 and the width 21.4142.
    const float d = std::sqrt(0.5f);
    EXPECT_NEAR(bounds.x, 5 - d, 1e-5f);
    EXPECT_NEAR(bounds.y, 5 - d, 1e-5f);
    EXPECT_NEAR(bounds.width, 20 + 2 * d, 1e-5f);
    EXPECT_NEAR(bounds.height, 10 + 2 * d, 1e-5f);
}

TEST(SpriteOutlineGeneration, HolesAreKeptOnlyWhenAsked)
{
    const TestImage image = FramedHole();
    struct Case
    {
        bool keepHoles;
        float reduction;
        size_t outlines;
        double meshArea;
        const char* what;
    };
    // With the hole kept the area is 1344 - 96 = 1248. The hole is 200 of the image's 3072 pixels,
    // about 6.5 percent, so automatic mode drops it although keepHoles is set.
    const Case cases[] = {
        // Outer 42x32 (grown by a pixel); the hole through its free corners
        // 18x8, shrunk by a pixel all round: 16x6.
        {true, 0.0f, 2, 42.0 * 32.0 - 16.0 * 6.0, "kept"},
        {false, 0.0f, 1, 42.0 * 32.0, "dropped: the mesh fills it"},
        // Automatic: the hole covers less than a quarter of the image.
        {true, -1.0f, 1, 42.0 * 32.0, "automatic mode drops the small hole"},
    };
    for (const Case& c : cases)
    {
        OutlineSet set;
        GenerateOutlines(set, image.Pixels(), image.width, image.height, c.reduction, 0, c.keepHoles, 0, 1.0f);
        ASSERT_EQ(set.outlines.size(), c.outlines) << c.what;
        const Mesh mesh = Tessellate(set);
        EXPECT_NEAR(MeshArea(mesh.vertices, mesh.indices), c.meshArea, 1e-6) << c.what;
        // The outer border and the hole are both rectangles, so each outline brings four vertices
        // and tessellation adds none.
        EXPECT_EQ(mesh.vertices.size(), 4 * c.outlines) << c.what;
        EXPECT_TRUE(AllWhole(set, mesh)) << c.what;
    }
}

TEST(SpriteOutlineGeneration, AutomaticModeKeepsALargeHole)
{
    TestImage image(40, 40);
    image.FillRect(0, 0, 40, 40);
    // Leaves a hole of 900 out of 1600 pixels, over half the image and so well past the quarter at
    // which automatic mode keeps it.
    image.FillRect(5, 5, 35, 35, 0);
    OutlineSet set;
    GenerateOutlines(set, image.Pixels(), 40, 40, -1.0f, 0, true, 0, 1.0f);
    ASSERT_EQ(set.outlines.size(), 2u);
    // The hole comes after the outer outline in the set.
    EXPECT_EQ(set.outlines[1].type, kOutlineHole);
}

TEST(SpriteOutlineGeneration, RedundantPointsAreRemoved)
{
    struct Case
    {
        OutlinePoints points;
        size_t kept;
        const char* what;
    };
    // A point on the closing edge has its neighbours at opposite ends of the list, so the first
    // and last points need cases of their own.
    const Case cases[] = {
        {MakePoints({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}), 4, "middle of a straight edge"},
        {MakePoints({{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}), 4, "on the closing edge at the start"},
        {MakePoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}}), 4, "on the closing edge at the end"},
        {MakePoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}}), 3, "several in a row"},
        {MakePoints({{0, 0}, {1, 0}}), 2, "too few to look at"},
        {MakePoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), 4, "a plain square"},
    };
    for (const Case& c : cases)
    {
        // The points are removed in place and the table is const, so each case works on a copy.
        OutlinePoints points = c.points;
        RemoveRedundantOutlinePoints(points);
        EXPECT_EQ(points.size(), c.kept) << c.what;
    }
}

TEST(SpriteOutlineGeneration, CopyOutlineOfAMissingIndexIsRefused)
{
    const TestImage image = FramedHole();
    OutlineSet set;
    GenerateOutlines(set, image.Pixels(), image.width, image.height, 0.0f, 0, true, 0, 1.0f);
    ASSERT_EQ(set.outlines.size(), 2u);
    Outline copy;
    ASSERT_TRUE(CopyOutline(set, 1, copy));
    EXPECT_EQ(copy.type, kOutlineHole);
    EXPECT_EQ(copy.points.size(), 4u);

    testsupport::LogCapture log;
    Outline untouched;
    // A value to recognise: if the refused copy wrote to its target, the area would no longer be
    // 5.
    untouched.area = 5.0f;
    // The set holds outlines 0 and 1, so 2 is the first index past its end.
    EXPECT_FALSE(CopyOutline(set, 2, untouched));
    EXPECT_EQ(untouched.area, 5.0f);
    EXPECT_TRUE(log.Contains("There is no sprite outline 2"));
}

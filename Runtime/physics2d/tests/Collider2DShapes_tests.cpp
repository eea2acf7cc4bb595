/*
 * Checks the Box2D shapes that box, circle, edge and polygon colliders build, by reading their
 * fixtures back and probing points. AddPolygon feeds paths into a collider and rebuilds it;
 * CheckPieces then verifies each convex piece and sums the areas, so a test can compare the total
 * with the area worked out from its own paths. Several tests run tables of cases. In the one that
 * takes a single polygon through successive changes, each step starts from the state the last one
 * left, so the order of its table matters.
 */
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

namespace
{
class Collider2DShapesTest : public Physics2DScene
{
protected:
    PolygonCollider2D& AddPolygon(GameObject& gameObject, const std::vector<std::vector<Vector2f>>& paths)
    {
        PolygonCollider2D& polygon = Add<PolygonCollider2D>(gameObject);
        // The count is set before the loop so that each index given to SetPath refers to a path
        // that exists.
        polygon.GetPolygonForChange().SetPathCount(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            polygon.GetPolygonForChange().SetPath(static_cast<int>(i), paths[i].data(), paths[i].size());
        polygon.RebuildShape();
        return polygon;
    }
};

// Signed area by the shoelace sum: counter-clockwise vertices give a positive result and clockwise
// ones a negative, so a piece wound backwards would lower the total in CheckPieces. The unit
// square (0,0), (1,0), (1,1), (0,1) adds 0, 0.5, 0.5 and 0, which is 1.
float PolygonArea(const b2PolygonShape& shape)
{
    float area = 0.0f;
    for (int i = 0; i < shape.m_count; ++i)
    {
        const b2Vec2& a = shape.m_vertices[i];
        const b2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
        area += 0.5f * b2Cross(a, b);
    }
    return area;
}

// Looks at the turn at every corner and fails on a clockwise one, so the vertices must also run
// counter-clockwise. Collinear corners pass, and the small negative limit leaves room for
// rounding.
bool IsConvex(const b2PolygonShape& shape)
{
    for (int i = 0; i < shape.m_count; ++i)
    {
        const b2Vec2& a = shape.m_vertices[i];
        const b2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
        const b2Vec2& c = shape.m_vertices[(i + 2) % shape.m_count];
        if (b2Cross(b - a, c - b) < -1e-6f)
            return false;
    }
    return true;
}

// The pieces' total area, checking each piece on the way.
float CheckPieces(const Collider2D& collider)
{
    float total = 0.0f;
    for (b2Fixture* fixture : collider.GetFixtures())
    {
        EXPECT_EQ(fixture->GetShape()->GetType(), b2Shape::e_polygon);
        const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        // Eight is Box2D's default limit on the vertices of one polygon.
        EXPECT_LE(shape.m_count, 8);
        EXPECT_TRUE(IsConvex(shape));
        total += PolygonArea(shape);
    }
    return total;
}

// The side is twice half, so Square(2) has area 16. The corners run counter-clockwise from the
// lower left unless clockwise asks for the same corners in reverse.
std::vector<Vector2f> Square(float half, bool clockwise)
{
    std::vector<Vector2f> square = {Vector2f(-half, -half), Vector2f(half, -half), Vector2f(half, half),
                                    Vector2f(-half, half)};
    if (clockwise)
        std::reverse(square.begin(), square.end());
    return square;
}

TEST_F(Collider2DShapesTest, AColliderWithoutABodyHoldsWorldGeometryOnTheGround)
{
    GameObject& gameObject = MakeObject("static", Vector3f(10, 5, 0), 90.0f);
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    box.SetSize(Vector2f(4.0f, 2.0f));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    // With no Rigidbody2D the fixture hangs on the shared ground body, so the object's position
    // and rotation have to be part of the shape's own vertices.
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    const AABB bounds = box.GetBounds();
    EXPECT_NEAR(bounds.GetCenter().x, 10.0f, 1e-4f);
    EXPECT_NEAR(bounds.GetExtent().x, 1.0f, 1e-4f) << "turned by 90 degrees, without the skin radius";
    EXPECT_NEAR(bounds.GetExtent().y, 2.0f, 1e-4f);
    // The 4 x 2 box has half sizes 2 and 1, which the turn exchanges. Its top is therefore at 5 +
    // 2 = 7, just above the probe at 6.9; unturned, the top would be at 6 and the probe would
    // miss.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(10.0f, 6.9f)));
    TransformOf(gameObject).SetPosition(Vector3f(0, 0, 0));
    // At the origin the top is at 2, so 1.9 is inside. The probe follows the move directly, with
    // no physics step between.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(0.0f, 1.9f))) << "moving the Transform rebuilds in the new place";
}

TEST_F(Collider2DShapesTest, AChildColliderBuildsInItsParentBodysFrame)
{
    GameObject& parent = MakeObject("car", Vector3f(5, 0, 0), 90.0f);
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    GameObject& child = MakeObject("wheel", Vector3f(5, 2, 0), 0.0f, &parent);
    TransformOf(child).SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    CircleCollider2D& circle = Add<CircleCollider2D>(child);
    circle.SetRadius(2.0f);
    ASSERT_EQ(circle.GetFixtures().size(), 1u);
    // The child has no body of its own, so its fixture belongs to the parent's body and its centre
    // is stored in that body's frame.
    EXPECT_EQ(circle.GetFixtures()[0]->GetBody(), body.GetBody());
    const b2CircleShape& shape = *static_cast<const b2CircleShape*>(circle.GetFixtures()[0]->GetShape());
    // A Box2D circle has a single radius and cannot become an ellipse under uneven scale. The
    // factors 1 and 3 turn the radius of 2 into 2 * 3 = 6.
    EXPECT_NEAR(shape.m_radius, 6.0f, 1e-4f) << "the larger scale";
    // World (5, 2) is 2 units along the parent's local x after its 90 degree turn.
    EXPECT_NEAR(shape.m_p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(shape.m_p.y, 0.0f, 1e-4f);
}

TEST_F(Collider2DShapesTest, BuildFailuresSetTheErrorState)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<Vector2f>> paths;
        int expectedState;
        // Checked apart from the state, because a collider can report no error and still have no
        // fixtures, as the first case does.
        bool expectFixtures;
    };
    std::vector<Vector2f> sliverFree = Square(1.0f, false);
    // The first case also holds a valid square as its second path, and still nothing builds: a
    // two-point first path empties the whole collider. In the second case the only path is dropped
    // for its distance, which leaves no shapes and does set the error state.
    const Case cases[] = {
        {"first path of 2 points builds nothing quietly",
         {{Vector2f(0, 0), Vector2f(1, 0)}, Square(2.0f, false)}, kCollider2DNoError, false},
        {"a path far away is left out", {{Vector2f(2e6f, 0), Vector2f(2e6f + 1, 0), Vector2f(2e6f, 1)}},
         kCollider2DNoShapes, false},
        {"a square builds", {sliverFree}, kCollider2DNoError, true},
    };
    for (const Case& test : cases)
    {
        GameObject& gameObject = MakeObject(test.name);
        PolygonCollider2D& polygon = AddPolygon(gameObject, test.paths);
        EXPECT_EQ(polygon.GetErrorState(), test.expectedState) << test.name;
        EXPECT_EQ(!polygon.GetFixtures().empty(), test.expectFixtures) << test.name;
    }

    GameObject& flat = MakeObject("flat box");
    // Zero scale on one axis squashes the box to no area, so there is nothing to build even though
    // its size is valid.
    TransformOf(flat).SetLocalScale(Vector3f(1.0f, 0.0f, 1.0f));
    BoxCollider2D& box = Add<BoxCollider2D>(flat);
    EXPECT_EQ(box.GetErrorState(), kCollider2DNoShapes);
    EXPECT_TRUE(box.GetFixtures().empty());
    // The size itself is held to at least 1e-4 on each axis, whatever the Transform's scale is.
    box.SetSize(Vector2f(0.0f, 0.0f));
    EXPECT_EQ(box.GetSize(), Vector2f(1e-4f, 1e-4f));

    GameObject& line = MakeObject("same points");
    EdgeCollider2D& edge = Add<EdgeCollider2D>(line);
    // Two equal points are accepted as input, so SetPoints returns true, but no segment is left to
    // build and the failure appears only in the error state.
    const Vector2f same[2] = {Vector2f(1, 1), Vector2f(1, 1)};
    EXPECT_TRUE(edge.SetPoints(same, 2));
    EXPECT_EQ(edge.GetErrorState(), kCollider2DNoShapes);
    EXPECT_FALSE(edge.SetPoints(same, 1)) << "one point is refused";
    // The refused call leaves the earlier two points in place.
    EXPECT_EQ(edge.GetPointCount(), 2);
}

TEST_F(Collider2DShapesTest, PolygonsSplitIntoConvexPiecesWithHolesByTheOddRule)
{
    // Both squares are wound the same way in each round. A nonzero winding rule would count the
    // centre twice and fill it; the odd rule leaves it open. Running both directions also shows
    // that the pieces come out counter-clockwise for either input, since CheckPieces sums signed
    // areas.
    for (bool reversed : {false, true})
    {
        GameObject& gameObject = MakeObject("frame");
        PolygonCollider2D& polygon = Add<PolygonCollider2D>(gameObject);
        const std::vector<Vector2f> outer = Square(2.0f, reversed);
        const std::vector<Vector2f> inner = Square(1.0f, reversed);
        polygon.GetPolygonForChange().SetPathCount(2);
        polygon.GetPolygonForChange().SetPath(0, outer.data(), outer.size());
        polygon.GetPolygonForChange().SetPath(1, inner.data(), inner.size());
        polygon.RebuildShape();
        EXPECT_EQ(polygon.GetErrorState(), kCollider2DNoError);
        // A ring is not convex, so one piece could never cover it.
        EXPECT_GE(polygon.GetFixtures().size(), 2u);
        EXPECT_NEAR(CheckPieces(polygon), 16.0f - 4.0f, 1e-3f) << (reversed ? "reversed" : "forward");
        EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0, 0))) << "the hole";
        // The point 1.5 lies between the inner edge at 1 and the outer edge at 2.
        EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0)));
    }
}

TEST_F(Collider2DShapesTest, AConcaveFortyPointPathBuildsSeveralSmallPieces)
{
    // A star: alternating radii 3 and 1.
    std::vector<Vector2f> star;
    // Summed in double so that rounding in the expected value stays far below the tolerance of a
    // thousandth.
    double area = 0.0;
    for (int i = 0; i < 40; ++i)
    {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 40.0f;
        // Every second corner lies on the inner radius and is reflex, which forces the splitter to
        // cut many times.
        const float radius = i % 2 == 0 ? 3.0f : 1.0f;
        star.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
    }
    // The path runs counter-clockwise, so the sum is positive. Each edge spans a triangle from the
    // centre with area 0.5 * 3 * 1 * sin 9 degrees, about 0.235, and the 40 of them make about
    // 9.39.
    for (size_t i = 0; i < star.size(); ++i)
    {
        const Vector2f& a = star[i];
        const Vector2f& b = star[(i + 1) % star.size()];
        area += 0.5 * (a.x * b.y - a.y * b.x);
    }
    GameObject& gameObject = MakeObject("star");
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(gameObject);
    polygon.GetPolygonForChange().SetPoints(star.data(), star.size());
    polygon.RebuildShape();
    EXPECT_GT(polygon.GetFixtures().size(), 2u);
    EXPECT_NEAR(CheckPieces(polygon), area, area * 1e-3);
}

// Teeth of height 10 along x from 0 to 10 over a base at y -1; transposed,
// the teeth run along y, and each edge crosses almost every edge of the other.
std::vector<Vector2f> Zigzag(int teeth, bool transposed)
{
    // The path has 2 * teeth + 1 zigzag points and two base corners, so 200 teeth give 403 points.
    // With two teeth the zigzag is (0,0), (2.5,10), (5,0), (7.5,10), (10,0), and the base closes
    // it below.
    std::vector<Vector2f> path;
    for (int i = 0; i <= 2 * teeth; ++i)
        path.push_back(Vector2f(10.0f * static_cast<float>(i) / static_cast<float>(2 * teeth), 10.0f * static_cast<float>(i % 2)));
    path.push_back(Vector2f(10.0f, -1.0f));
    path.push_back(Vector2f(0.0f, -1.0f));
    if (transposed)
    {
        // Exchanging x and y mirrors the path, which also reverses its winding.
        for (Vector2f& point : path)
            point = Vector2f(point.y, point.x);
    }
    return path;
}

TEST_F(Collider2DShapesTest, APathWhoseEdgesCrossTooOftenIsLeftOutWithOneWarning)
{
    // Three turns round a centre at radii 1 to 4, squashed almost onto a
    // line: 2,000 edges crossing about 126,000 times, which the tessellator
    // takes seconds over (8,000 points take minutes).
    std::vector<Vector2f> flat;
    const float turn = 0.17364818f; // the line's slope: sin 10 degrees
    for (int i = 0; i < 2000; ++i)
    {
        const float angle = 6.2831853f * 3.0f * static_cast<float>(i) / 2000.0f;
        // The radii repeat as 4.125, 1.344, 1, 1.0625 and 1, so the edges keep jumping in and out
        // and run over one another along the line.
        const float radius = 1.0f + static_cast<float>((i % 5) == 0 ? 100 : (i % 5) == 1 ? 11 : (i % 5) == 3 ? 2 : 0) / 32.0f;
        // The largest radius reaches 9.7 * 4.125, about 40, either side of 50. The x values stay
        // between about 10 and 90, clear of the square at the origin.
        const float x = 9.7f * radius * std::cos(angle) + 50.0f;
        // Since y is computed from x, only float rounding takes a point off the line.
        flat.push_back(Vector2f(x, x * turn));
    }
    std::vector<Vector2f> pentagram;
    for (int i = 0; i < 5; ++i)
    {
        // Each step is two fifths of a turn, 144 degrees, which joins every second corner of a
        // pentagon and makes the star cross itself.
        const float angle = 6.2831853f * 2.0f * static_cast<float>(i) / 5.0f;
        pentagram.push_back(Vector2f(2.0f * std::cos(angle) - 20.0f, 2.0f * std::sin(angle)));
    }
    // One circle of 4,003 points round three times: each edge crosses the
    // other turns' edges near it, 8,000 crossings, most of a second in the
    // tessellator.
    std::vector<Vector2f> threeTurns;
    for (int i = 0; i < 4003; ++i)
    {
        // 4003 is not a multiple of 3, so a turn takes 1334 and a third steps. The points of one
        // turn fall between those of the others, and the turns cross instead of lying exactly on
        // each other.
        const float angle = 6.2831853f * 3.0f * static_cast<float>(i) / 4003.0f;
        threeTurns.push_back(Vector2f(8.0f * std::cos(angle) + 30.0f, 8.0f * std::sin(angle)));
    }
    const std::vector<Vector2f> square = Square(1.0f, false);
    struct Case
    {
        const char* name;
        std::vector<std::vector<Vector2f>> paths;
        const char* warning; // null: every path builds
        double keptArea;     // the pieces' area when they are the simple paths kept; 0 to skip
        Vector2f inside;     // a point the kept paths cover
        Vector2f outside;    // a point only a path left out covers
    };
    // The pentagram is probed at -18.3, inside the tip that ends at -18, because its middle is
    // wound twice and would be a hole by the odd rule. The point (30, 7.5) is inside the circle of
    // radius 8 round (30, 0), which three turns would fill. The two zigzags have 400 slanting
    // edges each, and 400 * 400 gives the 160,000 crossings; each probe lies in the base strip of
    // just one of them. Path numbers in the warnings count from 0.
    const Case cases[] = {
        {"a pentagram crossing itself five times builds", {pentagram, square}, nullptr, 0.0, Vector2f(-18.3f, 0),
         Vector2f(100, 100)},
        {"the path almost along a line is left out, the square kept", {square, flat},
         "path 1 (2000 points) left out", 4.0, Vector2f(0, 0), Vector2f(100, 100)},
        {"a circle of 4,003 points round three times is left out, the square kept", {square, threeTurns},
         "path 1 (4003 points) left out", 4.0, Vector2f(0, 0), Vector2f(30, 7.5f)},
        {"two zigzags each simple alone, crossing each other 160,000 times: the second is left out",
         {Zigzag(200, false), Zigzag(200, true)}, "path 1 (403 points) left out", 0.0, Vector2f(5.0f, -0.5f),
         Vector2f(-0.5f, 5.0f)},
    };
    for (const Case& test : cases)
    {
        // A fresh capture for each case keeps one case's warning from satisfying the next.
        testsupport::LogCapture log;
        GameObject& gameObject = MakeObject(test.name);
        PolygonCollider2D& polygon = AddPolygon(gameObject, test.paths);
        EXPECT_TRUE(polygon.OverlapPoint(test.inside)) << test.name;
        EXPECT_FALSE(polygon.OverlapPoint(test.outside)) << test.name;
        if (test.warning == nullptr)
        {
            EXPECT_EQ(polygon.GetErrorState(), kCollider2DNoError) << test.name;
            EXPECT_FALSE(log.Contains("left out")) << test.name;
            // The remaining checks concern a path left out, which this case does not have.
            continue;
        }
        EXPECT_EQ(polygon.GetErrorState(), kCollider2DSomeShapesIgnored) << test.name;
        EXPECT_TRUE(log.Contains(std::string("PolygonCollider2D on '") + test.name + "': " + test.warning)) << test.name;
        if (test.keptArea > 0.0)
        {
            EXPECT_NEAR(CheckPieces(polygon), test.keptArea, test.keptArea * 1e-3) << test.name;
        }
        // Cleared so that the check below sees only what the explicit rebuild and the move log.
        // The error state has to stay set even though the warning is not repeated.
        log.Clear();
        polygon.RebuildShape();
        TransformOf(gameObject).SetPosition(Vector3f(0.5f, 0, 0));
        EXPECT_FALSE(log.Contains("left out")) << test.name << ": said once, not at every rebuild";
        EXPECT_EQ(polygon.GetErrorState(), kCollider2DSomeShapesIgnored) << test.name;
    }
}

TEST_F(Collider2DShapesTest, ARebuildFollowsEveryChangeOfThePathsAndTheFrame)
{
    // Each step changes one thing the pieces are cut from, or nothing; the
    // pieces must always be the current paths' in the current frame.
    const std::vector<Vector2f> ell = {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1),
                                       Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)};
    // The ell covers three unit squares. Moving its inner corner from (1,1) to (2,2) fills the
    // notch, so the area goes from 3 to 4 while the point count stays at six; a comparison of
    // counts alone would miss the change.
    std::vector<Vector2f> filled = ell;
    filled[3] = Vector2f(2, 2); // the same count, one corner moved: a 2 x 2 square
    GameObject& gameObject = MakeObject("rock");
    PolygonCollider2D& polygon = AddPolygon(gameObject, {ell});
    Transform& transform = TransformOf(gameObject);
    const auto setPath = [&polygon](const std::vector<Vector2f>& path) {
        polygon.GetPolygonForChange().SetPath(0, path.data(), path.size());
        polygon.RebuildShape();
    };
    struct Case
    {
        const char* change;
        std::function<void()> apply;
        float area;
        Vector2f inside, outside;
    };
    // The expected values build up from step to step. Doubling x turns area 4 into 8, and moving
    // by 10 takes the probe from 3.5 to 13.5. The ell again gives 3 * 2 = 6, and (11, 1.5) is its
    // local (0.5, 1.5), in the upright arm. Most outside probes were inside at an earlier step, so
    // pieces kept from before would be noticed.
    const Case cases[] = {
        {"rebuilt unchanged", [&] { polygon.RebuildShape(); }, 3.0f, Vector2f(0.5f, 1.5f), Vector2f(1.5f, 1.5f)},
        {"a corner moved", [&] { setPath(filled); }, 4.0f, Vector2f(1.5f, 1.5f), Vector2f(2.5f, 1.5f)},
        {"the object scaled", [&] { transform.SetLocalScale(Vector3f(2, 1, 1)); }, 8.0f, Vector2f(3.5f, 1.5f),
         Vector2f(4.5f, 1.5f)},
        {"the object moved", [&] { transform.SetPosition(Vector3f(10, 0, 0)); }, 8.0f, Vector2f(13.5f, 1.5f),
         Vector2f(3.5f, 1.5f)},
        {"the first path again", [&] { setPath(ell); }, 6.0f, Vector2f(11.0f, 1.5f), Vector2f(13.5f, 1.5f)},
        {"disabled and enabled", [&] { polygon.SetEnabled(false); polygon.SetEnabled(true); }, 6.0f,
         Vector2f(11.0f, 1.5f), Vector2f(13.5f, 1.5f)},
        {"a second path", [&] {
             // A unit square at local x -3 to -2 lands at world x 4 to 6 after scaling by 2 and
             // moving by 10. It adds area 2, and the probe at x = 7 falls in the gap between the
             // two paths.
             const std::vector<Vector2f> beside = {Vector2f(-3, 0), Vector2f(-2, 0), Vector2f(-2, 1), Vector2f(-3, 1)};
             polygon.GetPolygonForChange().SetPathCount(2);
             polygon.GetPolygonForChange().SetPath(1, beside.data(), beside.size());
             polygon.RebuildShape();
         }, 8.0f, Vector2f(5.0f, 0.5f), Vector2f(7.0f, 0.5f)},
        {"back to one path", [&] {
             polygon.GetPolygonForChange().SetPathCount(1);
             polygon.RebuildShape();
         }, 6.0f, Vector2f(11.0f, 1.5f), Vector2f(5.0f, 0.5f)},
    };
    for (const Case& step : cases)
    {
        step.apply();
        EXPECT_NEAR(CheckPieces(polygon), step.area, 1e-3f) << step.change;
        EXPECT_TRUE(polygon.OverlapPoint(step.inside)) << step.change;
        EXPECT_FALSE(polygon.OverlapPoint(step.outside)) << step.change;
    }
}

TEST_F(Collider2DShapesTest, EdgePointsWeldAndTheLineIsOneShape)
{
    std::vector<Vector2f> points;
    for (int i = 0; i < 50; ++i)
    {
        // Each point goes in twice, so 100 points must weld down to 50.
        points.push_back(Vector2f(static_cast<float>(i), 0.0f));
        points.push_back(Vector2f(static_cast<float>(i), 0.0f));
    }
    GameObject& gameObject = MakeObject("terrain");
    EdgeCollider2D& edge = Add<EdgeCollider2D>(gameObject);
    ASSERT_TRUE(edge.SetPoints(points.data(), static_cast<int>(points.size())));
    // The line is stored as two fixtures, yet GetShapeCount reports the one shape it stands for.
    ASSERT_EQ(edge.GetFixtures().size(), 2u);
    EXPECT_EQ(edge.GetShapeCount(), 1);
    const b2ChainShape& chain = *static_cast<const b2ChainShape*>(edge.GetFixtures()[0]->GetShape());
    EXPECT_EQ(chain.m_count, 50);
    const AABB bounds = edge.GetBounds();
    // The points run from 0 to 49, half of which is 24.5; the 0.01 is the skin Box2D adds round a
    // chain.
    EXPECT_NEAR(bounds.GetExtent().x, 24.5f + 0.01f, 1e-4f) << "chains keep their skin in the bounds";
}

TEST_F(Collider2DShapesTest, ValidityTestMatchesWhatBox2DCanTake)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2f> points;
        bool valid;
    };
    // Near 20000 neighbouring floats are about 0.002 apart, so sides of 0.1 survive. Products of
    // the raw coordinates, near 4e8, are 32 apart as floats and could not show the triangle's area
    // of 0.005, so this case catches a test that multiplies them directly.
    const float far = 20000.0f;
    const Case cases[] = {
        {"unit triangle", {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}, true},
        {"two points", {Vector2f(0, 0), Vector2f(1, 0)}, false},
        {"welded", {Vector2f(0, 0), Vector2f(0.01f, 0), Vector2f(0, 0.01f)}, false},
        {"collinear", {Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)}, false},
        {"nine points", {Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0.5f), Vector2f(3, 1.5f), Vector2f(3, 3),
                         Vector2f(2, 4), Vector2f(1, 4.5f), Vector2f(0, 4), Vector2f(-1, 2)}, false},
        {"small piece far away",
         {Vector2f(far, far), Vector2f(far + 0.1f, far), Vector2f(far, far + 0.1f)}, true},
        {"not a number", {Vector2f(0, 0), Vector2f(NAN, 0), Vector2f(0, 1)}, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(IsValidPolygonShape(test.points.data(), static_cast<int>(test.points.size())), test.valid) << test.name;
}

TEST_F(Collider2DShapesTest, TriggerChangeRebuildsAndMaterialChangeDoesNot)
{
    GameObject& gameObject = MakeObject("box");
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    // Kept only to compare addresses, which tells a rebuilt fixture from an untouched one. It must
    // not be read after the trigger change below, which replaces the fixture.
    b2Fixture* before = box.GetFixtures()[0];
    box.SetIsTrigger(false);
    EXPECT_EQ(box.GetFixtures()[0], before) << "an unchanged value does nothing";
    box.SetIsTrigger(true);
    EXPECT_TRUE(box.GetFixtures()[0]->IsSensor());
    PhysicsMaterial2D* material = ProduceObject<PhysicsMaterial2D>();
    material->Reset();
    // Both setters clamp: friction stops at 100000 and bounciness at 1.
    material->SetFriction(150000.0f);
    EXPECT_EQ(material->GetFriction(), 100000.0f);
    material->SetBounciness(2.0f);
    EXPECT_EQ(material->GetBounciness(), 1.0f);
    box.SetMaterial(PPtr<PhysicsMaterial2D>(material));
    // A Box2D fixture holds its own copy of the friction, so assigning a material leaves the
    // existing fixture at 0.4 until Recreate makes a new one.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.4f) << "kept until the next rebuild";
    box.Recreate(true, nullptr);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 100000.0f);
    box.SetEnabled(false);
    // A disabled collider has no fixtures, so it overlaps nothing and has no attached body.
    EXPECT_EQ(box.GetShapeCount(), 0);
    EXPECT_FALSE(box.OverlapPoint(Vector2f(0, 0)));
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    DestroyObjectAndFree(material);
}

TEST_F(Collider2DShapesTest, ALoneFixtureIsRebuiltWithoutTheHeapAndAPolygonMovesBetweenOneAndSeveralPieces)
{
    GameObject& gameObject = MakeObject("box");
    BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
    // The counter is read after the collider is made, so the comparison covers just the two
    // Recreate calls, one with each value of the first argument.
    const uint64_t before = ThreadAllocationCounts::Get(kMemDynamicArray);
    box.Recreate(false, nullptr);
    box.Recreate(true, nullptr);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemDynamicArray), before) << "the box's fixture list came from the heap";
    ASSERT_EQ(box.GetShapeCount(), 1);
    // Every fixture points back to its collider, and the loop further down relies on this to find
    // the polygon's fixtures.
    EXPECT_EQ(box.GetFixtures()[0]->GetUserData().pointer, reinterpret_cast<uintptr_t>(&box));

    // One piece, then an L of three unit squares in several, then one again:
    // the list moves between the collider's own room and the heap.
    const std::vector<Vector2f> ell = {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1),
                                       Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)};
    PolygonCollider2D& polygon = AddPolygon(MakeObject("rock"), {Square(0.5f, false)});
    const std::vector<std::vector<Vector2f>> paths[] = {{ell}, {Square(0.5f, false)}, {ell}};
    // The ell has area 3 and needs several pieces; the unit square has area 1 and needs one. That
    // lets the area also tell which piece count to expect.
    const float areas[] = {3.0f, 1.0f, 3.0f};
    EXPECT_EQ(polygon.GetShapeCount(), 1);
    for (size_t i = 0; i < std::size(paths); ++i)
    {
        polygon.GetPolygonForChange().SetPathCount(1);
        polygon.GetPolygonForChange().SetPath(0, paths[i][0].data(), paths[i][0].size());
        polygon.RebuildShape();
        EXPECT_EQ(polygon.GetShapeCount() > 1, areas[i] > 1.0f) << i;
        EXPECT_NEAR(CheckPieces(polygon), areas[i], 1e-4f) << i;
        // Walks the body's own fixture list instead of the collider's, so a fixture left over from
        // an earlier rebuild would be counted. The ground body carries the box's fixture too,
        // hence the comparison of user data.
        int onBody = 0;
        for (b2Fixture* fixture = polygon.GetFixtures()[0]->GetBody()->GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext())
            onBody += fixture->GetUserData().pointer == reinterpret_cast<uintptr_t>(&polygon);
        EXPECT_EQ(onBody, polygon.GetShapeCount()) << i;
    }
}

} // namespace

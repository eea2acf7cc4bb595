/*
 * Builds small scenes of static 2D boxes and checks what the manager's ray, line, circle, box,
 * point, area and depth-ray queries report. StaticBox places the colliders, a query fills an array
 * or a capped buffer or returns one collider, and the test compares identity, order and distances
 * with values worked out from the layout. A position's z is the depth that queries filter and sort
 * on, so it matters even though the shapes are flat. Many tests create boxes out of their expected
 * order, so that creation order cannot pass for sorting.
 */
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// Serves both as an unlimited cast distance and, as -kInfinity to kInfinity, as a depth range that
// leaves no box out.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class QueriesTest : public Physics2DScene
{
protected:
    // The object gets a collider but no Rigidbody2D, so nothing moves it and the expected
    // coordinates hold without a step. A size of (2, 2) reaches 1 unit to each side of the
    // position.
    BoxCollider2D& StaticBox(const char* name, const Vector3f& position, const Vector2f& size)
    {
        GameObject& gameObject = MakeObject(name, position);
        BoxCollider2D& box = Add<BoxCollider2D>(gameObject);
        box.SetSize(size);
        return box;
    }
};

TEST_F(QueriesTest, ARayStartingInsideABoxHitsItFirstWithTheReversedNormal)
{
    BoxCollider2D& box = StaticBox("box", Vector3f(0, 0, 0), Vector2f(2, 2));
    BoxCollider2D& far = StaticBox("far", Vector3f(5, 0, 0), Vector2f(2, 2));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // The mask -5 has every bit set except bit 2, so it takes in every layer but layer 2.
    Manager().RaycastAll(Vector2f(0, 0), Vector2f(1, 0), kInfinity, -5, -kInfinity, kInfinity, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &box);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    // The ray crosses no face of the box it starts in, so the normal is its direction (1, 0)
    // turned round.
    EXPECT_EQ(hits[0].normal, Vector2f(-1.0f, 0.0f));
    EXPECT_EQ(hits[1].collider, &far);
    // The far box is centred at x = 5 with a half width of 1, so its near face is at 5 - 1 = 4.
    EXPECT_NEAR(hits[1].fraction, 4.0f, 1e-3f) << "an infinite ray's fraction is its distance";
    EXPECT_NEAR(hits[1].distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
}

TEST_F(QueriesTest, AZeroDirectionRayReturnsTheColliderHoldingTheOrigin)
{
    BoxCollider2D& box = StaticBox("box", Vector3f(0, 0, 0), Vector2f(2, 2));
    RaycastHit2D hit{};
    ASSERT_EQ(Manager().Raycast(Vector2f(0.5f, 0.5f), Vector2f(0, 0), kInfinity, -1, -kInfinity, kInfinity, &hit, 1), 1);
    EXPECT_EQ(hit.collider, &box);
    // With no direction to reverse, the normal stays zero, unlike that of a moving ray that starts
    // inside a box.
    EXPECT_EQ(hit.normal, Vector2f(0, 0));
    EXPECT_EQ(Manager().Raycast(Vector2f(5, 5), Vector2f(0, 0), kInfinity, -1, -kInfinity, kInfinity, &hit, 1), 0);
}

TEST_F(QueriesTest, FiltersByLayerDepthAndTriggers)
{
    BoxCollider2D& box = StaticBox("box", Vector3f(0, 0, 5), Vector2f(2, 2));
    box.GetGameObject().SetLayer(8);
    struct Case
    {
        int mask;
        float minDepth, maxDepth;
        bool hit;
    };
    // Layer 8 is bit 8, or 256, while 255 covers layers 0 to 7 only. The range 5 to -5 is given
    // backwards and still finds the box at z = 5, so the bounds are put in order and include their
    // ends. The range 5.5 to 9 starts just behind it.
    const Case cases[] = {{256, -kInfinity, kInfinity, true}, {255, -kInfinity, kInfinity, false},
                          {0, -kInfinity, kInfinity, false},  {-1, 5.0f, -5.0f, true},
                          {-1, 5.5f, 9.0f, false}};
    for (const Case& test : cases)
        EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, 0), test.mask, test.minDepth, test.maxDepth) == &box, test.hit)
            << test.mask << " " << test.minDepth;
    box.SetIsTrigger(true);
    Settings().SetRaycastsHitTriggers(false);
    // The same point and mask found the box while it was solid, so only the trigger setting can
    // account for the null.
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, 0), -1, -kInfinity, kInfinity), nullptr);
    RaycastHit2D hit{};
    EXPECT_EQ(Manager().Linecast(Vector2f(-5, 0), Vector2f(5, 0), -1, -kInfinity, kInfinity, &hit, 1), 0);
}

TEST_F(QueriesTest, OverlapsComeInAscendingDepthAndBuffersTakeTheNearest)
{
    // The depths are created as 2, -1, 0, so neither creation order nor its reverse gives the
    // expected -1, 0, 2.
    BoxCollider2D& back = StaticBox("back", Vector3f(0, 0, 2), Vector2f(2, 2));
    BoxCollider2D& front = StaticBox("front", Vector3f(0, 0, -1), Vector2f(2, 2));
    BoxCollider2D& middle = StaticBox("middle", Vector3f(0, 0, 0), Vector2f(2, 2));
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    Manager().OverlapPointAll(Vector2f(0, 0), -1, -kInfinity, kInfinity, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], &front);
    EXPECT_EQ(found[1], &middle);
    EXPECT_EQ(found[2], &back);

    // The row lies at y = 10, clear of the three boxes at the origin. Its centres are x = 3, 5, 7,
    // 9 and 11, so the near faces start at 2.5 and 4.5.
    for (int i = 0; i < 5; ++i)
        StaticBox("row", Vector3f(3.0f + 2.0f * i, 10, 0), Vector2f(1, 1));
    RaycastHit2D hits[2];
    // Five boxes lie on the ray, but the result counts the hits written, not the hits found.
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 10), Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity, hits, 2), 2);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-3f);
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 10), Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity, hits, 0), 0);
}

// The capped forms gather their hits on the stack first and go to the heap
// past its room: 24 boxes in a row, read 20 at a time, nearest first.
TEST_F(QueriesTest, CappedCastsPastTheirStackRoomKeepEveryHitInOrder)
{
    constexpr int kBoxes = 24, kCapacity = 20;
    for (int i = 0; i < kBoxes; ++i)
        StaticBox("row", Vector3f(3.0f + 2.0f * i, 0, static_cast<float>(i)), Vector2f(1, 1));
    struct Case
    {
        const char* name;
        // Each lambda has a type of its own; std::function lets them share one array and one loop.
        std::function<int(RaycastHit2D*)> cast;
    };
    const Case cases[] = {
        {"raycast", [&](RaycastHit2D* h) { return Manager().Raycast(Vector2f(0, 0), Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity, h, kCapacity); }},
        {"linecast", [&](RaycastHit2D* h) { return Manager().Linecast(Vector2f(0, 0), Vector2f(100, 0), -1, -kInfinity, kInfinity, h, kCapacity); }},
        {"circle cast", [&](RaycastHit2D* h) { return Manager().CircleCast(Vector2f(0, 0), 0.25f, Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity, h, kCapacity); }},
        {"box cast", [&](RaycastHit2D* h) { return Manager().BoxCast(Vector2f(0, 0), Vector2f(0.5f, 0.5f), 0.0f, Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity, h, kCapacity); }},
    };
    for (const Case& test : cases)
    {
        // A fresh buffer for each cast keeps hits of the previous one from passing as its own.
        RaycastHit2D hits[kCapacity];
        ASSERT_EQ(test.cast(hits), kCapacity) << test.name;
        // The point lies on the box's face, not at the moving shape's centre, so one formula
        // serves all four casts. The last hit read is at 2.5 + 2 * 19 = 40.5.
        for (int i = 0; i < kCapacity; ++i)
            EXPECT_NEAR(hits[i].point.x, 2.5f + 2.0f * i, 0.05f) << test.name << " hit " << i;
    }
    // Along the depth: one box at each z in front of the camera's ray.
    for (int i = 0; i < kBoxes; ++i)
        StaticBox("stack", Vector3f(0, 10, static_cast<float>(i)), Vector2f(1, 1));
    RaycastHit2D hits[kCapacity];
    // The stack is at y = 10, away from the row at y = 0. Starting at z = -10, the ray meets box i
    // after 10 + i units, so the last one kept is at 29.
    ASSERT_EQ(Manager().GetRayIntersection(Vector3f(0, 10, -10), Vector3f(0, 0, 1), kInfinity, -1, hits, kCapacity),
              kCapacity);
    for (int i = 0; i < kCapacity; ++i)
        EXPECT_NEAR(hits[i].distance, 10.0f + i, 1e-3f) << "depth hit " << i;
}

TEST_F(QueriesTest, ARayFromTheCameraOrdersCollidersAlongItsDepth)
{
    BoxCollider2D& z2 = StaticBox("z2", Vector3f(0, 0, 2), Vector2f(2, 2));
    BoxCollider2D& z0 = StaticBox("z0", Vector3f(0, 0, 0), Vector2f(2, 2));
    BoxCollider2D& z1 = StaticBox("z1", Vector3f(0, 0, 1), Vector2f(2, 2));
    // It shares a depth with z1 but lies 30 units to the side, so it must not be among the three
    // hits.
    StaticBox("aside", Vector3f(30, 0, 1), Vector2f(2, 2));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Manager().GetRayIntersectionAll(Vector3f(0.5f, 0.5f, -10), Vector3f(0, 0, 1), kInfinity, -1, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &z0);
    EXPECT_EQ(hits[1].collider, &z1);
    EXPECT_EQ(hits[2].collider, &z2);
    EXPECT_NEAR(hits[0].distance, 10.0f, 1e-4f);
    hits.clear();
    // Moving along x, the ray stays at z = -10 and never reaches a collider's depth.
    Manager().GetRayIntersectionAll(Vector3f(0, 0, -10), Vector3f(1, 0, 0), kInfinity, -1, hits);
    EXPECT_TRUE(hits.empty()) << "a ray parallel to the plane";
}

TEST_F(QueriesTest, CircleCastsSkipWhatTheyStartInAndHitTheRestAtTheTimeOfImpact)
{
    // The circle of radius 1 covers this box completely at the start of its cast.
    BoxCollider2D& start = StaticBox("start", Vector3f(0, 0, 0), Vector2f(1, 1));
    BoxCollider2D& wall = StaticBox("wall", Vector3f(10, 0, 0), Vector2f(2, 10));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Manager().CircleCastAll(Vector2f(0, 0), 1.0f, Vector2f(1, 0), 16.0f, -1, -kInfinity, kInfinity, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &wall);
    // The circle touches the wall's face at x = 9 when its centre is at 8: half way.
    EXPECT_NEAR(hits[0].fraction, 0.5f, 0.02f);
    EXPECT_NEAR(hits[0].centroid.x, 8.0f, 0.2f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 9.0f, 0.05f);
    (void)start;
    hits.clear();
    // Turned by 45 degrees, the unit box reaches about 0.71 from its centre. Its lowest corner
    // passes at y = 2.29, above the start box's top at 0.5, so only the wall is hit.
    Manager().BoxCastAll(Vector2f(0, 3), Vector2f(1, 1), 45.0f, Vector2f(1, 0), kInfinity, -1, -kInfinity, kInfinity,
                         hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.x, 9.0f, 0.05f);
    hits.clear();
    Manager().CircleCastAll(Vector2f(0, 0), 0.0001f, Vector2f(1, 0), 16.0f, -1, -kInfinity, kInfinity, hits);
    EXPECT_TRUE(hits.empty()) << "a radius of 0.0001 or less hits nothing";
}

TEST_F(QueriesTest, DegenerateInputGivesNothing)
{
    StaticBox("box", Vector3f(0, 0, 0), Vector2f(2, 2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    Manager().LinecastAll(Vector2f(nan, 0), Vector2f(1, 0), -1, -kInfinity, kInfinity, hits);
    Manager().RaycastAll(Vector2f(-5, 0), Vector2f(nan, 0), 10.0f, -1, -kInfinity, kInfinity, hits);
    // With a finite radius this cast would run from x = -5 to 5, straight through the box, so an
    // empty result comes from the NaN and not from a miss.
    Manager().CircleCastAll(Vector2f(-5, 0), nan, Vector2f(1, 0), 10.0f, -1, -kInfinity, kInfinity, hits);
    Manager().BoxCastAll(Vector2f(-5, 0), Vector2f(kInfinity, 1), 0.0f, Vector2f(1, 0), 10.0f, -1, -kInfinity,
                         kInfinity, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(Manager().OverlapArea(Vector2f(nan, 0), Vector2f(1, 1), -1, -kInfinity, kInfinity), nullptr);
    // Finite corners inside the box do find it, which shows that the null above is due to the NaN.
    EXPECT_NE(Manager().OverlapArea(Vector2f(-0.5f, -0.5f), Vector2f(0.5f, 0.5f), -1, -kInfinity, kInfinity), nullptr);
    // The centre is outside the box, whose face is at x = 1, but the circle reaches back to 1.5 -
    // 0.6 = 0.9.
    EXPECT_NE(Manager().OverlapCircle(Vector2f(1.5f, 0), 0.6f, -1, -kInfinity, kInfinity), nullptr);
}

} // namespace

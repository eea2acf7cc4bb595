/*
 * Checks rays, segment batches, sphere and capsule casts, overlaps and body sweeps against small
 * scenes whose distances can be worked out by hand. The queries enter by three ways: the manager's
 * methods, a collider's or body's own test, and the service functions that answer with instance
 * IDs. Most scenes are never stepped, so even dynamic boxes stay where they were made. The
 * threaded test is the exception: its workers cast through the service functions while the main
 * thread steps and changes the scene.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/queries/PhysicsRaycast.h"
#include "Runtime/physics/queries/RaycastTexCoord.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <atomic>
#include <limits>
#include <set>

class QueriesTest : public PhysicsScene
{
};

namespace
{
const Vector3f kDown(0, -1, 0);
} // namespace

TEST_F(QueriesTest, TheClosestHitAllHitsAndTheLayerMask)
{
    // Along the ray at x = z = 0 the tops lie at y = 0.5 (low), 3.5 (high) and 6.5 (ball). From y
    // = 10 the ball is therefore met first, at 10 - 6.5 = 3.5.
    BoxCollider& low = MakeBox("low", Vector3f(0, 0, 0), Vector3f(2, 1, 2), false);
    BoxCollider& high = MakeBox("high", Vector3f(0, 3, 0), Vector3f(1, 1, 1), false);
    GameObject& ballObject = MakeObject("ball", Vector3f(0, 6, 0));
    Add<SphereCollider>(ballObject);
    high.GetGameObject().SetLayer(2);
    const Ray ray(Vector3f(0, 10, 0), kDown);

    RaycastHit hit;
    ASSERT_TRUE(Manager().Raycast(ray, std::numeric_limits<float>::infinity(), hit, -1));
    EXPECT_EQ(hit.collider, ballObject.QueryComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    // Layer 2 out of the mask, the ball short of the reach.
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(0, 5, 0), kDown), 100.0f, hit, ~(1 << 2)));
    // The ray started at y = 5, under the ball's bottom at 5.5, and the mask dropped the high box
    // on layer 2, so the low box is the first one left.
    EXPECT_EQ(hit.collider, &low);
    // The ball's top is 3.5 away, so a reach of 3.4 falls short and 3.6 is enough. Nothing nearer
    // can answer instead.
    EXPECT_FALSE(Manager().Raycast(ray, 3.4f, hit, -1));
    EXPECT_TRUE(Manager().RaycastTest(ray, 3.6f, -1));
    EXPECT_FALSE(Manager().RaycastTest(ray, 3.4f, -1));

    // Gathered in a set, so the test does not depend on the order in which RaycastAll lists its
    // hits.
    std::set<const Collider*> all;
    for (const RaycastHit& each : Manager().RaycastAll(ray, 100.0f, -1))
        all.insert(each.collider);
    EXPECT_EQ(all, (std::set<const Collider*>{&low, &high, ballObject.QueryComponent<SphereCollider>()}));
    EXPECT_EQ(Manager().RaycastAll(ray, 100.0f, 1 << 2).size(), 1u);

    // The collider's own test sees only it.
    ASSERT_TRUE(low.Raycast(ray, 100.0f, hit));
    EXPECT_EQ(hit.collider, &low);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
    // The low box spans x from -1 to 1, so a ray down at x = 5 passes it by.
    EXPECT_FALSE(low.Raycast(Ray(Vector3f(5, 10, 0), kDown), 100.0f, hit));
}

TEST_F(QueriesTest, TriggersAreSeenOrNotAsTheManagerSaidWhenTheyWereMade)
{
    const Ray ray(Vector3f(0, 10, 0), kDown);
    // The setting has to be off before the box becomes a trigger, because the trigger keeps the
    // answer that held at that moment.
    Manager().SetRaycastsHitTriggers(false);
    BoxCollider& hidden = MakeBox("hidden", Vector3f(0, 0, 0), Vector3f(1, 1, 1), false);
    hidden.SetIsTrigger(true);
    RaycastHit hit;
    EXPECT_FALSE(Manager().Raycast(ray, 100.0f, hit, -1));
    // Turning the setting on later does not bring back the trigger made before it. The one made
    // afterwards is hit.
    Manager().SetRaycastsHitTriggers(true);
    EXPECT_FALSE(Manager().Raycast(ray, 100.0f, hit, -1));
    BoxCollider& seen = MakeBox("seen", Vector3f(0, 3, 0), Vector3f(1, 1, 1), false);
    seen.SetIsTrigger(true);
    ASSERT_TRUE(Manager().Raycast(ray, 100.0f, hit, -1));
    EXPECT_EQ(hit.collider, &seen);
}

TEST_F(QueriesTest, AMeshHitCarriesItsFaceAndTextureCoordinate)
{
    // Two triangles over a square, its texture spanning 0..1.
    Mesh& square = MakeMesh({Vector3f(-1, 0, -1), Vector3f(-1, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, -1)},
                            {0, 1, 2, 0, 2, 3});
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    ASSERT_TRUE(square.SetUV(0, uvs, 4));
    GameObject& object = MakeObject("square", Vector3f(0, 0, 0));
    MeshCollider& collider = Add<MeshCollider>(object);
    collider.SetSharedMesh(PPtr<Mesh>(&square));
    // The points keep off the diagonal, where either face could answer. The first, (-0.5, 0.5),
    // has z > x and so lies on face 0, with the texture coordinate ((-0.5 + 1) / 2, (0.5 + 1) / 2)
    // = (0.25, 0.75).
    const struct
    {
        float x, z;
        UInt32 face;
    } cases[] = {{-0.5f, 0.5f, 0}, {0.5f, -0.5f, 1}, {0.9f, 0.1f, 1}, {-0.2f, 0.6f, 0}};
    for (const auto& c : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(c.x, 2, c.z), kDown), 10.0f, hit, -1));
        EXPECT_EQ(hit.faceID, c.face);
        const Vector2f uv = CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 0);
        // The texture runs with x and z from the corner (-1, -1).
        EXPECT_NEAR(uv.x, (c.x + 1) / 2, 1e-5f) << c.x << " " << c.z;
        EXPECT_NEAR(uv.y, (c.z + 1) / 2, 1e-5f) << c.x << " " << c.z;
        // Without a second set the first answers; a box has none.
        EXPECT_EQ(CalculateRaycastTexCoord(hit.collider, hit.uv, hit.point, hit.faceID, 1), uv);
    }
    BoxCollider& box = MakeBox("box", Vector3f(5, 0, 0), Vector3f(1, 1, 1), false);
    EXPECT_EQ(CalculateRaycastTexCoord(&box, Vector2f(0.2f, 0.2f), Vector3f(0, 0, 0), 0, 0), Vector2f(0, 0));
    // The mesh has faces 0 and 1; a face index past the end answers zero instead of reading beyond
    // the triangles.
    EXPECT_EQ(CalculateRaycastTexCoord(&collider, Vector2f(0.2f, 0.2f), Vector3f(0, 0, 0), 7, 0), Vector2f(0, 0));
}

TEST_F(QueriesTest, TheServiceRayNamesTheBodyOrTheColliderItself)
{
    // The wall's near side is at z = 5 - 0.5 = 4.5 and the crate's at x = 3 - 0.5 = 2.5. The last
    // ray, with a reach of 2, stops before the crate.
    BoxCollider& wall = MakeBox("wall", Vector3f(0, 0, 5), Vector3f(4, 4, 1), false);
    BoxCollider& crate = MakeBox("crate", Vector3f(3, 0, 0), Vector3f(1, 1, 1), true);
    RaycastServiceHit hit{};
    ASSERT_TRUE(RaycastForService(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), 10.0f, -1, hit));
    EXPECT_EQ(hit.colliderInstanceID, wall.GetInstanceID());
    // A static collider has no body, so the body's ID repeats the collider's own. A caller cannot
    // take a filled body ID as proof of a Rigidbody.
    EXPECT_EQ(hit.bodyInstanceID, wall.GetInstanceID());
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
    ASSERT_TRUE(RaycastForService(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), 10.0f, -1, hit));
    EXPECT_EQ(hit.colliderInstanceID, crate.GetInstanceID());
    // With a body the two IDs differ: the collider's own and its Rigidbody's.
    EXPECT_EQ(hit.bodyInstanceID, crate.GetRigidbody()->GetInstanceID());
    EXPECT_FALSE(RaycastForService(Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), 2.0f, -1, hit));
}

TEST_F(QueriesTest, SegmentBatchesFindEveryShapeInADenseSceneAndSkipTriggers)
{
    // 400 boxes in a row, each segment dropped onto one of them: more shapes
    // than a fixed buffer of 256 holds.
    constexpr int kBoxes = 400;
    for (int i = 0; i < kBoxes; ++i)
        MakeBox("tile", Vector3f(static_cast<float>(i), 0, 0), Vector3f(0.8f, 1, 0.8f), false);
    // The trigger spans y from 1.5 to 2.5 above tile 0, right in the way of segment 0. If it
    // counted, that segment would end at 2.5 and not on the tile's top at 0.5.
    BoxCollider& zone = MakeBox("zone", Vector3f(0, 2, 0), Vector3f(1, 1, 1), false);
    zone.SetIsTrigger(true);
    dynamic_array<SegmentRecord> segments(kMemTempAlloc);
    for (int i = 0; i < kBoxes; ++i)
        segments.push_back(SegmentRecord{i, Vector3f(static_cast<float>(i), 5, 0), Vector3f(static_cast<float>(i), -5, 0)});
    // Between two boxes, and one too short to count.
    segments.push_back(SegmentRecord{kBoxes, Vector3f(10.5f, 5, 0), Vector3f(10.5f, -5, 0)});
    // It starts on the top face of tile 3 and is about 1e-7 long. The expected count of 400 shows
    // that neither this segment nor the one in the gap from 10.4 to 10.6 leaves a hit.
    segments.push_back(SegmentRecord{kBoxes + 1, Vector3f(3, 0.5f, 0), Vector3f(3, 0.5f - 1e-7f, 0)});
    // One slot for each segment, 402 in all, which is the most that one hit per segment can fill.
    std::vector<RaycastSegmentHit> hits(segments.size());
    const int count = RaycastSegmentsForService(segments, hits.data(), -1, false);
    ASSERT_EQ(count, kBoxes);
    for (int i = 0; i < count; ++i)
    {
        // Hits are packed from the front, and segmentIndex leads back to the segment. Here the
        // first 400 segments all hit, so the two numbers agree.
        EXPECT_EQ(hits[i].segmentIndex, i);
        EXPECT_NEAR(hits[i].point.y, 0.5f, 1e-5f) << "segment " << i << " hit the trigger or another box";
        EXPECT_NEAR(hits[i].point.x, static_cast<float>(i), 1e-5f);
    }
    // Statics only: a body's box is left out.
    BoxCollider& crate = MakeBox("crate", Vector3f(1000, 0, 0), Vector3f(1, 1, 1), true);
    dynamic_array<SegmentRecord> one(kMemTempAlloc);
    one.push_back(SegmentRecord{0, Vector3f(1000, 5, 0), Vector3f(1000, -5, 0)});
    EXPECT_EQ(RaycastSegmentsForService(one, hits.data(), -1, true), 0);
    ASSERT_EQ(RaycastSegmentsForService(one, hits.data(), -1, false), 1);
    EXPECT_EQ(hits[0].bodyInstanceID, crate.GetRigidbody()->GetInstanceID());
}

namespace
{
// Shared by the main thread and the three workers without a lock, hence the atomics. The counts
// are judged on the main thread after the workers have been joined.
struct WorkerRays
{
    std::atomic<bool> stop{false};
    std::atomic<int> casts{0};
    std::atomic<int> misses{0};
};

// A worker's body. Each round makes one single ray and one batch of 20 statics-only segments, so a
// round adds one to casts but can add two to misses.
int32_t CastWhileTheMainThreadSteps(void* data)
{
    WorkerRays& rays = *static_cast<WorkerRays*>(data);
    dynamic_array<SegmentRecord> segments(kMemTempAlloc);
    for (int i = 0; i < 20; ++i)
        segments.push_back(SegmentRecord{i, Vector3f(static_cast<float>(i), 5, 0), Vector3f(static_cast<float>(i), -5, 0)});
    RaycastSegmentHit hits[20];
    // Goes on until the main thread says stop and the workers together have made 50 rounds. Even
    // if the main loop ends before a worker gets going, the minimum is still reached.
    while (!rays.stop.load() || rays.casts.load() < 50)
    {
        RaycastServiceHit hit{};
        if (!RaycastForService(Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), 20.0f, -1, hit))
            rays.misses.fetch_add(1);
        if (RaycastSegmentsForService(segments, hits, -1, true) != 20)
            rays.misses.fetch_add(1);
        rays.casts.fetch_add(1);
    }
    return 0;
}
} // namespace

TEST_F(QueriesTest, WorkersCastWhileTheMainThreadSimulatesAndChangesTheScene)
{
    // Twenty boxes at x = 0 to 19, one under each worker segment. They stay in place throughout,
    // so a failed ray or a batch count other than 20 can only come from a query disturbed by the
    // changes.
    for (int i = 0; i < 20; ++i)
        MakeBox("ground", Vector3f(static_cast<float>(i), 0, 0), Vector3f(0.9f, 1, 1), false);
    // Lives on this function's stack while the workers hold a pointer to it, so they must be
    // joined before the function returns.
    WorkerRays rays;
    Thread workers[3];
    for (Thread& worker : workers)
        worker.Start(&CastWhileTheMainThreadSteps, &rays);
    // Bodies fall, land and are made and destroyed while the workers cast.
    for (int i = 0; i < 40; ++i)
    {
        // Made at z = 2, so it spans 1.5 to 2.5 there, away from the rays at z = 0 and the
        // ground's edge at 0.5.
        BoxCollider& box = MakeBox("falling", Vector3f(static_cast<float>(i % 20), 3, 2), Vector3f(1, 1, 1), true);
        Step(2);
        if (i % 3 == 0)
            Destroy(box.GetGameObject());
    }
    // Must come before the joins: the workers do not leave their loop until stop is set.
    rays.stop.store(true);
    for (Thread& worker : workers)
        worker.Join(false);
    EXPECT_GE(rays.casts.load(), 50);
    EXPECT_EQ(rays.misses.load(), 0);
}

TEST_F(QueriesTest, SphereCastsOverlapsAndSweepsThroughTheManagerAndTheBody)
{
    const float inf = std::numeric_limits<float>::infinity();
    BoxCollider& low = MakeBox("low", Vector3f(0, 0, 0), Vector3f(2, 1, 2), false);
    BoxCollider& high = MakeBox("high", Vector3f(0, 3, 0), Vector3f(1, 1, 1), false);
    high.GetGameObject().SetLayer(2);
    BoxCollider& zone = MakeBox("zone", Vector3f(0, 6, 0), Vector3f(1, 1, 1), false);
    zone.SetIsTrigger(true);

    // A sphere of radius 0.25 down from y = 10: the trigger's top at 6.5 first.
    RaycastHit hit;
    // A capsule whose two ends are the same point is cast as a sphere. Its centre stops one radius
    // above the trigger's top, at 6.75, so it has travelled 3.25.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, 10, 0), Vector3f(0, 10, 0), 0.25f, kDown, inf, hit, -1));
    EXPECT_EQ(hit.collider, &zone);
    EXPECT_NEAR(hit.distance, 3.25f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-5f);
    // A sweep leaves the texture coordinate at zero, unlike a ray on a mesh.
    EXPECT_EQ(hit.uv, Vector2f(0, 0));
    // Starting at y = 5 the sphere's top is at 5.25, already under the trigger's bottom at 5.5.
    // With layer 2 masked out it goes down to 0.5 + 0.25 = 0.75, a distance of 4.25.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 5, 0), 0.25f, kDown, 100.0f, hit, ~(1 << 2)));
    EXPECT_EQ(hit.collider, &low);
    EXPECT_NEAR(hit.distance, 4.25f, 1e-5f);
    EXPECT_FALSE(Manager().CapsuleCast(Vector3f(0, 10, 0), Vector3f(0, 10, 0), 0.25f, kDown, 3.2f, hit, -1));
    // A lying capsule, by the convex cast.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(-0.3f, 5, 0), Vector3f(0.3f, 5, 0), 0.25f, kDown, 100.0f, hit,
                                      ~(1 << 2)));
    // The expected distance is the sphere's, but the tolerance is wider: 2e-3 where the sphere
    // cast is held to 1e-5.
    EXPECT_NEAR(hit.distance, 4.25f, 2e-3f);
    std::set<const Collider*> swept;
    for (const RaycastHit& each : Manager().CapsuleCastAll(Vector3f(0, 10, 0), Vector3f(0, 10, 0), 0.25f, kDown,
                                                           inf, -1))
        swept.insert(each.collider);
    EXPECT_EQ(swept, (std::set<const Collider*>{&low, &high, &zone}));

    // Overlaps: the trigger counts; the mask leaves layer 2 out.
    std::set<const Collider*> near;
    // The centre at 4.5 is exactly 1 from the high box's top (3.5) and from the trigger's bottom
    // (5.5). A radius of 1.05 touches both, and 0.9 touches neither.
    for (Collider* each : Manager().OverlapSphere(Vector3f(0, 4.5f, 0), 1.05f, -1))
        near.insert(each);
    EXPECT_EQ(near, (std::set<const Collider*>{&high, &zone}));
    EXPECT_EQ(Manager().OverlapSphere(Vector3f(0, 4.5f, 0), 1.05f, ~(1 << 2)).size(), 1u);
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(0, 4.5f, 0), 1.05f, -1));
    EXPECT_FALSE(Manager().CheckSphere(Vector3f(0, 4.5f, 0), 0.9f, -1));
    // The capsule's near end at x = 1.5 is 0.5 from the low box's side at x = 1, so a radius of
    // 0.6 touches it and 0.4 does not.
    EXPECT_TRUE(Manager().CheckCapsule(Vector3f(3, 0, 0), Vector3f(1.5f, 0, 0), 0.6f, -1));
    EXPECT_FALSE(Manager().CheckCapsule(Vector3f(3, 0, 0), Vector3f(1.5f, 0, 0), 0.4f, -1));

    // A body's sweep: its sphere meets the low box's side, its own box is passed by.
    GameObject& mover = MakeObject("mover", Vector3f(5, 0, 0));
    Rigidbody& body = Add<Rigidbody>(mover);
    body.SetUseGravity(false);
    Add<SphereCollider>(mover).SetRadius(0.5f);
    ASSERT_TRUE(body.SweepTest(Vector3f(-1, 0, 0), inf, hit));
    EXPECT_EQ(hit.collider, &low);
    // The sphere's centre goes from x = 5 to 1.5, one radius short of the box's side at 1: 3.5 in
    // all. The normal points back towards the mover.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
    EXPECT_FALSE(body.SweepTest(Vector3f(-1, 0, 0), 3.4f, hit));
    // One hit: the high box starts at y = 2.5, far above the sphere's path, and the body's own
    // collider is not reported.
    EXPECT_EQ(body.SweepTestAll(Vector3f(-1, 0, 0), inf).size(), 1u);
    EXPECT_TRUE(body.SweepTestAll(Vector3f(1, 0, 0), inf).empty());
    // An inactive body sweeps nothing, even with the low box still in its path.
    mover.SetActive(false);
    EXPECT_FALSE(body.SweepTest(Vector3f(-1, 0, 0), inf, hit));
}

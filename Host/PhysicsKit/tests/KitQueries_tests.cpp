// Ray casts and box overlaps against closed forms.

#include "KitTestWorld.h"

#include <cmath>
#include <set>
#include <thread>

namespace
{
// One row of a table for CheckCases. The direction may have any nonzero length, as it is
// normalised before the cast, so distance is in world units. Rows that miss leave distance and
// normal at zero, since neither is read for them.
struct RayCase
{
    const char* name;
    NxVec3 origin;
    NxVec3 direction;
    NxReal maxDistance;
    bool hits;
    NxReal distance;
    NxVec3 normal;
};

// The vector must not be zero: the division would give components that are not finite.
NxVec3 Unit(NxVec3 v)
{
    return v * (1.0f / v.magnitude());
}

// The ASSERT leaves only this helper: a wrong hit or miss drops the remaining rows of the table,
// while the calling test goes on with its next shape.
void CheckCases(NxShape& shape, const std::vector<RayCase>& cases)
{
    for (const RayCase& c : cases)
    {
        NxRaycastHit hit;
        const NxRay ray{c.origin, Unit(c.direction)};
        const bool found = shape.raycast(ray, c.maxDistance, 0xFFFFFFFF, hit, false);
        ASSERT_EQ(found, c.hits) << c.name;
        if (!found)
            continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
        ExpectNear(hit.worldNormal, c.normal, 1e-5f, c.name);
        // The impact is measured against the expected distance, not the reported one, so a wrong
        // distance cannot vouch for an equally wrong point.
        ExpectNear(hit.worldImpact, ray.orig + ray.dir * c.distance, 1e-5f, c.name);
        EXPECT_EQ(hit.shape, &shape) << c.name;
    }
}
} // namespace

using KitQueries = KitWorld;

TEST_F(KitQueries, PrimitivesAnswerTheirClosedForms)
{
    // The second vector holds half extents: the box reaches from -1 to 1 in x, -2 to 2 in y and -3
    // to 3 in z. A ray from x = 5 therefore meets it after 4 units, and a reach of 3.9 falls just
    // short.
    NxActor* box = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 2, 3));
    const float s = std::sqrt(0.5f);
    // The slanted ray passes x = -1 at y = 3.5, above the box, then drops 2 units to the top face
    // at x = 0.5. Its path there is 2 / s = sqrt(8).
    CheckCases(*box->getShapes()[0], {
        {"box +x face", {5, 0.5f, 1}, {-1, 0, 0}, 100, true, 4, {1, 0, 0}},
        {"box -z face", {0, 0, -10}, {0, 0, 1}, 100, true, 7, {0, 0, -1}},
        {"box beyond reach", {5, 0, 0}, {-1, 0, 0}, 3.9f, false, 0, {}},
        {"box missed", {5, 2.5f, 0}, {-1, 0, 0}, 100, false, 0, {}},
        {"box from inside", {0, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"box pointing away", {5, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
        {"box slanted onto +y", {-1.5f, 4, 0}, {s, -s, 0}, 100, true, std::sqrt(8.0f), {0, 1, 0}},
    });
    NxSphereShapeDesc sphereDesc;
    sphereDesc.radius = 2.0f;
    NxActor* sphere = Make(sphereDesc, At(NxVec3(10, 0, 0)), false);
    // Off centre by 1 with radius 2, half the chord is sqrt(4 - 1), so the ray enters at z =
    // -sqrt(3). The normal is that offset (1, 0, -sqrt(3)) divided by the radius.
    CheckCases(*sphere->getShapes()[0], {
        {"sphere head on", {10, 0, -5}, {0, 0, 1}, 100, true, 3, {0, 0, -1}},
        {"sphere off centre", {11, 0, -5}, {0, 0, 1}, 100, true, 5 - std::sqrt(3.0f), {0.5f, 0, -std::sqrt(3.0f) / 2}},
        {"sphere missed", {12.1f, 0, -5}, {0, 0, 1}, 100, false, 0, {}},
        {"sphere from inside", {10, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
    });
    // A capsule turned 90 degrees about z lies along x.
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.radius = 0.5f;
    // Height is the distance between the cap centres, without the caps: they lie at x = -1 and 1,
    // and the whole shape ends at 1.5. At x = 1.3 the ray is 0.3 past a centre, so it enters
    // sqrt(0.25 - 0.09) = 0.4 before the axis.
    capsuleDesc.height = 2.0f;
    NxActor* capsule = Make(capsuleDesc, At(NxVec3(0, 10, 0), RotationZ(1.5707963f)), false);
    CheckCases(*capsule->getShapes()[0], {
        {"capsule side", {0.5f, 10, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
        {"capsule cap along its axis", {-5, 10, 0}, {1, 0, 0}, 100, true, 3.5f, {-1, 0, 0}},
        {"capsule cap off axis", {1.3f, 10, -5}, {0, 0, 1}, 100, true, 5 - 0.4f, {0.6f, 0, -0.8f}},
        {"capsule past its cap", {1.6f, 10, -5}, {0, 0, 1}, 100, false, 0, {}},
    });
}

// From tens of units away the squared distances dwarf the radius: the entry
// must still be good to the float spacing there, against double arithmetic.
TEST_F(KitQueries, FarRaysIntoRoundShapesKeepTheirDigits)
{
    // At 50 units the squared distance is about 2500, where neighbouring floats are some 0.00024
    // apart, against a squared radius of 0.36.
    NxSphereShapeDesc sphereDesc;
    sphereDesc.radius = 0.6f;
    NxShape& sphere = *Make(sphereDesc, At(NxVec3(0, 0, 0)), false)->getShapes()[0];
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.radius = 0.6f;
    // The cap centres are at y = 99.55 and 100.45. The cap ray comes down onto the upper one; the
    // side ray at y = 100.1 passes between them.
    capsuleDesc.height = 0.9f;
    NxShape& capsule = *Make(capsuleDesc, At(NxVec3(0, 100, 0)), false)->getShapes()[0];
    struct FarCase
    {
        const char* name;
        NxShape* shape;
        NxVec3 centre; // of the sphere the ray enters: the sphere, a cap, or the side's circle at the hit's height
        NxVec3 origin;
        NxVec3 direction;
        // True measures from the capsule's y axis: the y parts of origin and direction are zeroed,
        // so the centre's y does not matter.
        bool side;
    };
    const FarCase cases[] = {
        {"sphere from 50 units", &sphere, {0, 0, 0}, {50, 0.35f, -0.2f}, {-1, 0, 0}, false},
        {"sphere slanted from 40 units", &sphere, {0, 0, 0}, {-23, 31, 12.5f}, {23.2f, -31, -12.1f}, false},
        {"capsule cap from 30 units", &capsule, {0, 100.45f, 0}, {14, 126, 3}, {-13.8f, -25.2f, -3.1f}, false},
        {"capsule side from 45 units", &capsule, {0, 0, 0}, {45, 100.1f, 0.4f}, {-1, 0, 0}, true},
    };
    for (const FarCase& c : cases)
    {
        const NxVec3 d = Unit(c.direction);
        // Double closed form: the ray's closest approach to the centre (to the axis for the side).
        double o[3] = {c.origin.x - c.centre.x, c.origin.y - c.centre.y, c.origin.z - c.centre.z};
        double u[3] = {d.x, d.y, d.z};
        if (c.side)
            o[1] = u[1] = 0.0;
        // Not exactly 1: the direction was normalised in float, and a side case also drops its y
        // part. Dividing by it keeps the result a distance along the very ray that is cast.
        const double a = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        const double along = -(o[0] * u[0] + o[1] * u[1] + o[2] * u[2]) / a;
        double miss = 0.0;
        for (int i = 0; i < 3; ++i)
            miss += (o[i] + u[i] * along) * (o[i] + u[i] * along);
        // The smaller root is the entry; 0.36 is the squared radius of both shapes. For the first
        // case along = 50 and miss = 0.35² + 0.2² = 0.1625, which gives 50 - sqrt(0.1975), about
        // 49.556.
        const double expected = along - std::sqrt((0.36 - miss) / a);
        NxRaycastHit hit;
        ASSERT_TRUE(c.shape->raycast(NxRay{c.origin, d}, 1000.0f, 0xFFFFFFFF, hit, false)) << c.name;
        // Around 50 the float spacing is about 4e-6, so this allows roughly five steps of it.
        EXPECT_NEAR(hit.distance, expected, 2e-5) << c.name;
    }
}

TEST_F(KitQueries, HullsAnswerTheirPlanes)
{
    NxConvexMesh* cube = Hull(CubePoints(1.0f));
    ASSERT_NE(cube, nullptr);
    NxConvexShapeDesc desc;
    desc.meshData = cube;
    NxActor* actor = Make(desc, At(NxVec3(0, 0, 0), RotationZ(0.7853982f)), false);
    // Turned by 45 degrees, the cube's section is the diamond |x| + |y| <= r. At y = 0.3 its face
    // is at x = r - 0.3, hence the distance 5 - r + 0.3, and a ray at y = 1.5 passes the corner at
    // 1.414.
    const float r = std::sqrt(2.0f);
    const float s = std::sqrt(0.5f);
    CheckCases(*actor->getShapes()[0], {
        {"hull turned face", {5, 0.3f, 0}, {-1, 0, 0}, 100, true, 5 - r + 0.3f, {s, s, 0}},
        {"hull face", {0, 0, 5}, {0, 0, -1}, 100, true, 4, {0, 0, 1}},
        {"hull missed", {5, 1.5f, 0}, {-1, 0, 0}, 100, false, 0, {}},
        {"hull from inside", {0, 0, 0}, {-1, 0, 0}, 100, false, 0, {}},
    });
}

TEST_F(KitQueries, MeshesHitFrontFacesWithTheirCoordinates)
{
    // A quad in the xz plane facing +y, as two triangles.
    const std::vector<NxVec3> points = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}};
    // Both faces start at corner 0. The impact (0.5, 0, 1.5) on face 0 is 0.5 (0, 0, 2) + 0.25 (2,
    // 0, 2), so u = 0.5 and v = 0.25.
    const std::vector<NxU32> indices = {0, 1, 2, 0, 2, 3};
    NxTriangleMesh* quad = Triangles(points, indices);
    // Same corners and indices, but the front is the other side: it is hit from below with normal
    // -y, while the face number, u and v stay as for the plain quad.
    NxTriangleMesh* mirrored = Triangles(points, indices, true);
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_FALSE(quad->isFlipped());
    EXPECT_TRUE(mirrored->isFlipped());
    NxTriangleMeshShapeDesc desc;
    desc.meshData = quad;
    NxShape& shape = *Make(desc, At(NxVec3(0, 0, 0)), false)->getShapes()[0];
    desc.meshData = mirrored;
    NxShape& flipped = *Make(desc, At(NxVec3(0, 10, 0)), false)->getShapes()[0];

    struct MeshCase
    {
        NxShape* shape;
        NxVec3 origin;
        NxVec3 direction;
        bool hits;
        NxU32 face;
        NxReal u, v;
        NxVec3 normal;
    };
    const MeshCase cases[] = {
        // The impact (1 - u - v) p0 + u p1 + v p2 of the face's corners.
        {&shape, {0.5f, 3, 1.5f}, {0, -1, 0}, true, 0, 0.5f, 0.25f, {0, 1, 0}},
        {&shape, {1.5f, 3, 0.5f}, {0, -1, 0}, true, 1, 0.25f, 0.5f, {0, 1, 0}},
        {&shape, {0.5f, -3, 1.5f}, {0, 1, 0}, false, 0, 0, 0, {}},
        {&flipped, {0.5f, 7, 1.5f}, {0, 1, 0}, true, 0, 0.5f, 0.25f, {0, -1, 0}},
        {&flipped, {0.5f, 13, 1.5f}, {0, -1, 0}, false, 0, 0, 0, {}},
    };
    for (const MeshCase& c : cases)
    {
        NxRaycastHit hit;
        const bool found = c.shape->raycast(NxRay{c.origin, c.direction}, 100, 0xFFFFFFFF, hit, false);
        ASSERT_EQ(found, c.hits) << c.origin.x << " " << c.origin.y;
        if (!found)
            continue;
        EXPECT_EQ(hit.faceID, c.face);
        EXPECT_NEAR(hit.u, c.u, 1e-5f);
        EXPECT_NEAR(hit.v, c.v, 1e-5f);
        ExpectNear(hit.worldNormal, c.normal, 1e-6f, "mesh normal");
    }
}

TEST_F(KitQueries, SceneRaysFilterAndChooseTheClosest)
{
    NxActor* near = StaticBox(NxVec3(0, 0, 5), NxVec3(1, 1, 1));
    NxActor* far = DynamicBox(NxVec3(0, 0, 10), NxVec3(1, 1, 1));
    far->raiseBodyFlag(NX_BF_KINEMATIC);
    // Stands in front of both other boxes, so any ray that failed to skip it would answer with it
    // first.
    NxActor* hidden = StaticBox(NxVec3(0, 0, 2), NxVec3(0.5f, 0.5f, 0.5f));
    hidden->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    near->getShapes()[0]->setGroup(3);
    const NxRay ray{NxVec3(0, 0, 0), NxVec3(0, 0, 1)};

    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit), near->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-6f);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), far->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-6f);
    // Clearing bit 3 of the mask leaves out the near box's group, so the ray goes on to the far
    // box.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, ~(1u << 3)), far->getShapes()[0]);
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_ALL_SHAPES, hit, 0xFFFFFFFF, 3.9f), nullptr);
    EXPECT_TRUE(scene->raycastAnyShape(ray, NX_STATIC_SHAPES));
    // With group 3 masked out, the only static shape left on the ray is the one with ray casts
    // disabled.
    EXPECT_FALSE(scene->raycastAnyShape(ray, NX_STATIC_SHAPES, ~(1u << 3)));

    struct Collect : NxUserRaycastReport
    {
        bool onHit(const NxRaycastHit& h) override
        {
            shapes.insert(h.shape);
            // True asks for the next hit; the count of 2 below needs both shapes delivered. A set
            // holds them, so the order of the reports does not matter.
            return true;
        }
        std::set<NxShape*> shapes;
    } all;
    EXPECT_EQ(scene->raycastAllShapes(ray, all, NX_ALL_SHAPES), 2u);
    EXPECT_EQ(all.shapes, (std::set<NxShape*>{near->getShapes()[0], far->getShapes()[0]}));

    // A moved body is found where it went.
    far->setGlobalPosition(NxVec3(0, 0, 20));
    // No step is taken after the move: the query itself must see the new pose, whose front face is
    // at 20 - 1 = 19.
    EXPECT_EQ(scene->raycastClosestShape(ray, NX_DYNAMIC_SHAPES, hit), far->getShapes()[0]);
    EXPECT_NEAR(hit.distance, 19.0f, 1e-5f);
}

TEST_F(KitQueries, RefusedRaysReportOnce)
{
    // Lies on the path of the rays along z, so a null for the NaN origin comes from the refusal
    // and not from an empty scene, and the infinite reach has something to hit.
    StaticBox(NxVec3(0, 0, 5), NxVec3(1, 1, 1));
    NxRaycastHit hit;
    const NxRay bad{NxVec3(NAN, 0, 0), NxVec3(0, 0, 1)};
    EXPECT_EQ(scene->raycastClosestShape(bad, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_FALSE(scene->raycastAnyShape(NxRay{NxVec3(0, 0, 0), NxVec3(INFINITY, 0, 0)}, NX_ALL_SHAPES));
    // Two refused queries, one through each call, leave a single message between them.
    EXPECT_EQ(output.messages.size(), 1u);
    // An infinite reach is a ray without an end, not a fault.
    EXPECT_NE(scene->raycastClosestShape(NxRay{NxVec3(0, 0, 0), NxVec3(0, 0, 1)}, NX_ALL_SHAPES, hit, 0xFFFFFFFF,
                                         INFINITY),
              nullptr);
}

TEST_F(KitQueries, BoxOverlapsCountBeyondTheRoomGiven)
{
    // The boxes span one unit either side of x = 0, 3, 6, 9 and 12. The bounds end at 6.5, so they
    // touch the first three; the fourth begins at 8.
    for (int i = 0; i < 5; ++i)
        StaticBox(NxVec3(static_cast<float>(i) * 3, 0, 0), NxVec3(1, 1, 1));
    NxBounds3 bounds;
    bounds.min = NxVec3(-0.5f, -0.5f, -0.5f);
    bounds.max = NxVec3(6.5f, 0.5f, 0.5f);
    NxShape* room[2] = {nullptr, nullptr};
    // The return value counts all overlaps, 3, although the array has room for 2. Which two fill
    // it is left open.
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_ALL_SHAPES, 2, room), 3u);
    EXPECT_NE(room[0], nullptr);
    EXPECT_NE(room[1], nullptr);
    EXPECT_EQ(scene->overlapAABBShapes(bounds, NX_DYNAMIC_SHAPES, 2, room), 0u);
}

TEST_F(KitQueries, QueriesFromOtherThreadsWaitForTheStep)
{
    NxActor* body = DynamicBox(NxVec3(0, 10, 0), NxVec3(1, 1, 1));
    // The floor lies under the ray at every moment of the fall, so a null answer can only mean
    // that the query saw the scene in an unfinished state.
    StaticBox(NxVec3(0, -1, 0), NxVec3(50, 1, 50));
    std::atomic<bool> done{false};
    std::atomic<int> misses{0};
    std::thread reader([&] {
        while (!done)
        {
            // Taken and given back on each turn, so that the lock spans one query and its answer
            // and not the reader's whole life.
            scene->lockQueries();
            NxRaycastHit hit;
            if (scene->raycastClosestShape(NxRay{NxVec3(0, 100, 0), NxVec3(0, -1, 0)}, NX_ALL_SHAPES, hit) == nullptr)
                ++misses;
            scene->unlockQueries();
        }
    });
    Step(100);
    // Must come before the join: the reader loops until it sees this, and the join would otherwise
    // wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(misses.load(), 0);
    // Shows that the steps really moved the body while the reader was casting.
    EXPECT_LT(body->getGlobalPosition().y, 10.0f);
}

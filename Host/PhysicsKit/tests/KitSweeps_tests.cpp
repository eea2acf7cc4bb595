// Sphere and capsule sweeps and overlap tests against closed forms worked
// out by hand: exact for a sphere, within the convex cast's tolerance for a
// capsule.

#include "KitTestWorld.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// One row of a sweep table. Equal p0 and p1 make a capsule of no length, which is how the tables
// write a sphere. hitDistance is a length along the motion, not a fraction of it, and normal
// points from the struck shape back toward the swept one. When hits is false the last three fields
// aren't read, so those rows leave them empty.
struct SweepCase
{
    const char* name;
    NxVec3 p0;
    NxVec3 p1;
    NxReal radius;
    NxVec3 direction;
    NxReal distance;
    bool hits;
    NxReal hitDistance;
    NxVec3 normal;
    NxVec3 point;
};

NxCapsule Capsule(NxVec3 p0, NxVec3 p1, NxReal radius)
{
    NxCapsule capsule;
    capsule.p0 = p0;
    capsule.p1 = p1;
    capsule.radius = radius;
    return capsule;
}

// NaN marks a row whose contact point isn't unique. It can't be found with ==, since NaN is
// unequal even to itself, so CheckSweeps asks std::isnan about the x component.
const NxVec3 kAnyPoint(NAN, NAN, NAN);
constexpr NxU32 kBoth = NX_SF_STATICS | NX_SF_DYNAMICS;
} // namespace

class KitSweeps : public KitWorld
{
protected:
    // Sweeps each row against whatever the scene holds, so no other shape may lie within reach of
    // the rows. One tolerance serves distance, normal and point alike.
    void CheckSweeps(NxShape& shape, const std::vector<SweepCase>& cases, float tolerance)
    {
        for (const SweepCase& c : cases)
        {
            NxSweepQueryHit hit;
            // The direction need not be of unit length: dividing by its magnitude makes the motion
            // exactly c.distance long, which lets the fraction hit.t be turned back into a length
            // below. A zero direction would give NaN here.
            const NxVec3 motion = c.direction * (c.distance / c.direction.magnitude());
            // There is room for one hit and no NX_SF_ALL_HITS, so the answer is the nearest touch
            // or nothing.
            const NxU32 count =
                scene->linearCapsuleSweep(Capsule(c.p0, c.p1, c.radius), motion, kBoth, nullptr, 1, &hit, nullptr);
            // A fatal failure returns from this helper only: the remaining rows are skipped, but
            // the calling test goes on with its next shape. It also keeps hit from being read when
            // the sweep found nothing.
            ASSERT_EQ(count, c.hits ? 1u : 0u) << c.name;
            if (!c.hits)
                continue;
            EXPECT_EQ(hit.hitShape, &shape) << c.name;
            // hit.t is a fraction of the motion: in the first box row 0.35 * 10 = 3.5.
            EXPECT_NEAR(hit.t * c.distance, c.hitDistance, tolerance) << c.name;
            ExpectNear(hit.normal, c.normal, tolerance, c.name);
            // A capsule lying along a face touches it along a segment: no one point.
            if (!std::isnan(c.point.x))
                ExpectNear(hit.point, c.point, tolerance, c.name);
        }
    }

    // A static 4 x 4 square without thickness, lying in the plane y = position.y.
    NxActor* MeshQuad(NxVec3 position)
    {
        NxTriangleMeshShapeDesc mesh;
        // Both triangles wind so that the right-hand rule gives +y: for 0, 2, 1 the edges (4, 0,
        // 4) and (4, 0, 0) cross to (0, 16, 0). Sweeps from below therefore meet the back of the
        // faces.
        mesh.meshData = Triangles({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
        return Make(mesh, At(position), false);
    }
    // The same extents as the box of half size 1 in the other tests, so the box's closed forms
    // serve for the hull too.
    NxActor* HullCube(NxVec3 position)
    {
        NxConvexShapeDesc hull;
        hull.meshData = Hull(CubePoints(1.0f));
        return Make(hull, At(position), false);
    }
};

TEST_F(KitSweeps, SpheresMeetTheBoxFacesEdgesAndCornersExactly)
{
    NxShape& box = *StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1))->getShapes()[0];
    // With its centre 0.2 above the top face, a sphere of radius 0.5 touches the edge while still
    // sqrt(0.25 - 0.04) = 0.458 short of the plane x = 1, after 4 - 0.458 = 3.542. The corner
    // takes off 0.04 twice, leaving sqrt(0.17). The normal is the offset over the radius: (0.458,
    // 0.2, 0) / 0.5 = (0.917, 0.4, 0).
    const float edge = std::sqrt(0.21f), corner = std::sqrt(0.17f);
    // The two misses are close ones: at y = 1.6 the centre passes 0.6 above the face, and a motion
    // of 3.4 ends 0.1 before the touch at 3.5. A sphere that overlaps at the start counts as a hit
    // at distance 0, with its own centre as the point.
    CheckSweeps(box, {
        {"face", {5, 0, 0}, {5, 0, 0}, 0.5f, {-1, 0, 0}, 10, true, 3.5f, {1, 0, 0}, {1, 0, 0}},
        {"edge", {5, 1.2f, 0}, {5, 1.2f, 0}, 0.5f, {-1, 0, 0}, 10, true, 4 - edge, {edge * 2, 0.4f, 0}, {1, 1, 0}},
        {"corner", {5, 1.2f, 1.2f}, {5, 1.2f, 1.2f}, 0.5f, {-1, 0, 0}, 10, true, 4 - corner,
         {corner * 2, 0.4f, 0.4f}, {1, 1, 1}},
        {"passes the edge", {5, 1.6f, 0}, {5, 1.6f, 0}, 0.5f, {-1, 0, 0}, 10, false, 0, {}, {}},
        {"short of it", {5, 0, 0}, {5, 0, 0}, 0.5f, {-1, 0, 0}, 3.4f, false, 0, {}, {}},
        {"overlapped at the start", {1.2f, 0, 0}, {1.2f, 0, 0}, 0.5f, {-1, 0, 0}, 10, true, 0, {1, 0, 0},
         {1.2f, 0, 0}},
    }, 1e-5f);
}

TEST_F(KitSweeps, SpheresMeetSpheresAndCapsulesExactly)
{
    NxSphereShapeDesc sphere;
    sphere.radius = 1.0f;
    NxShape& ball = *Make(sphere, At(NxVec3(0, 0, 0)), false)->getShapes()[0];
    // Off centre, the centres are 1.3 apart at the touch and 1.2 apart in y, which leaves
    // sqrt(1.69 - 1.44) = 0.5 in x and a travel of 2.5. The ball has radius 1 and sits at the
    // origin, so the contact point equals the normal.
    CheckSweeps(ball, {
        {"from above", {0, 5, 0}, {0, 5, 0}, 0.5f, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}, {0, 1, 0}},
        {"off centre", {3, 1.2f, 0}, {3, 1.2f, 0}, 0.3f, {-1, 0, 0}, 10, true, 3 - std::sqrt(1.69f - 1.44f),
         {0.5f / 1.3f, 1.2f / 1.3f, 0}, {0.5f / 1.3f, 1.2f / 1.3f, 0}},
    }, 1e-5f);
    // The capsule goes to the origin as well; a ball left there would get in the way of its
    // sweeps.
    scene->releaseActor(ball.getActor());

    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    NxShape& pill = *Make(capsule, At(NxVec3(0, 0, 0), RotationZ(0.0f)), false)->getShapes()[0];
    // The height is the straight part along y, without the caps, so the top is at 2 / 2 + 0.5 =
    // 1.5. The sphere above travels 4 - 1.5 - 0.25 = 2.25 and the one at the side 3 - 0.5 - 0.25 =
    // 2.25.
    CheckSweeps(pill, {
        {"the side", {3, 0.5f, 0}, {3, 0.5f, 0}, 0.25f, {-1, 0, 0}, 10, true, 2.25f, {1, 0, 0}, {0.5f, 0.5f, 0}},
        {"the cap", {0, 4, 0}, {0, 4, 0}, 0.25f, {0, -1, 0}, 10, true, 2.25f, {0, 1, 0}, {0, 1.5f, 0}},
    }, 1e-5f);
}

TEST_F(KitSweeps, SpheresMeetHullsAndMeshesExactly)
{
    NxShape& hull = *HullCube(NxVec3(0, 0, 0))->getShapes()[0];
    const float edge = std::sqrt(0.21f);
    CheckSweeps(hull, {
        {"a hull face", {5, 0, 0}, {5, 0, 0}, 0.5f, {-1, 0, 0}, 10, true, 3.5f, {1, 0, 0}, {1, 0, 0}},
        {"a hull edge", {5, 1.2f, 0}, {5, 1.2f, 0}, 0.5f, {-1, 0, 0}, 10, true, 4 - edge, {edge * 2, 0.4f, 0},
         {1, 1, 0}},
    }, 1e-5f);
    scene->releaseActor(hull.getActor());

    NxShape& ground = *MeshQuad(NxVec3(0, -1, 0))->getShapes()[0];
    // The plane is y = -1, so the travel is 3 + 1 - 0.5 = 3.5 from above and 4 - 1 - 0.5 = 2.5
    // from below, where the normal faces the sphere whatever the winding. At the border the centre
    // is 0.3 outside x = 2 and touches 0.4 above the plane: travel 1.6, normal (0.3, 0.4, 0) /
    // 0.5.
    CheckSweeps(ground, {
        {"a mesh from above", {0.5f, 3, 0.3f}, {0.5f, 3, 0.3f}, 0.5f, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0},
         {0.5f, -1, 0.3f}},
        {"a mesh from below", {0.5f, -4, 0.3f}, {0.5f, -4, 0.3f}, 0.5f, {0, 1, 0}, 10, true, 2.5f, {0, -1, 0},
         {0.5f, -1, 0.3f}},
        {"a mesh's border", {2.3f, 1, 0}, {2.3f, 1, 0}, 0.5f, {0, -1, 0}, 10, true, 1.6f, {0.6f, 0.8f, 0},
         {2, -1, 0}},
        {"beside the mesh", {3, 3, 0}, {3, 3, 0}, 0.4f, {0, -1, 0}, 10, false, 0, {}, {}},
    }, 1e-5f);
}

TEST_F(KitSweeps, CapsulesWithinTheConvexCastsTolerance)
{
    NxShape& box = *StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1))->getShapes()[0];
    // In the edge row the lower end is 0.3 above the top face, so it touches with 0.4 left in x:
    // travel 5 - 1 - 0.4 = 3.6, normal (0.4, 0.3, 0) / 0.5. The rest of that capsule is higher
    // still, which makes the point unique, unlike in the two rows where it lies along a face.
    CheckSweeps(box, {
        {"capsule to a face", {5, -0.5f, 0}, {5, 0.5f, 0}, 0.25f, {-1, 0, 0}, 10, true, 3.75f, {1, 0, 0}, kAnyPoint},
        {"lying capsule from above", {-0.5f, 4, 0}, {0.5f, 4, 0}, 0.25f, {0, -1, 0}, 10, true, 2.75f, {0, 1, 0},
         kAnyPoint},
        {"capsule's end to an edge", {5, 1.3f, 0}, {5, 2.3f, 0}, 0.5f, {-1, 0, 0}, 10, true, 3.6f, {0.8f, 0.6f, 0},
         {1, 1, 0}},
    }, 2e-3f);
    scene->releaseActor(box.getActor());

    NxShape& hull = *HullCube(NxVec3(0, 0, 0))->getShapes()[0];
    CheckSweeps(hull, {
        {"capsule to a hull face", {0, 6, -0.5f}, {0, 6, 0.5f}, 0.5f, {0, -1, 0}, 10, true, 4.5f, {0, 1, 0},
         kAnyPoint},
    }, 2e-3f);
    // The mesh needs the hull gone: a capsule falling from y = 3 would stop on the cube's top at y
    // = 1 before it reached y = -1.
    scene->releaseActor(hull.getActor());

    NxShape& ground = *MeshQuad(NxVec3(0, -1, 0))->getShapes()[0];
    CheckSweeps(ground, {
        {"capsule onto a mesh", {0, 3, -0.5f}, {0, 3, 0.5f}, 0.5f, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0},
         kAnyPoint},
    }, 2e-3f);
}

TEST_F(KitSweeps, AllHitsGroupsAndShapeKindsChooseTheShapes)
{
    NxActor* near = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
    NxActor* far = DynamicBox(NxVec3(-4, 0, 0), NxVec3(1, 1, 1));
    // A kinematic body still counts as dynamic for the query, as the NX_SF_DYNAMICS sweep below
    // expects. No step is run, so both boxes stay where they were put.
    far->raiseBodyFlag(NX_BF_KINEMATIC);
    const NxCapsule sphere = Capsule(NxVec3(5, 0, 0), NxVec3(5, 0, 0), 0.5f);
    const NxVec3 motion(-20, 0, 0);

    NxSweepQueryHit hits[4];
    // The motion of 20 runs through both boxes: the sphere meets the face at x = 1 after 3.5 and
    // the one at x = -3 after 7.5.
    ASSERT_EQ(scene->linearCapsuleSweep(sphere, motion, kBoth | NX_SF_ALL_HITS, nullptr, 4, hits, nullptr), 2u);
    // Compared as a set, so the test doesn't depend on the order of the hits.
    std::set<NxShape*> shapes{hits[0].hitShape, hits[1].hitShape};
    EXPECT_EQ(shapes, (std::set<NxShape*>{near->getShapes()[0], far->getShapes()[0]}));

    ASSERT_EQ(scene->linearCapsuleSweep(sphere, motion, kBoth, nullptr, 4, hits, nullptr), 1u);
    EXPECT_EQ(hits[0].hitShape, near->getShapes()[0]);
    EXPECT_NEAR(hits[0].t * 20.0f, 3.5f, 1e-5f);

    // With statics left out the near box no longer blocks the way, and the travel is 5 - 0.5 + 3 =
    // 7.5.
    ASSERT_EQ(scene->linearCapsuleSweep(sphere, motion, NX_SF_DYNAMICS, nullptr, 4, hits, nullptr), 1u);
    EXPECT_EQ(hits[0].hitShape, far->getShapes()[0]);
    EXPECT_NEAR(hits[0].t * 20.0f, 7.5f, 1e-5f);

    // The near box in group 3, left out of the mask; then out of ray casts.
    near->getShapes()[0]->setGroup(3);
    // Each bit of the mask admits one group; clearing bit 3 drops group 3 and keeps the rest.
    ASSERT_EQ(scene->linearCapsuleSweep(sphere, motion, kBoth, nullptr, 4, hits, nullptr, ~(1u << 3)), 1u);
    EXPECT_EQ(hits[0].hitShape, far->getShapes()[0]);
    // Back to group 0, so that only the flag set next can explain the near box's absence.
    near->getShapes()[0]->setGroup(0);
    near->getShapes()[0]->setFlag(NX_SF_DISABLE_RAYCASTING, true);
    ASSERT_EQ(scene->linearCapsuleSweep(sphere, motion, kBoth, nullptr, 4, hits, nullptr), 1u);
    EXPECT_EQ(hits[0].hitShape, far->getShapes()[0]);

    // A NaN volume is refused with one report.
    const size_t reports = output.messages.size();
    const NxCapsule broken = Capsule(NxVec3(NAN, 0, 0), NxVec3(5, 0, 0), 0.5f);
    EXPECT_EQ(scene->linearCapsuleSweep(broken, motion, kBoth, nullptr, 4, hits, nullptr), 0u);
    EXPECT_FALSE(scene->checkOverlapCapsule(broken));
    // The refused sweep and the refused overlap add one message between them, not one each.
    EXPECT_EQ(output.messages.size(), reports + 1);
}

TEST_F(KitSweeps, OverlapsFindExactlyTheShapesTheClosedFormsSay)
{
    NxShape* box = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1))->getShapes()[0];
    NxSphereShapeDesc sphereDesc;
    sphereDesc.radius = 0.5f;
    NxShape* ball = Make(sphereDesc, At(NxVec3(4, 0, 0)), false)->getShapes()[0];
    NxCapsuleShapeDesc capsuleDesc;
    capsuleDesc.radius = 0.5f;
    capsuleDesc.height = 2.0f;
    // The one dynamic shape of the five, which the NX_DYNAMIC_SHAPES query below relies on.
    NxShape* pill = Make(capsuleDesc, At(NxVec3(0, 4, 0)), true)->getShapes()[0];
    NxShape* hull = HullCube(NxVec3(-4, 0, 0))->getShapes()[0];
    NxShape* ground = MeshQuad(NxVec3(0, -4, 0))->getShapes()[0];
    const std::set<NxShape*> everything{box, ball, pill, hull, ground};

    struct OverlapCase
    {
        const char* name;
        NxVec3 centre;
        NxReal radius;
        std::set<NxShape*> expected;
    };
    // The centre at x = 2.75 is 0.75 from the sphere and 1.75 from the box, so radius 0.3 finds
    // neither and 0.8 only the sphere. Past the edge, (0.3, 0.3) is 0.424 away and inside 0.5,
    // while (0.4, 0.4) is 0.566 away and outside, although the bounds overlap. The capsule's lower
    // cap ends at 4 - 1 - 0.5 = 2.5, and the hull's face at x = -3 is 0.6 from x = -2.4.
    const std::vector<OverlapCase> cases = {
        {"near a box face", {1.4f, 0, 0}, 0.5f, {box}},
        {"between box and sphere", {2.75f, 0, 0}, 0.3f, {}},
        {"reaching the sphere", {2.75f, 0, 0}, 0.8f, {ball}},
        {"by the box edge", {1.3f, 1.3f, 0}, 0.5f, {box}},
        {"in the box bounds, off its edge", {1.4f, 1.4f, 0}, 0.5f, {}},
        {"under the capsule's cap", {0, 2.2f, 0}, 0.5f, {pill}},
        {"short of the hull", {-2.4f, 0, 0}, 0.5f, {}},
        {"reaching the hull", {-2.4f, 0, 0}, 0.7f, {hull}},
        {"above the mesh", {1, -3.5f, 1}, 0.6f, {ground}},
        {"above the mesh, short", {1, -3.5f, 1}, 0.4f, {}},
        {"everything", {0, 0, 0}, 10, everything},
    };
    for (const OverlapCase& c : cases)
    {
        const NxSphere sphere{c.centre, c.radius};
        // Eight slots for five shapes. The count can exceed the room given, as the one-slot query
        // below shows, so the array must be large enough for shapes + count to be a valid end.
        NxShape* shapes[8] = {};
        const NxU32 count = scene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 8, shapes, nullptr);
        EXPECT_EQ(std::set<NxShape*>(shapes, shapes + count), c.expected) << c.name;
        // The yes-or-no query and each shape's own test must agree with the list.
        EXPECT_EQ(scene->checkOverlapSphere(sphere), !c.expected.empty()) << c.name;
        for (NxShape* shape : everything)
            EXPECT_EQ(shape->checkOverlapSphere(sphere), c.expected.count(shape) == 1) << c.name;
    }

    // Too little room: the count says how many there are; only dynamic shapes; a group mask.
    NxShape* one[1] = {};
    EXPECT_EQ(scene->overlapSphereShapes(NxSphere{NxVec3(), 10}, NX_ALL_SHAPES, 1, one, nullptr), 5u);
    EXPECT_EQ(scene->overlapSphereShapes(NxSphere{NxVec3(), 10}, NX_DYNAMIC_SHAPES, 1, one, nullptr), 1u);
    EXPECT_EQ(one[0], pill);
    box->setGroup(5);
    // The same sphere as in "near a box face", which found the box until its group was masked out.
    EXPECT_FALSE(scene->checkOverlapSphere(NxSphere{NxVec3(1.4f, 0, 0), 0.5f}, NX_ALL_SHAPES, ~(1u << 5)));

    // Capsules: along a box face, just beside it, and reaching the hull.
    EXPECT_TRUE(scene->checkOverlapCapsule(Capsule(NxVec3(1.4f, -1, 0), NxVec3(1.4f, 1, 0), 0.5f)));
    EXPECT_FALSE(scene->checkOverlapCapsule(Capsule(NxVec3(1.6f, -1, 0), NxVec3(1.6f, 1, 0), 0.5f)));
    // The gap to the hull's face is 0.6: radius 0.7 closes it, radius 0.5 doesn't.
    EXPECT_TRUE(scene->checkOverlapCapsule(Capsule(NxVec3(-2.4f, 0, 0), NxVec3(-2.4f, 0, 0.1f), 0.7f)));
    EXPECT_FALSE(scene->checkOverlapCapsule(Capsule(NxVec3(-2.4f, 0, 0), NxVec3(-2.4f, 0, 0.1f), 0.5f)));
}


TEST_F(KitSweeps, AnActorSweepsItsSolidShapesPastItsOwn)
{
    NxShape* wall = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1))->getShapes()[0];

    // A sphere in front and a box behind it on one body, and a trigger far ahead.
    NxSphereShapeDesc ball;
    ball.radius = 0.5f;
    NxBoxShapeDesc crate;
    crate.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    // The body is at x = 5, so the crate is at 7 and the sphere at 5. The crate's front, at 6.5,
    // is 1 behind the sphere's back, at 5.5: a sweep that met the body's own shapes would stop
    // there.
    crate.localPose.t = NxVec3(2, 0, 0);
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    zone.localPose.t = NxVec3(-3, 0, 0);
    // The zone's front is at x = 1.5, only 0.5 from the wall; were triggers swept, it would give
    // the nearest hit instead of the sphere.
    zone.shapeFlags |= NX_TRIGGER_ENABLE;
    NxActor* mover = Make({&ball, &crate, &zone}, At(NxVec3(5, 0, 0)), true);
    ASSERT_NE(mover, nullptr);

    NxSweepQueryHit hits[8];
    const NxVec3 motion(-10, 0, 0);
    ASSERT_EQ(mover->linearSweep(motion, kBoth, nullptr, 8, hits, nullptr), 1u);
    EXPECT_EQ(hits[0].hitShape, wall);
    // Index 0 is the sphere because the shapes keep the order of the list given to Make.
    EXPECT_EQ(hits[0].sweepShape, mover->getShapes()[0]);
    EXPECT_NEAR(hits[0].t * 10.0f, 3.5f, 1e-5f);
    ExpectNear(hits[0].normal, NxVec3(1, 0, 0), 1e-5f, "the sphere's touch");

    // Every touch: the box behind meets the wall too, by the convex cast.
    ASSERT_EQ(mover->linearSweep(motion, kBoth | NX_SF_ALL_HITS, nullptr, 8, hits, nullptr), 2u);
    // The two hits may come in either order, so the box's is picked by its sweepShape; if neither
    // is the box's, the next check fails.
    const NxSweepQueryHit& boxHit = hits[0].sweepShape == mover->getShapes()[1] ? hits[0] : hits[1];
    EXPECT_EQ(boxHit.sweepShape, mover->getShapes()[1]);
    // The crate's front starts at 5 + 2 - 0.5 = 6.5, which is 5.5 from the wall.
    EXPECT_NEAR(boxHit.t * 10.0f, 5.5f, 2e-3f);
    ExpectNear(boxHit.normal, NxVec3(1, 0, 0), 2e-3f, "the box's touch");

    // Statics only asked for, then dynamics only; a NaN motion is refused once.
    EXPECT_EQ(mover->linearSweep(motion, NX_SF_DYNAMICS, nullptr, 8, hits, nullptr), 0u);
    const size_t reports = output.messages.size();
    EXPECT_EQ(mover->linearSweep(NxVec3(NAN, 0, 0), kBoth, nullptr, 8, hits, nullptr), 0u);
    EXPECT_EQ(mover->linearSweep(NxVec3(0, INFINITY, 0), kBoth, nullptr, 8, hits, nullptr), 0u);
    EXPECT_EQ(output.messages.size(), reports + 1);
}

TEST_F(KitSweeps, ATurnedBoxOrHullMeetsAnEdgeWithItsFaceTurnedIntoTheWorld)
{
    // A target under the mover, whose bottom face, turned 30 degrees about z,
    // meets it: the normal is that face's, turned (Bullet's cast answered it
    // unturned, (0, 1, 0)).
    // A box standing on one edge: its top edge meets the face.
    NxBoxShapeDesc edge;
    edge.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    // Turned by 45 degrees, the cube has an edge on top at y = 0.5 * sqrt(2) = 0.707. Its upper
    // faces slope at 45 degrees to either side, so a face turned by 30 degrees touches the edge
    // alone.
    Make(edge, At(NxVec3(0, 0, 0), RotationZ(0.7853982f)), false);
    const float angle = 30.0f * 3.14159265f / 180.0f;
    // The bottom face's outward normal (0, -1, 0) turns into (0.5, -0.866, 0). The hit normal
    // points from the target to the mover, hence the opposite signs: (-0.5, 0.866, 0).
    const NxVec3 expected(-std::sin(angle), std::cos(angle), 0.0f);
    NxBoxShapeDesc slab;
    slab.dimensions = NxVec3(1.0f, 0.2f, 1.0f);
    NxConvexShapeDesc hull;
    hull.meshData = Hull(CubePoints(1.0f));
    // Both movers touch well within the motion of 5: the slab after 3 - 0.707 - 0.2 / cos 30 =
    // 2.06, the cube after 3 - 0.707 - 1 / cos 30 = 1.14.
    for (NxShapeDesc* shape : std::initializer_list<NxShapeDesc*>{&slab, &hull})
    {
        NxActor* mover = Make(*shape, At(NxVec3(0, 3, 0), RotationZ(angle)), true);
        ASSERT_NE(mover, nullptr);
        NxSweepQueryHit hit;
        ASSERT_EQ(mover->linearSweep(NxVec3(0, -5, 0), kBoth, nullptr, 1, &hit, nullptr), 1u);
        ExpectNear(hit.normal, expected, 2e-3f, shape == &slab ? "the box's face" : "the hull's face");
        // The next mover starts at the same place and would overlap this one from the outset.
        scene->releaseActor(*mover);
    }
}

// The character controller against closed forms: where a capsule kept a skin
// width from boxes and tilted planes must end, which steps it climbs, which
// slopes it walks, and what it reports. After every move of a walk Bullet's
// own distance query (GJK, called directly) measures the capsule's gap to
// every box: never less than the skin width, less a sweep's tolerance.

#include "KitTestWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.4f; // between the sphere centres: 2 in all
constexpr float kSkin = 0.08f;
constexpr float kStepOffset = 0.3f;
constexpr float kPlaceTolerance = 3e-3f;

struct BoxRecord
{
    NxVec3 centre;
    NxVec3 half;
    NxMat33 rotation;
};

btMatrix3x3 ToBullet(const NxMat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

/// The gap between the upright capsule about centre and the box, by Bullet's GJK.
float BulletGap(const NxVec3& centre, const BoxRecord& box)
{
    btCapsuleShape capsule(kRadius, kHeight);
    btBoxShape solid(btVector3(box.half.x, box.half.y, box.half.z));
    // The margins are the shapes' own: the capsule's is its radius, the box's is inside its extents.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(&capsule, &solid, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btMatrix3x3::getIdentity(), btVector3(centre.x, centre.y, centre.z));
    input.m_transformB = btTransform(ToBullet(box.rotation), btVector3(box.centre.x, box.centre.y, box.centre.z));
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    return result.m_hasResult ? result.m_distance : -1.0f;
}

struct RecordedHit
{
    NxShape* shape;
    NxVec3 point;
    NxVec3 normal;
    NxVec3 dir;
    float length;
};

class HitLog : public NxUserControllerHitReport
{
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        hits.push_back({hit.shape,
                        NxVec3(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z)),
                        hit.worldNormal, hit.dir, hit.length});
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override
    {
        ++controllerHits;
        return NX_ACTION_NONE;
    }
    std::vector<RecordedHit> hits;
    int controllerHits = 0;
};

class KitController : public KitWorld
{
protected:
    void SetUp() override
    {
        KitWorld::SetUp();
        manager = NxCreateControllerManager(&allocator);
        ASSERT_NE(manager, nullptr);
        floor = Box(NxVec3(0, -0.5f, 0), NxVec3(20, 0.5f, 20));
    }
    void TearDown() override
    {
        NxReleaseControllerManager(manager);
        KitWorld::TearDown();
    }

    /// A static box the walks measure their gaps to.
    NxActor* Box(NxVec3 centre, NxVec3 half, NxMat33 rotation = NxMat33())
    {
        boxes.push_back({centre, half, rotation});
        return StaticBox(centre, half, rotation);
    }
    /// The smallest of the gaps to every box.
    float SmallestGap(const NxController& c) const
    {
        float smallest = 1e30f;
        for (const BoxRecord& box : boxes)
            smallest = std::min(smallest, BulletGap(Centre(c), box));
        return smallest;
    }

    /// A controller whose feet stand a skin width above height feetY at x.
    NxCapsuleController* Standing(float x, float feetY, float slopeDegrees = 45.0f)
    {
        NxCapsuleControllerDesc desc;
        desc.radius = kRadius;
        desc.height = kHeight;
        desc.skinWidth = kSkin;
        desc.stepOffset = kStepOffset;
        desc.slopeLimit = std::cos(slopeDegrees * std::numbers::pi_v<float> / 180.0f);
        desc.callback = &log;
        desc.position = NxExtendedVec3(x, feetY + kSkin + kRadius + kHeight * 0.5f, 0);
        return static_cast<NxCapsuleController*>(manager->createController(scene, desc));
    }
    static NxVec3 Centre(const NxController& c)
    {
        const NxExtendedVec3& p = c.getPosition();
        return NxVec3(float(p.x), float(p.y), float(p.z));
    }
    static float Feet(const NxController& c) { return Centre(c).y - kHeight * 0.5f - kRadius; }

    /// A ramp rising toward +x from its foot at (footX, 0), tilted by degrees.
    void Ramp(float footX, float degrees)
    {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        rampRotation = RotationZ(angle);
        rampFoot = NxVec3(footX, 0, 0);
        Box(rampFoot + rampRotation * NxVec3(4.5f, -0.5f, 0), NxVec3(5, 0.5f, 3), rampRotation);
    }
    /// The distance from the ramp's top plane to a point.
    float AboveRamp(const NxVec3& p) const { return (rampRotation * NxVec3(0, 1, 0)).dot(p - rampFoot); }

    NxU32 Walk(NxController& c, NxVec3 step, int moves, NxU32 groups = 0xFFFFFFFF, bool measured = true)
    {
        NxU32 flags = 0;
        for (int i = 0; i < moves; ++i)
        {
            c.move(step, groups, 0.0f, flags);
            // Walks that leave boxes out, or pass through them, are not measured.
            if (groups == 0xFFFFFFFF && measured)
            {
                EXPECT_GT(SmallestGap(c), kSkin - kPlaceTolerance) << "move " << i;
            }
        }
        return flags;
    }

    NxControllerManager* manager = nullptr;
    NxActor* floor = nullptr;
    HitLog log;
    NxMat33 rampRotation;
    NxVec3 rampFoot;
    std::vector<BoxRecord> boxes;
};

TEST_F(KitController, FallsOntoTheFloorAndKeepsTheSkinWidth)
{
    NxCapsuleController* c = Standing(0, 2.0f);
    ASSERT_NE(c, nullptr);
    NxU32 flags = 0;
    c->move(NxVec3(0, -5, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_EQ(flags, NxU32(NXCF_COLLISION_DOWN));
    EXPECT_NEAR(Feet(*c), kSkin, kPlaceTolerance);
    ExpectNear(c->getActor()->getGlobalPosition(), Centre(*c), 1e-5f, "the actor follows");

    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].shape, floor->getShapes()[0]);
    ExpectNear(log.hits[0].normal, NxVec3(0, 1, 0), 1e-3f, "floor normal");
    EXPECT_NEAR(log.hits[0].point.y, 0.0f, 1e-3f);
    ExpectNear(log.hits[0].dir, NxVec3(0, -1, 0), 1e-6f, "move direction");
    EXPECT_FLOAT_EQ(log.hits[0].length, 5.0f);

    // Standing still on the floor: a move into it touches it again, once.
    log.hits.clear();
    c->move(NxVec3(0, -0.1f, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_EQ(flags, NxU32(NXCF_COLLISION_DOWN));
    EXPECT_EQ(log.hits.size(), 1u);
    EXPECT_NEAR(Feet(*c), kSkin, kPlaceTolerance);
}

TEST_F(KitController, ClimbsStepsUpToItsOffsetOnly)
{
    struct Case
    {
        const char* name;
        float stepHeight;
        bool climbs;
        /// The walk's pace: a slow walk reaches the step's edge where the
        /// capsule's touch leans too far to stand on, though the top is flat.
        float pace;
    } cases[] = {{"a step of 0.25", 0.25f, true, 0.1f},
                 {"a step of 0.25 walked slowly", 0.25f, true, 0.025f},
                 {"a step of 0.35", 0.35f, false, 0.1f},
                 {"a step of 0.35 walked slowly", 0.35f, false, 0.025f}};
    for (const Case& test : cases)
    {
        NxActor* step = Box(NxVec3(2, test.stepHeight * 0.5f, 0), NxVec3(1, test.stepHeight * 0.5f, 3));
        NxCapsuleController* c = Standing(0, 0);
        log.hits.clear();
        const NxU32 flags = Walk(*c, NxVec3(test.pace, -0.05f, 0), int(std::lround(2.0f / test.pace)));
        if (test.climbs)
        {
            EXPECT_NEAR(Feet(*c), test.stepHeight + kSkin, kPlaceTolerance) << test.name;
            // A move that ends against the step's edge may lose its way.
            EXPECT_GT(Centre(*c).x, 1.8f) << test.name;
            EXPECT_LE(Centre(*c).x, 2.0f + 1e-4f) << test.name;
            EXPECT_EQ(flags, NxU32(NXCF_COLLISION_DOWN)) << test.name;
        }
        else
        {
            EXPECT_NEAR(Feet(*c), kSkin, kPlaceTolerance) << test.name;
            EXPECT_NEAR(Centre(*c).x, 1.0f - kRadius - kSkin, kPlaceTolerance) << test.name;
            EXPECT_EQ(flags, NxU32(NXCF_COLLISION_SIDES | NXCF_COLLISION_DOWN)) << test.name;
        }
        bool touchedStep = false;
        for (const RecordedHit& hit : log.hits)
            touchedStep |= hit.shape == step->getShapes()[0];
        EXPECT_TRUE(touchedStep) << test.name;
        manager->releaseController(*c);
        scene->releaseActor(*step);
        boxes.pop_back();
    }
}

TEST_F(KitController, WalksUpAGentleRampAndSlidesOffASteepOne)
{
    Ramp(1.0f, 30.0f);
    NxCapsuleController* c = Standing(0, 0);
    const NxU32 flags = Walk(*c, NxVec3(0.1f, -0.05f, 0), 40);
    EXPECT_EQ(flags & NXCF_COLLISION_DOWN, NxU32(NXCF_COLLISION_DOWN));
    EXPECT_GT(Feet(*c), 1.0f) << "it climbed";
    // Resting on the plane: the lower sphere's centre a radius and a skin away.
    const NxVec3 lowerCentre = Centre(*c) - NxVec3(0, kHeight * 0.5f, 0);
    EXPECT_NEAR(AboveRamp(lowerCentre), kRadius + kSkin, kPlaceTolerance);
    EXPECT_NEAR(BulletGap(Centre(*c), boxes.back()), kSkin, kPlaceTolerance) << "Bullet's gap to the ramp";
}

TEST_F(KitController, ASlopeBeyondTheLimitBlocksAndSlidesDown)
{
    Ramp(1.0f, 60.0f);
    NxCapsuleController* c = Standing(0, 0, 45.0f);
    Walk(*c, NxVec3(0.1f, -0.05f, 0), 30);
    EXPECT_NEAR(Feet(*c), kSkin, 0.02f) << "blocked at the foot";
    EXPECT_LT(Centre(*c).x, 1.0f);

    // Put on the slope half way up: falling slides it down to the floor.
    const float angle = 60.0f * std::numbers::pi_v<float> / 180.0f;
    const NxVec3 normal(-std::sin(angle), std::cos(angle), 0);
    const NxVec3 onSlope = NxVec3(1, 0, 0) + NxVec3(std::cos(angle), std::sin(angle), 0) * 1.5f;
    const NxVec3 lower = onSlope + normal * (kRadius + kSkin + 0.01f);
    c->setPosition(NxExtendedVec3(lower.x, lower.y + kHeight * 0.5f, 0));
    const float startX = Centre(*c).x;
    NxU32 flags = 0;
    for (int i = 0; i < 40; ++i)
        c->move(NxVec3(0, -0.1f, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_NEAR(Feet(*c), kSkin, kPlaceTolerance) << "slid to the floor";
    EXPECT_LT(Centre(*c).x, startX);
    EXPECT_EQ(flags & NXCF_COLLISION_DOWN, NxU32(NXCF_COLLISION_DOWN));
}

TEST_F(KitController, ACeilingStopsTheRiseAndReportsAbove)
{
    NxActor* ceiling = Box(NxVec3(0, 3.5f, 0), NxVec3(3, 0.5f, 3));
    NxCapsuleController* c = Standing(0, 0);
    log.hits.clear();
    NxU32 flags = 0;
    c->move(NxVec3(0, 2, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_EQ(flags, NxU32(NXCF_COLLISION_UP));
    EXPECT_NEAR(Centre(*c).y + kHeight * 0.5f + kRadius, 3.0f - kSkin, kPlaceTolerance);
    EXPECT_NEAR(BulletGap(Centre(*c), boxes.back()), kSkin, kPlaceTolerance);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].shape, ceiling->getShapes()[0]);
    ExpectNear(log.hits[0].normal, NxVec3(0, -1, 0), 1e-3f, "ceiling normal");
}

TEST_F(KitController, WallsSlideTheMoveAndACornerStopsIt)
{
    Box(NxVec3(2, 1, 0), NxVec3(0.5f, 1, 5));  // wall facing -x at x = 1.5
    Box(NxVec3(0, 1, 2.5f), NxVec3(5, 1, 0.5f)); // wall facing -z at z = 2
    NxCapsuleController* c = Standing(0, 0);
    // Diagonal into the first wall: slides along it in z until the corner.
    // Every move stays grounded: the floor is touched, not found a move late.
    for (int i = 0; i < 40; ++i)
    {
        NxU32 flags = 0;
        c->move(NxVec3(0.2f, -0.01f, 0.1f), 0xFFFFFFFF, 0.0f, flags);
        EXPECT_EQ(flags & NXCF_COLLISION_DOWN, NxU32(NXCF_COLLISION_DOWN)) << "move " << i;
        EXPECT_GT(SmallestGap(*c), kSkin - kPlaceTolerance) << "move " << i;
    }
    EXPECT_NEAR(Centre(*c).x, 1.5f - kRadius - kSkin, kPlaceTolerance);
    EXPECT_NEAR(Centre(*c).z, 2.0f - kRadius - kSkin, kPlaceTolerance);
    EXPECT_NEAR(Feet(*c), kSkin, kPlaceTolerance);
}

// A controller's sweeps leave out its own capsule alone: another
// controller's capsule and a dynamic body still stop its walk.
TEST_F(KitController, AnotherControllerAndADynamicBodyStopTheWalk)
{
    NxCapsuleController* walker = Standing(0, 0);
    Standing(2, 0);
    Walk(*walker, NxVec3(0.1f, 0, 0), 30, 0xFFFFFFFF, false);
    EXPECT_GT(Centre(*walker).x, 1.0f) << "its own capsule never stops it";
    EXPECT_LT(Centre(*walker).x, 2.0f - 2.0f * kRadius + kPlaceTolerance) << "the other capsule stops it";
    EXPECT_GT(log.controllerHits, 0);

    NxCapsuleController* pusher = Standing(0, 0);
    pusher->setPosition(NxExtendedVec3(0, Centre(*pusher).y, 4));
    DynamicBox(NxVec3(2, 0.5f, 4), NxVec3(0.5f, 0.5f, 0.5f));
    Walk(*pusher, NxVec3(0.1f, 0, 0), 30, 0xFFFFFFFF, false);
    EXPECT_GT(Centre(*pusher).x, 0.8f);
    EXPECT_LT(Centre(*pusher).x, 1.5f - kRadius + kPlaceTolerance) << "the dynamic box stops it";
}

TEST_F(KitController, ShortMovesCollisionSwitchAndBadInput)
{
    NxCapsuleController* c = Standing(0, 0);
    NxActor* wall = StaticBox(NxVec3(1, 1, 0), NxVec3(0.2f, 1, 2));
    NxU32 flags = 7;
    const NxVec3 before = Centre(*c);
    c->move(NxVec3(0.01f, 0, 0), 0xFFFFFFFF, 0.05f, flags);
    EXPECT_EQ(flags, 0u);
    ExpectNear(Centre(*c), before, 0.0f, "shorter than the minimum distance");

    // Groups: a wall outside the active groups is not there.
    wall->getShapes()[0]->setGroup(3);
    Walk(*c, NxVec3(0.2f, 0, 0), 10, ~(1u << 3));
    EXPECT_GT(Centre(*c).x, 1.5f);
    c->setPosition(NxExtendedVec3(before.x, before.y, before.z));
    Walk(*c, NxVec3(0.2f, 0, 0), 10, 0xFFFFFFFF, false);
    EXPECT_LT(Centre(*c).x, 0.8f);
    c->setCollision(false);
    Walk(*c, NxVec3(0.2f, -0.2f, 0), 10, 0xFFFFFFFF, false);
    EXPECT_LT(Feet(*c), -0.5f) << "through the floor";
    c->setCollision(true);

    const size_t reports = output.messages.size();
    const NxExtendedVec3 kept = c->getPosition();
    c->move(NxVec3(NAN, 0, 0), 0xFFFFFFFF, 0.0f, flags);
    EXPECT_FALSE(c->setPosition(NxExtendedVec3(INFINITY, 0, 0)));
    EXPECT_FALSE(c->setRadius(0.0f));
    EXPECT_FALSE(c->setHeight(NAN));
    EXPECT_EQ(c->getPosition().x, kept.x);
    EXPECT_EQ(output.messages.size(), reports + 4);

    NxCapsuleControllerDesc bad;
    bad.radius = 0.5f;
    EXPECT_FALSE(bad.isValid()) << "height 0";
    bad.height = 1;
    EXPECT_TRUE(bad.isValid());
    bad.stepOffset = -1;
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(manager->createController(scene, bad), nullptr);
    EXPECT_EQ(manager->getNbControllers(), 1u);
    manager->purgeControllers();
    EXPECT_EQ(manager->getNbControllers(), 0u);
}

} // namespace

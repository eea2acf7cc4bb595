// Bodies: the step, the kit's damping rule, mass from shapes, force modes,
// frozen axes, kinematic targets, filtering, friction and refused input.

#include "KitTestWorld.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace
{
// Seconds per step in all these tests: 50 steps make one second and 100 make two. Several expected
// values come straight from it, such as the velocity of 0.02 that a unit acceleration leaves after
// one step.
constexpr NxReal kStep = 0.02f;

// The actor must hold at least one shape, since nothing is checked before indexing. As a free
// function it can be called from the captureless lambdas in the case tables, which have to convert
// to plain function pointers.
NxShape& FirstShape(NxActor& actor)
{
    return *actor.getShapes()[0];
}
} // namespace

using KitActors = KitWorld;

TEST_F(KitActors, AFreeBodyFallsAsTheSemiImplicitStepSays)
{
    NxActor* body = DynamicBox(NxVec3(0, 100, 0), NxVec3(0.5f, 0.5f, 0.5f));
    const int steps = 50;
    // After 50 steps the speed is -9.81 and the fall is 9.81 * 0.0004 * 1275 = 5.003, so the body
    // stands near 94.997. The exact parabola would give a fall of 4.905, and a step that moved the
    // body before updating its velocity 4.807, so a tolerance of 1e-3 tells the three apart.
    Step(steps, kStep);
    // v_n = n g dt, x_n = x_0 + g dt^2 n (n + 1) / 2.
    const double g = -9.81, dt = kStep;
    EXPECT_NEAR(body->getLinearVelocity().y, steps * g * dt, 1e-4);
    EXPECT_NEAR(body->getGlobalPosition().y, 100.0 + g * dt * dt * steps * (steps + 1) / 2.0, 1e-3);
}

// Strong drags too: from about 17 Bullet's own damping would stop a body dead.
TEST_F(KitActors, DampingSlowsByOnePlusStepTimesDrag)
{
    // With a step of 0.02 these drags divide the linear speed by 1.01, 1.2, 1.5 and 2.2 on each
    // step. The angular drag is half the linear one, which shows that the two are applied
    // separately.
    for (const float drag : {0.5f, 10.0f, 25.0f, 60.0f})
    {
        NxActor* body = DynamicBox(NxVec3(0, 10.0f * drag, 0), NxVec3(0.5f, 0.5f, 0.5f));
        body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        body->setLinearDamping(drag);
        body->setAngularDamping(drag * 0.5f);
        body->setLinearVelocity(NxVec3(10, 0, 0));
        body->setAngularVelocity(NxVec3(0, 2, 0));
        // Within the wake-up time: a slow body may fall asleep after it.
        for (int n = 1; n <= 15; ++n)
        {
            Step(1, kStep);
            const double linear = 10.0 / std::pow(1.0 + kStep * drag, n);
            const double angular = 2.0 / std::pow(1.0 + kStep * drag * 0.5, n);
            // The tolerance is relative because the speeds become tiny: at drag 60 the fifteenth
            // step leaves 10 / 2.2^15, about 7e-5. A fixed tolerance of 1e-4 would accept a body
            // stopped dead there.
            ASSERT_NEAR(body->getLinearVelocity().x, linear, linear * 1e-5) << "drag " << drag << " step " << n;
            ASSERT_NEAR(body->getAngularVelocity().y, angular, angular * 1e-5) << "drag " << drag << " step " << n;
        }
        scene->releaseActor(*body);
    }
}

// Each box has half extents of 1, so volume 8 and, at density 1, mass 8. The total is 16 and the
// centre lies halfway between the boxes, at x = 2 in the actor's frame and 1 + 2 = 3 in the world.
TEST_F(KitActors, MassFromShapesSharesByVolumeAboutTheCentre)
{
    NxBoxShapeDesc a, b;
    a.dimensions = b.dimensions = NxVec3(1, 1, 1);
    b.localPose.t = NxVec3(4, 0, 0);
    const NxShapeDesc* shapes[] = {&a, &b};
    NxBodyDesc body;
    NxActorDesc desc;
    desc.shapes = shapes;
    desc.shapeCount = 2;
    desc.body = &body;
    desc.density = 1.0f;
    desc.globalPose.t = NxVec3(1, 2, 3);
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    EXPECT_NEAR(actor->getMass(), 16.0f, 1e-5f);
    EXPECT_NEAR(actor->getCMassLocalPosition().x, 2.0f, 1e-6f);
    // A cube of mass 8 and half extent 1 has 8 / 3 * (1 + 1) = 16/3 about each of its axes, so the
    // pair has 32/3 about x. About y and z each box also lies 2 from the common centre, which adds
    // 2 * 8 * 2^2 = 64.
    const NxVec3 inertia = actor->getMassSpaceInertiaTensor();
    EXPECT_NEAR(inertia.x, 32.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(inertia.y, 32.0f / 3.0f + 64.0f, 1e-4f);
    EXPECT_NEAR(inertia.z, 32.0f / 3.0f + 64.0f, 1e-4f);
    EXPECT_NEAR(actor->getCMassGlobalPosition().x, 3.0f, 1e-6f);

    // A total mass is shared by volume; the actor's pose stays where it was.
    actor->updateMassFromShapes(0.0f, 4.0f);
    EXPECT_NEAR(actor->getMass(), 4.0f, 1e-6f);
    EXPECT_NEAR(actor->getMassSpaceInertiaTensor().x, 32.0f / 3.0f / 4.0f, 1e-5f);
    EXPECT_NEAR(actor->getGlobalPosition().x, 1.0f, 1e-6f);

    // Off the axes, the principal axes turn the tensor diagonal: R diag(I) R^T
    // is the tensor about the centre.
    actor->getShapes()[1]->setLocalPose(NxMat34{NxMat33(), NxVec3(2, 2, 0)});
    actor->updateMassFromShapes(1.0f, 0.0f);
    const NxMat33 r = actor->getCMassLocalOrientation();
    const NxVec3 moments = actor->getMassSpaceInertiaTensor();
    const NxReal diagonal = 32.0f / 3.0f + 8.0f * 2.0f * 2.0f;  // each box 1 from the centre along x and y
    const NxReal expected[3][3] = {{diagonal - 16.0f, -16.0f, 0}, {-16.0f, diagonal - 16.0f, 0}, {0, 0, diagonal}};
    // The test rebuilds the tensor instead of comparing axes because the axes are not unique: the
    // principal moments are 10.67, 42.67 and 42.67, and any pair of perpendicular axes in the
    // plane of the equal two is correct. The order of the moments does not matter here either.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const NxReal value = r.m[i][0] * moments.x * r.m[j][0] + r.m[i][1] * moments.y * r.m[j][1] +
                                 r.m[i][2] * moments.z * r.m[j][2];
            EXPECT_NEAR(value, expected[i][j], 1e-3f) << i << j;
        }
    EXPECT_NEAR(actor->getCMassLocalPosition().y, 1.0f, 1e-6f);
}

// Plain impulses and velocity changes show in the velocity at once, while forces, accelerations
// and the smooth modes wait for the step. A force of 8 on mass 8 gives 1 * 0.02 after one step; an
// impulse of 8 gives the full 1.
TEST_F(KitActors, ForceModesChangeTheVelocityByTheirRule)
{
    struct Case
    {
        NxForceMode mode;
        NxVec3 value;
        NxReal before;  // the velocity right after the call
        NxReal after;   // and after one step
    };
    // A box of mass 8.
    const Case cases[] = {
        {NX_FORCE, {8, 0, 0}, 0.0f, kStep},
        {NX_ACCELERATION, {1, 0, 0}, 0.0f, kStep},
        {NX_IMPULSE, {8, 0, 0}, 1.0f, 1.0f},
        {NX_VELOCITY_CHANGE, {1, 0, 0}, 1.0f, 1.0f},
        {NX_SMOOTH_IMPULSE, {8, 0, 0}, 0.0f, 1.0f},
        {NX_SMOOTH_VELOCITY_CHANGE, {1, 0, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        NxActor* body = DynamicBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
        body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        body->addForce(c.value, c.mode);
        EXPECT_NEAR(body->getLinearVelocity().x, c.before, 1e-6f) << c.mode;
        Step(1, kStep);
        EXPECT_NEAR(body->getLinearVelocity().x, c.after, 1e-5f) << c.mode;
        // Torques take the same modes through the inertia (8 * 2/3 about each axis).
        body->setAngularVelocity(NxVec3());
        // Any angular damping would shrink the velocity during the step and spoil the comparison
        // with the undamped value in the table.
        body->setAngularDamping(0.0f);
        // Modes that ignore mass take the wanted change directly. The others are divided by the
        // inertia 8 * 2/3 = 16/3, so the value 8 is scaled by 2/3 to reach the same angular result
        // as the linear case.
        const bool perMass = c.mode == NX_ACCELERATION || c.mode == NX_VELOCITY_CHANGE ||
                             c.mode == NX_SMOOTH_VELOCITY_CHANGE;
        body->addTorque(perMass ? c.value : c.value * (2.0f / 3.0f), c.mode);
        Step(1, kStep);
        EXPECT_NEAR(body->getAngularVelocity().x, c.after, 1e-4f) << c.mode;
        scene->releaseActor(*body);
    }
}

// The frozen body is given velocity along one free and one frozen axis, so the test shows that
// freezing x leaves y moving: 10 steps at speed 1 carry it 0.2. An unfrozen spin of 3 would have
// turned it 0.6 radians, bringing m[0][0] down to about 0.83.
TEST_F(KitActors, FrozenAxesAndKinematicTargetsHold)
{
    NxActor* frozen = DynamicBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
    frozen->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    frozen->raiseBodyFlag(NX_BF_FROZEN_POS_X);
    frozen->raiseBodyFlag(NX_BF_FROZEN_ROT_Z);
    frozen->setLinearVelocity(NxVec3(1, 1, 0));
    frozen->setAngularVelocity(NxVec3(0, 0, 3));
    NxActor* mover = DynamicBox(NxVec3(10, 0, 0), NxVec3(1, 1, 1));
    mover->raiseBodyFlag(NX_BF_KINEMATIC);
    mover->moveGlobalPosition(NxVec3(10, 1, 0));
    // moveGlobalPosition only sets a target, so the pose still reads the old height until a step
    // carries the body there. Ten steps later it stands at the target and is still awake.
    EXPECT_NEAR(mover->getGlobalPosition().y, 0.0f, 1e-6f);
    Step(10, kStep);
    EXPECT_NEAR(frozen->getGlobalPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(frozen->getGlobalPosition().y, 10 * kStep, 1e-5f);
    EXPECT_NEAR(frozen->getGlobalOrientation().m[0][0], 1.0f, 1e-6f);
    EXPECT_NEAR(mover->getGlobalPosition().y, 1.0f, 1e-6f);
    EXPECT_FALSE(mover->isSleeping());
}

// A body whose one shape sits at its centre of mass collides through that
// shape alone; any other layout (an offset shape, a moved centre of mass, a
// second shape) through the actor's compound. Each case rests on the floor
// at the height its shapes say, whichever way it was made or changed.
TEST_F(KitActors, ShapesRestWhereTheirPosesPutThemHoweverTheBodyIsLaidOut)
{
    // The floor's top is at y = 0, so a resting height can be read straight from the shapes: 0.5
    // for a box centred on its actor, and 1 + 0.5 = 1.5 for one lowered by 1.
    StaticBox(NxVec3(0, -1, 0), NxVec3(40, 1, 20));
    const NxVec3 half(0.5f, 0.5f, 0.5f);
    NxBoxShapeDesc below;
    below.dimensions = half;
    below.localPose.t = NxVec3(0, -1, 0);
    struct Case
    {
        const char* layout;
        /// The shape made with the actor, 1 below its origin when lowered.
        bool lowered;
        // Run after the actor exists but before the first step, so the body's layout changes once
        // it is already in the scene. The lowered box description is passed in because a
        // captureless lambda cannot reach the local one.
        void (*change)(NxActor& actor, const NxBoxShapeDesc& below);
        /// The actor's height at rest; below the floor for one that falls through.
        NxReal restingY;
    };
    const Case cases[] = {
        {"one shape at the centre", false, [](NxActor&, const NxBoxShapeDesc&) {}, 0.5f},
        {"one shape made lowered", true, [](NxActor&, const NxBoxShapeDesc&) {}, 1.5f},
        {"one shape lowered later", false,
         [](NxActor& actor, const NxBoxShapeDesc& shape) { actor.getShapes()[0]->setLocalPose(shape.localPose); }, 1.5f},
        {"a second shape below", false, [](NxActor& actor, const NxBoxShapeDesc& shape) { actor.createShape(shape); },
         1.5f},
        {"a second shape added and released", false,
         [](NxActor& actor, const NxBoxShapeDesc& shape) { actor.releaseShape(*actor.createShape(shape)); }, 0.5f},
        {"the first of two shapes released", false,
         [](NxActor& actor, const NxBoxShapeDesc& shape) {
             // The order matters: the second shape is added first, so the actor is never without a
             // shape, and index 0 is then the original centred box. What remains is the lowered
             // shape alone, which is why the actor rests at 1.5.
             actor.createShape(shape);
             actor.releaseShape(*actor.getShapes()[0]);
         },
         1.5f},
        {"the centre of mass raised", false,
         [](NxActor& actor, const NxBoxShapeDesc&) { actor.setCMassOffsetLocalPosition(NxVec3(0, 0.3f, 0)); }, 0.5f},
        {"its only shape released", false,
         [](NxActor& actor, const NxBoxShapeDesc&) { actor.releaseShape(*actor.getShapes()[0]); }, -1.0f},
    };
    std::vector<NxActor*> actors;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        if (cases[i].lowered)
            box.localPose = below.localPose;
        // The actors stand 5 apart from x = -35 to x = 0, all over the floor and too far apart to
        // touch. From 2.5 even a centred box lands in about 0.64 seconds, so the 100 steps leave
        // time to settle.
        NxActor* actor = Make(box, At(NxVec3(-35.0f + 5.0f * i, 2.5f, 0)), true);
        ASSERT_NE(actor, nullptr) << cases[i].layout;
        cases[i].change(*actor, below);
        actors.push_back(actor);
    }
    Step(100, kStep);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const NxReal y = actors[i]->getGlobalPosition().y;
        // A negative height marks the body with no shape left, which has no resting place. It only
        // has to be below that value; two seconds of free fall take it much further.
        if (cases[i].restingY < 0.0f)
            EXPECT_LT(y, cases[i].restingY) << cases[i].layout;
        else
            EXPECT_NEAR(y, cases[i].restingY, 0.05f) << cases[i].layout;
    }
}

// A static actor's body sits at its lone shape's pose, however the actor
// and shape were posed: a box dropped on each rests on the shape's top,
// and a turned static actor reads its pose back exactly as given.
TEST_F(KitActors, StaticShapesStandWhereTheyArePosedAndReadBackTheirPoses)
{
    struct Case
    {
        const char* layout;
        NxVec3 actorAt;
        NxVec3 shapeAt;
        /// The shape lowered by 1 after the first step.
        bool lowerLater;
        NxReal restingY;
    };
    const Case cases[] = {
        {"the actor at the shape", NxVec3(-10, -1, 0), NxVec3(0, 0, 0), false, 0.5f},
        {"the shape away from the actor", NxVec3(0, 0, 0), NxVec3(0, -1, 0), false, 0.5f},
        {"the shape lowered later", NxVec3(10, 0, 0), NxVec3(0, -1, 0), true, -0.5f},
    };
    std::vector<NxActor*> boxes;
    std::vector<NxActor*> grounds;
    for (const Case& c : cases)
    {
        NxBoxShapeDesc slab;
        slab.dimensions = NxVec3(2, 1, 2);
        slab.localPose.t = c.shapeAt;
        grounds.push_back(Make(slab, At(c.actorAt), false));
        // The slab's centre is at y = -1 in every case, so its top is at 0 and the box starts with
        // a gap of 0.5 above it, whether the offset came from the actor or from the shape.
        boxes.push_back(DynamicBox(c.actorAt + c.shapeAt + NxVec3(0, 2, 0), NxVec3(0.5f, 0.5f, 0.5f)));
    }
    // One step first, so the slab is moved while already part of a running scene and while the box
    // is still in the air. Its top then drops to -1 and the box must follow it to -0.5, not stop
    // where the slab used to be.
    Step(1, kStep);
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].lowerLater)
        {
            NxShape& shape = *grounds[i]->getShapes()[0];
            NxMat34 lowered = shape.getLocalPose();
            lowered.t.y -= 1.0f;
            shape.setLocalPose(lowered);
        }
    Step(150, kStep);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(boxes[i]->getGlobalPosition().y, cases[i].restingY, 0.05f) << cases[i].layout;

    // Turned and offset, M^-1 of the body's frame would bring rounding back.
    const float half = 0.2588190f; // sin 15 degrees: a turn of 30 about z
    const NxMat34 pose{NxMat33::fromQuat(NxQuat(0, 0, half, std::sqrt(1.0f - half * half))), NxVec3(3.3f, 7.1f, -2.9f)};
    NxBoxShapeDesc offset;
    offset.dimensions = NxVec3(1, 1, 1);
    offset.localPose = NxMat34{NxMat33::fromQuat(NxQuat(half, 0, 0, std::sqrt(1.0f - half * half))), NxVec3(0.3f, 0.7f, 0.1f)};
    NxActor* turned = Make(offset, pose, false);
    const NxMat34 back = turned->getGlobalPose();
    // Compared exactly, not within a tolerance, since even a difference in the last bit means the
    // pose was recomputed. The shape is turned about x and the actor about z, so neither rotation
    // hides the other.
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back.M.m[r][c], pose.M.m[r][c]) << r << c;
    }
    EXPECT_EQ(back.t.x, pose.t.x);
    EXPECT_EQ(back.t.y, pose.t.y);
    EXPECT_EQ(back.t.z, pose.t.z);
}

TEST_F(KitActors, GroupsThatDoNotCollidePassThrough)
{
    // The floor is in group 2, one box in group 1 and the other left in its default group.
    // Clearing the flag for (1, 2) and reading it as (2, 1) shows that the pair has no order.
    StaticBox(NxVec3(0, -1, 0), NxVec3(20, 1, 20))->getShapes()[0]->setGroup(2);
    NxActor* passes = DynamicBox(NxVec3(-5, 1, 0), NxVec3(0.5f, 0.5f, 0.5f));
    NxActor* rests = DynamicBox(NxVec3(5, 1, 0), NxVec3(0.5f, 0.5f, 0.5f));
    passes->getShapes()[0]->setGroup(1);
    scene->setGroupCollisionFlag(1, 2, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(2, 1));
    Step(100, kStep);
    EXPECT_LT(passes->getGlobalPosition().y, -5.0f);
    EXPECT_NEAR(rests->getGlobalPosition().y, 0.5f, 0.05f);

    // An ignored shape pair passes too.
    NxActor* ignored = DynamicBox(NxVec3(0, 1, 0), NxVec3(0.5f, 0.5f, 0.5f));
    // Index 0 is the floor, the first actor this test made in the scene. This box keeps its
    // default group, which still collides with the floor, so only the ignored pair can let it
    // through.
    scene->setShapePairFlags(*ignored->getShapes()[0], *scene->getActors()[0]->getShapes()[0], NX_IGNORE_PAIR);
    Step(100, kStep);
    EXPECT_LT(ignored->getGlobalPosition().y, -5.0f);
}

TEST_F(KitActors, EachKindOfPairFilterWorksAsTheFirstFilterOfItsScene)
{
    // The pair test skips the filters until one is set: each kind, set
    // first in a fresh scene, must let a box fall through the floor while
    // another box beside it rests.
    struct Case
    {
        const char* name;
        NxU32 actorFlags;
        NxU32 shapeFlags;
        // Null where the creation flags alone are the filter. Otherwise it is called once the box
        // has been seen resting, so the filter has to take effect on a contact that already
        // exists.
        void (*after)(NxScene& scene, NxActor& faller);
    };
    const Case cases[] = {
        {"actor made without collision", NX_AF_DISABLE_COLLISION, 0, nullptr},
        {"shape made without collision", 0, NX_SF_DISABLE_COLLISION, nullptr},
        {"actor flag raised while resting", 0, 0,
         [](NxScene&, NxActor& faller) { faller.raiseActorFlag(NX_AF_DISABLE_COLLISION); }},
        {"shape flag set while resting", 0, 0,
         [](NxScene&, NxActor& faller) { faller.getShapes()[0]->setFlag(NX_SF_DISABLE_COLLISION, true); }},
        {"actor group pair ignored while resting", 0, 0,
         [](NxScene& scene, NxActor& faller) {
             faller.setGroup(3);
             scene.setActorGroupPairFlags(3, 0, NX_IGNORE_PAIR);
         }},
    };
    for (const Case& c : cases)
    {
        NxSceneDesc desc;
        desc.gravity = NxVec3(0.0f, -9.81f, 0.0f);
        NxScene* fresh = sdk->createScene(desc);
        ASSERT_NE(fresh, nullptr);
        // StaticBox, DynamicBox and Step work on the fixture's scene member, so the fresh scene is
        // swapped in for the case. It is swapped back before the release, which leaves the fixture
        // with its own scene.
        std::swap(scene, fresh);
        StaticBox(NxVec3(0, -1, 0), NxVec3(20, 1, 20));
        NxActor* rests = DynamicBox(NxVec3(5, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f));
        NxBoxShapeDesc box;
        box.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
        // Added to the defaults rather than assigned, so a case with no flags of its own keeps an
        // ordinary description.
        box.shapeFlags |= c.shapeFlags;
        NxActorDesc actor;
        const NxShapeDesc* shapes[] = {&box};
        actor.shapes = shapes;
        actor.shapeCount = 1;
        NxBodyDesc body;
        actor.body = &body;
        actor.density = 1.0f;
        actor.flags |= c.actorFlags;
        actor.globalPose = At(NxVec3(-5, 0.5f, 0));
        NxActor* falls = scene->createActor(actor);
        ASSERT_NE(falls, nullptr) << c.name;
        if (c.after != nullptr)
        {
            Step(10, kStep);
            EXPECT_NEAR(falls->getGlobalPosition().y, 0.5f, 0.05f) << c.name << ": rests before";
            c.after(*scene, *falls);
        }
        Step(100, kStep);
        // Two seconds of free fall cover nearly 20 units, so -5 separates a box that passed
        // through from one that only sank a little. The box beside it shows that the floor itself
        // still collides.
        EXPECT_LT(falls->getGlobalPosition().y, -5.0f) << c.name;
        EXPECT_NEAR(rests->getGlobalPosition().y, 0.5f, 0.05f) << c.name;
        std::swap(scene, fresh);
        sdk->releaseScene(*fresh);
    }
}

TEST_F(KitActors, AFilterChangeMidRunGivesTheAnswerOfASceneThatHadItFromTheStart)
{
    // The step keeps a pair's filter answer while Bullet keeps the pair: each
    // change the filter reads must clean the pairs it touches. A box rests on
    // a floor in shape group 2 long enough for its pair to be kept; the change
    // then applies, and the box must fall or rest as it does in a fresh scene
    // where the change came before the first step.
    using Change = void (*)(NxScene& scene, NxActor& box, NxActor& floor);
    struct Case
    {
        const char* name;
        // Sets up rules that do not yet affect the pair, so that the later change is the only
        // thing that alters the answer. Null when a case needs no such setup.
        Change prepare;  // at the start, in both scenes
        Change change;
        bool falls;
    };
    const Case cases[] = {
        {"shape moved to a group the floor's ignores",
         [](NxScene& scene, NxActor&, NxActor&) { scene.setGroupCollisionFlag(1, 2, false); },
         [](NxScene&, NxActor& box, NxActor&) { FirstShape(box).setGroup(1); }, true},
        {"shape moved there and back", [](NxScene& scene, NxActor&, NxActor&) { scene.setGroupCollisionFlag(1, 2, false); },
         [](NxScene&, NxActor& box, NxActor&) {
             // The box ends in the group it started in, so it must keep resting. An answer kept
             // from the moment between the two calls would let it fall.
             FirstShape(box).setGroup(1);
             FirstShape(box).setGroup(0);
         },
         false},
        {"the groups' collision cleared", nullptr,
         [](NxScene& scene, NxActor&, NxActor&) { scene.setGroupCollisionFlag(0, 2, false); }, true},
        {"the shape pair ignored", nullptr,
         [](NxScene& scene, NxActor& box, NxActor& floor) {
             scene.setShapePairFlags(FirstShape(box), FirstShape(floor), NX_IGNORE_PAIR);
         },
         true},
        {"the shape's collision disabled", nullptr,
         [](NxScene&, NxActor& box, NxActor&) { FirstShape(box).setFlag(NX_SF_DISABLE_COLLISION, true); }, true},
        {"the shape made a trigger", nullptr,
         [](NxScene&, NxActor& box, NxActor&) { FirstShape(box).setFlag(NX_TRIGGER_ENABLE, true); }, true},
        {"the actor's collision disabled", nullptr,
         [](NxScene&, NxActor& box, NxActor&) { box.raiseActorFlag(NX_AF_DISABLE_COLLISION); }, true},
        {"the actor's collision disabled and enabled", nullptr,
         [](NxScene&, NxActor& box, NxActor&) {
             box.raiseActorFlag(NX_AF_DISABLE_COLLISION);
             box.clearActorFlag(NX_AF_DISABLE_COLLISION);
         },
         false},
        {"the actor moved to an ignored actor group",
         [](NxScene& scene, NxActor&, NxActor&) { scene.setActorGroupPairFlags(3, 0, NX_IGNORE_PAIR); },
         [](NxScene&, NxActor& box, NxActor&) { box.setGroup(3); }, true},
        {"the actor's group pair ignored", [](NxScene&, NxActor& box, NxActor&) { box.setGroup(3); },
         [](NxScene& scene, NxActor&, NxActor&) { scene.setActorGroupPairFlags(3, 0, NX_IGNORE_PAIR); }, true},
    };
    // Runs one case in its own scene and tells whether the box fell. The two runs differ only in
    // the 10 steps taken before the change, during which the pair is made and its answer kept.
    auto fell = [&](const Case& c, bool midRun) {
        NxSceneDesc desc;
        desc.gravity = NxVec3(0.0f, -9.81f, 0.0f);
        NxScene* fresh = sdk->createScene(desc);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // lambda that returns a bool.
        EXPECT_NE(fresh, nullptr);
        std::swap(scene, fresh);
        NxActor* floor = StaticBox(NxVec3(0, -1, 0), NxVec3(20, 1, 20));
        FirstShape(*floor).setGroup(2);
        NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f));
        if (c.prepare != nullptr)
            c.prepare(*scene, *box, *floor);
        if (midRun)
        {
            Step(10, kStep);
            EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.05f) << c.name << ": rests before";
        }
        c.change(*scene, *box, *floor);
        Step(100, kStep);
        const bool result = box->getGlobalPosition().y < -5.0f;
        std::swap(scene, fresh);
        sdk->releaseScene(*fresh);
        return result;
    };
    for (const Case& c : cases)
    {
        // The fresh run is checked against the table first and then serves as the reference for
        // the mid-run one, so a failure tells a wrong rule from an answer that was not renewed.
        const bool fresh = fell(c, false);
        EXPECT_EQ(fresh, c.falls) << c.name << ": fresh scene";
        EXPECT_EQ(fell(c, true), fresh) << c.name << ": changed mid-run";
    }
}

TEST_F(KitActors, ABoxSlidesDownARampExactlyWhenItsSlopeBeatsTheFriction)
{
    const float angle = 0.35f;  // tan = 0.365
    struct Case
    {
        NxReal friction;
        bool slides;
    };
    // The tangent 0.365 lies between the two frictions, so one holds and one slides. At 0.25 the
    // box accelerates at 9.81 * (0.343 - 0.25 * 0.939), about 1.06, and covers some 2 units in two
    // seconds, well past the limit of 0.5 and still on the ramp.
    for (const Case& c : {Case{0.5f, false}, Case{0.25f, true}})
    {
        NxMaterialDesc desc;
        desc.dynamicFriction = desc.staticFriction = c.friction;
        NxMaterial* material = scene->createMaterial(desc);
        ASSERT_NE(material, nullptr);
        const NxMat33 tilt = RotationZ(angle);
        NxActor* ramp = StaticBox(NxVec3(0, 0, 0), NxVec3(10, 0.5f, 3), tilt);
        ramp->getShapes()[0]->setMaterial(material->getMaterialIndex());
        // On the ramp's surface, 0.5 above its centre plane plus the box's half.
        NxActor* box = DynamicBox(tilt * NxVec3(0, 1.0f, 0), NxVec3(0.5f, 0.5f, 0.5f));
        box->setGlobalOrientation(tilt);
        // Both surfaces carry the same material, so averaging the two frictions or taking the
        // smaller or larger gives back the value under test.
        box->getShapes()[0]->setMaterial(material->getMaterialIndex());
        const NxVec3 start = box->getGlobalPosition();
        Step(100, kStep);
        const NxReal moved = (box->getGlobalPosition() - start).magnitude();
        if (c.slides)
            EXPECT_GT(moved, 0.5f) << c.friction;
        else
            EXPECT_LT(moved, 0.02f) << c.friction;
        // The next round builds its ramp and box in the same place, so these must go first. The
        // material is released last, after the shapes that refer to it.
        scene->releaseActor(*box);
        scene->releaseActor(*ramp);
        scene->releaseMaterial(*material);
    }
}

TEST_F(KitActors, NonFiniteInputIsRefusedOncePerKindAndKeepsTheOldValue)
{
    NxActor* body = DynamicBox(NxVec3(0, 5, 0), NxVec3(1, 1, 1));
    body->setLinearVelocity(NxVec3(1, 0, 0));
    body->setLinearVelocity(NxVec3(NAN, 0, 0));
    body->setLinearVelocity(NxVec3(0, INFINITY, 0));
    body->setGlobalPosition(NxVec3(NAN, 0, 0));
    body->addForce(NxVec3(0, -INFINITY, 0));
    body->setMass(NAN);
    EXPECT_EQ(body->getLinearVelocity(), NxVec3(1, 0, 0));
    EXPECT_EQ(body->getGlobalPosition(), NxVec3(0, 5, 0));
    EXPECT_EQ(body->getMass(), 8.0f);
    // Five bad calls give four reports: the NaN and the infinite velocity are the same kind and
    // share one, while position, force and mass have one each.
    EXPECT_EQ(output.messages.size(), 4u);
    Step(5, kStep);
    EXPECT_TRUE(body->getGlobalPosition().isFinite());
}

// Finite values whose consequences overflow float: the fuzzer's finds.
TEST_F(KitActors, FiniteInputThatOverflowsIsRefusedOrStoppedWithoutANaN)
{
    struct Case
    {
        const char* name;
        void (*act)(NxActor& body);
        // Reports expected from the act alone, before any step. With 0 the values are accepted,
        // and only the state after stepping is checked.
        size_t reports;
    };
    const Case cases[] = {
        {"a position beyond the world's bounds",
         [](NxActor& body) { body.setGlobalPosition(NxVec3(0, 1e30f, 0)); }, 1},
        {"a centre of mass near float's end",
         [](NxActor& body) { body.setCMassOffsetLocalPosition(NxVec3(3e38f, 3e38f, 0)); }, 1},
        // A collider's centre scaled by its object's transform: composed with
        // the body's frame it overflowed, and the body's pose was infinite.
        {"a shape moved near float's end",
         [](NxActor& body) {
             body.getShapes()[0]->setLocalPose(NxMat34{NxMat33(), NxVec3(1.75e38f, 3.03e38f, 1.02e38f)});
         },
         1},
        {"a shape made near float's end",
         [](NxActor& body) {
             NxCapsuleShapeDesc far;
             far.localPose.t = NxVec3(1.75e38f, 3.03e38f, 1.02e38f);
             EXPECT_EQ(body.createShape(far), nullptr);
         },
         1},
        {"an impulse the body's mass cannot hold",
         [](NxActor& body) {
             // The tiny mass is accepted; the report comes from the impulse, since 3e38 / 1e-30 is
             // far beyond float's largest value of about 3.4e38.
             body.setMass(1e-30f);
             body.addForce(NxVec3(3e38f, 0, 0), NX_IMPULSE);
         },
         1},
        {"a torque about a far point",
         [](NxActor& body) { body.addForceAtPos(NxVec3(0, 3e38f, 0), NxVec3(3e38f, 0, 0), NX_IMPULSE); }, 1},
        {"an all but flat inertia spun by a contact",
         [](NxActor& body) {
             // 1e-40 is a denormal float whose inverse, 1e40, cannot be held, so the spin must
             // stay finite even when the contact with the floor works through that inertia.
             body.setMassSpaceInertiaTensor(NxVec3(1e-40f, 1e-40f, 1e-40f));
             body.setAngularVelocity(NxVec3(0, 0, 5));
         },
         0},
    };
    NxActor* floor = StaticBox(NxVec3(0, -0.5f, 0), NxVec3(20, 0.5f, 20));
    for (const Case& c : cases)
    {
        // Cleared for each case so that the count below belongs to this act only.
        output.messages.clear();
        NxActor* body = DynamicBox(NxVec3(0, 1.01f, 0), NxVec3(0.5f, 0.5f, 0.5f));
        body->setLinearVelocity(NxVec3(0, -1, 0));
        c.act(*body);
        if (c.reports > 0)
        {
            EXPECT_EQ(output.messages.size(), c.reports) << c.name;
            EXPECT_TRUE(body->getGlobalPosition().isFinite() && body->getLinearVelocity().isFinite()) << c.name;
            EXPECT_LT(body->getGlobalPosition().magnitude(), 10.0f) << c.name;
        }
        // The box starts 0.51 above the floor, moving down at 1, so the 20 steps include the
        // landing and the contact has to be solved with the values the act left behind.
        Step(20, kStep);
        EXPECT_TRUE(body->getGlobalPose().isFinite()) << c.name;
        EXPECT_TRUE(body->getLinearVelocity().isFinite() && body->getAngularVelocity().isFinite()) << c.name;
        scene->releaseActor(*body);
    }
    scene->releaseActor(*floor);
}

TEST_F(KitActors, ShapesTooLargeForFloatGiveTheUnitSphereMass)
{
    NxBoxShapeDesc huge;
    huge.dimensions = NxVec3(1e30f, 1e30f, 1e30f);
    const NxShapeDesc* shapes[] = {&huge};
    NxBodyDesc body;
    NxActorDesc desc;
    desc.shapes = shapes;
    desc.shapeCount = 1;
    desc.body = &body;
    desc.density = 1.0f;
    desc.globalPose = At(NxVec3(0, 5, 0));
    NxActor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    // The volume, (2e30)^3 = 8e90, overflows, so the body gets mass 1 and the inertia of a solid
    // unit sphere, 2/5 * 1 * 1^2 = 0.4. The actor is still made, at its given pose, with one
    // report.
    EXPECT_EQ(actor->getMass(), 1.0f);
    EXPECT_EQ(actor->getMassSpaceInertiaTensor(), NxVec3(0.4f, 0.4f, 0.4f));
    EXPECT_TRUE(actor->getGlobalPose().isFinite());
    EXPECT_EQ(actor->getGlobalPosition(), NxVec3(0, 5, 0));
    EXPECT_EQ(output.messages.size(), 1u);
}

TEST_F(KitActors, ABodyBeyondTheWorldLeavesItWithAWarning)
{
    NxActor* body = DynamicBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
    body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    // 200 km a step: out of bounds at the sixth.
    body->setLinearVelocity(NxVec3(1e7f, 0, 0));
    Step(10, kStep);
    // One warning over ten steps: leaving is reported once, not again on each later step. The body
    // then stays where it left, is missed by the scene's rays, and can still be released.
    ASSERT_EQ(output.codes.size(), 1u);
    EXPECT_EQ(output.codes[0], NXE_DB_WARNING);
    const NxVec3 left = body->getGlobalPosition();
    Step(3, kStep);
    EXPECT_EQ(body->getGlobalPosition(), left);
    NxRaycastHit hit;
    EXPECT_EQ(scene->raycastClosestShape(NxRay{NxVec3(0, 0, 0), NxVec3(1, 0, 0)}, NX_ALL_SHAPES, hit), nullptr);
    scene->releaseActor(*body);
}

TEST_F(KitActors, AnActorHoldsAtMost256Shapes)
{
    NxActor* actor = StaticBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
    NxBoxShapeDesc box;
    // The actor starts with one shape, so 255 more reach the limit of 256. The boxes have half
    // extents of 1 and stand 3 apart, so a vertical ray meets one at most.
    for (int i = 1; i < 256; ++i)
    {
        box.localPose.t = NxVec3(static_cast<float>(i) * 3, 0, 0);
        ASSERT_NE(actor->createShape(box), nullptr) << i;
    }
    EXPECT_EQ(actor->createShape(box), nullptr);
    EXPECT_EQ(actor->getNbShapes(), 256u);
    EXPECT_EQ(output.messages.size(), 1u);
    // Releasing from the middle keeps the others where they were.
    actor->releaseShape(*actor->getShapes()[10]);
    NxRaycastHit hit;
    // Releasing index 10 moves each later shape down one place in the list, so the box at x = 765,
    // once index 255, is now 254. Its position is unchanged, while the place of the released one,
    // x = 30, is empty.
    EXPECT_EQ(scene->raycastClosestShape(NxRay{NxVec3(255 * 3, 5, 0), NxVec3(0, -1, 0)}, NX_ALL_SHAPES, hit),
              actor->getShapes()[254]);
    EXPECT_EQ(scene->raycastClosestShape(NxRay{NxVec3(10 * 3, 5, 0), NxVec3(0, -1, 0)}, NX_ALL_SHAPES, hit), nullptr);
}

TEST_F(KitActors, TheSDKAllocatesThroughItsAllocatorAndGivesEverythingBack)
{
    const long before = allocator.live.load();
    NxSceneDesc desc;
    NxScene* other = sdk->createScene(desc);
    std::swap(scene, other);
    DynamicBox(NxVec3(0, 0, 0), NxVec3(1, 1, 1));
    // The boxes overlap by 0.5, so the steps also allocate for a touching pair and not just for
    // two separate bodies.
    DynamicBox(NxVec3(0, 1.5f, 0), NxVec3(1, 1, 1));
    Step(10, kStep);
    std::swap(scene, other);
    EXPECT_GT(allocator.live.load(), before);
    // The actors are not released one by one: releasing the scene has to give back their memory
    // along with its own, or the count would stay above its starting value.
    sdk->releaseScene(*other);
    EXPECT_EQ(allocator.live.load(), before);
}

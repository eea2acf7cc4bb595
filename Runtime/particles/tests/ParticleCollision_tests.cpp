// The collision module: the plane response by its settings, energy taken
// per collision, the read clamps, the planes a destroyed transform leaves
// out, and the world collision against a raycast module double over
// analytic planes (the round robin of a ray budget and where its hits land,
// exact hits and their events, the two messages of a collider, a hit
// parallel to its surface, a handler that plays another system).

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/system/ParticleSystemManager.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::PlaneRaycaster;
using particletest::QualityScope;
using particletest::SystemObject;

namespace
{
// Length of one simulated step in seconds. The starting heights and speeds below are picked
// against it: at speed 4 a particle moves 0.08 in a step, so a start at 0.05 is carried through
// the floor within one step.
constexpr float kCollisionDelta = 0.02f;

/// An active game object at a position, destroyed with its components.
struct PlainObject
{
    explicit PlainObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
        : gameObject(CreateGameObjectWithTransform(name))
    {
        gameObject->GetTransformPtr()->SetPosition(position);
    }
    ~PlainObject() { Destroy(); }
    // The destructor destroys the game object, so a copy would destroy the same object a second
    // time. Deleting the copy operations also leaves no implicit move, which is why the test that
    // keeps several of these in a vector holds them through unique_ptr.
    PlainObject(const PlainObject&) = delete;
    PlainObject& operator=(const PlainObject&) = delete;

    // May be called early by a test and again by the destructor. The pointer is set to null after
    // the first call, so the second does nothing.
    void Destroy()
    {
        if (gameObject != nullptr)
            renderertest::DestroyGameObjectWithComponents(gameObject);
        gameObject = nullptr;
    }
    // Reads through gameObject, so it must not be called after Destroy(). The id belongs to the
    // transform, not to the game object, and the two are used for different lookups in the event
    // tests.
    int TransformID() const { return gameObject->GetTransformPtr()->GetInstanceID(); }

    GameObject* gameObject;
};

// The cast relies on the class id naming exactly this component type. The game object owns the
// recorder, so the reference is good only until that object is destroyed.
ParticleMessageRecorder& AddRecorder(GameObject& gameObject)
{
    return *static_cast<ParticleMessageRecorder*>(
        AddComponent(gameObject, ClassID_ParticleMessageRecorder, nullptr, nullptr));
}

// Switches emission off as well, so the system holds just the particles a test emits by hand. The
// tests depend on this when they compare array_size() or read a particle by its index.
CollisionModule& EnableCollision(ParticleSystem& system, int type)
{
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    collision.SetType(type);
    system.GetEmissionModule().SetEnabled(false);
    return collision;
}

// The plane y = 0 with its normal up, so points with positive y lie in front of it.
Plane Floor()
{
    return Plane(Vector3f(0.0f, 1.0f, 0.0f), 0.0f);
}

// Compares each component on its own with a tolerance of 1e-5. The checks are EXPECTs, so a
// failure in x still reports y and z, and the label tells which quantity was off.
void ExpectNear(const Vector3f& got, const Vector3f& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}
} // namespace

TEST(CollisionModule, APlaneBouncesSlidesOrStopsAParticleByItsSettings)
{
    // A particle at 0.05 falling at (1, -4) reaches y = -0.03 in a step of
    // 0.02; the surface point is (0.01, 0.01), a radius above the floor.
    struct Case
    {
        float bounce;
        float dampen;
        float minKillSpeed;
        bool survives;
        Vector3f position;
        Vector3f velocity;
    };
    // The step's motion is (0.02, -0.08) and the surface is met halfway, leaving (0.01, -0.04) to
    // go. Bounce scales the reflected normal part and dampen then scales the whole rest. In the
    // third row (0.01, 0.04) becomes (0.01, 0.02) by bounce and (0.005, 0.01) by dampen, giving
    // (0.015, 0.02); the velocity goes from (1, 4) to (0.5, 1) the same way. The last two rows
    // both stop the particle: speed 0 survives a kill speed of 0 but not one of 0.5.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, true, Vector3f(0.02f, 0.05f, 0.0f), Vector3f(1.0f, 4.0f, 0.0f)},
        {0.0f, 0.0f, 0.0f, true, Vector3f(0.02f, 0.01f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)},
        {0.5f, 0.5f, 0.0f, true, Vector3f(0.015f, 0.02f, 0.0f), Vector3f(0.5f, 1.0f, 0.0f)},
        {1.0f, 1.0f, 0.0f, true, Vector3f(0.01f, 0.01f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {1.0f, 1.0f, 0.5f, false, Vector3f(), Vector3f()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bounce " << c.bounce << " dampen " << c.dampen << " kill "
                                        << c.minKillSpeed);
        // World, floor and system are built anew for each case, so no particle or setting carries
        // over from the row before.
        ParticleWorld world(kCollisionDelta);
        PlainObject floor("floor");
        SystemObject object;
        CollisionModule& collision = EnableCollision(*object.system, kCollisionTypePlanes);
        collision.SetPlane(0, floor.gameObject->GetTransformPtr());
        collision.SetBounce(c.bounce);
        collision.SetDampen(c.dampen);
        collision.SetMinKillSpeed(c.minKillSpeed);
        ParticleSystemParticle particle =
            MakeParticle(Vector3f(0.0f, 0.05f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(1.0f, -4.0f, 0.0f));
        object.system->EmitParticle(particle);
        world.Step();
        const ParticleSystemParticles& particles = object.system->GetParticles();
        ASSERT_EQ(particles.array_size(), c.survives ? 1u : 0u);
        // A killed particle leaves the arrays empty, so there is no element 0 to compare.
        if (!c.survives)
            continue;
        ExpectNear(particles.position[0], c.position, "position");
        ExpectNear(particles.velocity[0], c.velocity, "velocity");
    }
}

TEST(CollisionModule, EachCollisionTakesItsShareOfTheStartLifetime)
{
    // Half the start lifetime of 2 per collision: a particle with 0.9 s left
    // dies at its first; one with 1.5 s left survives it and dies at the next.
    ParticleWorld world(kCollisionDelta);
    PlainObject floor("floor");
    SystemObject object;
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypePlanes);
    collision.SetPlane(0, floor.gameObject->GetTransformPtr());
    // Without bounce the particle stays at the surface after the hit, and gravity pushes it into
    // the plane again in the next step. That gives one collision per step, which the second half
    // of the test needs.
    collision.SetBounce(0.0f);
    collision.SetEnergyLoss(0.5f);
    object.system->SetGravityModifier(1.0f);
    ParticleSystemParticle young = MakeParticle(Vector3f(0.0f, 0.005f, 0.0f), 1.5f, 2.0f);
    // Placed at x = 3 so that the survivor can be told from its x position. Its 0.9 s less the
    // step's 0.02 and the 1.0 taken by the collision is below zero.
    ParticleSystemParticle old = MakeParticle(Vector3f(3.0f, 0.005f, 0.0f), 0.9f, 2.0f);
    object.system->EmitParticle(young);
    object.system->EmitParticle(old);
    const Vector3f gravity(0.0f, -10.0f, 0.0f);
    world.Step(1, gravity);
    const ParticleSystemParticles& particles = object.system->GetParticles();
    ASSERT_EQ(particles.array_size(), 1u);
    // The step takes its own 0.02 s besides the collision's share: 1.5 - 0.02 - 0.5 * 2 = 0.48.
    // The next collision takes another 1.0, more than is left.
    EXPECT_NEAR(particles.lifetime[0], 1.5f - kCollisionDelta - 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(particles.position[0].x, 0.0f);
    world.Step(1, gravity);
    // The reference taken before this step is to the system's own particle arrays, so it shows the
    // new count without being fetched again.
    EXPECT_EQ(particles.array_size(), 0u);
}

TEST(CollisionModule, ReadClampsKeepTheSettingsInRange)
{
    CollisionModule collision;
    collision.SetBounce(5.0f);
    collision.SetParticleRadius(0.0f);
    collision.SetDampen(-1.0f);
    collision.SetEnergyLoss(-0.5f);
    collision.SetMinKillSpeed(-3.0f);
    // The limits are checked after this call: bounce 5 ends at 2, radius 0 at 0.01, and the
    // negative dampen and energy loss at 0. The kill speed passes through with its negative value.
    collision.CheckConsistency();
    EXPECT_FLOAT_EQ(collision.GetBounce(), 2.0f);
    EXPECT_FLOAT_EQ(collision.GetParticleRadius(), 0.01f);
    EXPECT_FLOAT_EQ(collision.GetDampen(), 0.0f);
    EXPECT_FLOAT_EQ(collision.GetEnergyLoss(), 0.0f);
    EXPECT_FLOAT_EQ(collision.GetMinKillSpeed(), -3.0f) << "not limited";
}

TEST(CollisionModule, ADestroyedPlaneIsLeftOutAndTheOthersKeepTheirOrder)
{
    ParticleWorld world(kCollisionDelta);
    SystemObject object;
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypePlanes);
    std::vector<std::unique_ptr<PlainObject>> planes;
    // Each slot gets a plane at a height equal to its index, so the height read back later tells
    // which slot a plane came from.
    for (int i = 0; i < CollisionModule::kMaxPlanes; ++i)
    {
        planes.push_back(std::make_unique<PlainObject>("plane", Vector3f(0.0f, static_cast<float>(i), 0.0f)));
        collision.SetPlane(i, planes.back()->gameObject->GetTransformPtr());
    }
    // Destroys the object while the module's slot 2 is still set to its transform, rather than
    // clearing the slot. The module has to notice by itself that the transform is gone.
    planes[2]->Destroy();
    ParticleSystemState& state = object.system->GetState();
    // Called by hand instead of through a world step, because the gathered planes exist just
    // between BeforeUpdate and AfterUpdate and could not be inspected after a full step.
    collision.BeforeUpdate(object.system->GetReadOnlyState(), state);
    ASSERT_EQ(state.numCollisionPlanes, 5);
    // The remaining planes are packed without a gap: height 3 moves from slot 3 to index 2, and so
    // on.
    const float heights[] = {0.0f, 1.0f, 3.0f, 4.0f, 5.0f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(state.collisionPlanes[i].normal.y, 1.0f);
        // A plane holds the points where normal · p + distance = 0, so an upward plane at height 3
        // has distance -3.
        EXPECT_FLOAT_EQ(state.collisionPlanes[i].distance, -heights[i]);
    }
    CollisionModule::AfterUpdate(state);
    EXPECT_EQ(state.collisionPlanes, nullptr);
    EXPECT_EQ(state.numCollisionPlanes, 0);
}

TEST(CollisionModule, PlaneCollisionsGiveNoEventsOrMessages)
{
    ParticleWorld world(kCollisionDelta);
    PlainObject floor("floor");
    SystemObject object;
    ParticleMessageRecorder& own = AddRecorder(*object.gameObject);
    ParticleMessageRecorder& onFloor = AddRecorder(*floor.gameObject);
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypePlanes);
    collision.SetPlane(0, floor.gameObject->GetTransformPtr());
    // Messages are asked for, so their absence below comes from the plane type and not from the
    // setting.
    collision.SetSendsCollisionMessages(true);
    ParticleSystemParticle particle =
        MakeParticle(Vector3f(0.0f, 0.05f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(0.0f, -4.0f, 0.0f));
    object.system->EmitParticle(particle);
    world.Step(2);
    // Shows that a collision did take place. Without it the empty event and message lists could
    // just mean that the particle missed the floor.
    EXPECT_GT(object.system->GetParticles().velocity[0].y, 0.0f) << "it bounced";
    EXPECT_EQ(object.system->GetSafeCollisionEventSize(), 0);
    EXPECT_TRUE(own.m_Lines.empty());
    EXPECT_TRUE(onFloor.m_Lines.empty());
}

TEST(CollisionModule, WithoutARaycastModuleNothingCollidesWithTheWorld)
{
    ParticleWorld world(kCollisionDelta);
    SystemObject object;
    // World collision is enabled with no PlaneRaycaster in place, so the module has nothing to ask
    // for hits. The particle must then move freely: 0.01 - 3 * 0.02 = -0.05, with no bounce and no
    // crash.
    EnableCollision(*object.system, kCollisionTypeWorld);
    ParticleSystemParticle particle =
        MakeParticle(Vector3f(0.0f, 0.01f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(0.0f, -1.0f, 0.0f));
    object.system->EmitParticle(particle);
    world.Step(3);
    EXPECT_NEAR(object.system->GetParticles().position[0].y, 0.01f - 3.0f * kCollisionDelta, 1e-6f);
}

TEST(CollisionModule, ABudgetCastsRoundRobinAndItsHitsLandOnTheParticlesCast)
{
    // 25 particles ten units apart (one voxel each), falling at 1 from
    // y = 0.03: the floor lies within the second step's motion. With a
    // budget of 10 the frames cast particles 0-9, 10-19, 20-24, 0-9; the
    // second frame's hits belong to 10-19, and 0-9 find the first frame's
    // surfaces in the cache.
    ParticleWorld world(kCollisionDelta);
    QualityScope quality(10);
    PlaneRaycaster raycaster;
    PlainObject wall("wall");
    // The surface is registered with the transform's id in both places. The hit events report that
    // id as their collider, which lets a test compare it with TransformID().
    raycaster.m_Surfaces.push_back({Floor(), wall.TransformID(), wall.TransformID()});
    SystemObject object;
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypeWorld);
    // This setting brings in the budget and the hit cache. The tests that leave it alone expect an
    // exact hit inside the same step.
    collision.SetQuality(1);
    object.system->SetSimulationSpace(1);
    for (int i = 0; i < 25; ++i)
    {
        ParticleSystemParticle particle = MakeParticle(Vector3f(10.0f * static_cast<float>(i), 0.03f, 0.0f), 5.0f,
                                                       5.0f, 1.0f, Vector3f(0.0f, -1.0f, 0.0f));
        object.system->EmitParticle(particle);
    }

    // Turns a batch back into particle indices. The particles start at x = 10 * i and have no
    // sideways speed, so a segment starting at x = 130 belongs to particle 13. Rounding absorbs
    // small float errors.
    const auto castParticles = [&](size_t batch) {
        std::vector<int> cast;
        for (const SegmentRecord& segment : raycaster.m_Batches[batch].segments)
            cast.push_back(static_cast<int>(std::lround(segment.start.x / 10.0f)));
        return cast;
    };
    const auto range = [](int from, int to) {
        std::vector<int> out;
        for (int i = from; i < to; ++i)
            out.push_back(i);
        return out;
    };

    world.Step();
    ASSERT_EQ(raycaster.m_Batches.size(), 1u);
    EXPECT_EQ(castParticles(0), range(0, 10));
    EXPECT_TRUE(raycaster.m_Batches[0].staticsOnly);
    // After the first step the particles are at y = 0.03 - 0.02 = 0.01 and none has reached the
    // floor, although the first ten have already been cast.
    for (int i = 0; i < 25; ++i)
        EXPECT_LT(object.system->GetParticles().velocity[static_cast<size_t>(i)].y, 0.0f) << "particle " << i;

    world.Step();
    ASSERT_EQ(raycaster.m_Batches.size(), 2u);
    EXPECT_EQ(castParticles(1), range(10, 20));
    const ParticleSystemParticles& particles = object.system->GetParticles();
    for (int i = 0; i < 25; ++i)
    {
        // The second step would take the particles from 0.01 to -0.01. Those below 20 have a
        // surface to bounce off, from the cache or from this frame's cast. If the hits were given
        // to the wrong particles, some of 10-19 would keep falling. Particles 20-24 have not been
        // cast yet and fall through.
        EXPECT_EQ(particles.velocity[static_cast<size_t>(i)].y > 0.0f, i < 20)
            << "particle " << i << (i < 10 ? " (from the cache)" : i < 20 ? " (cast)" : " (neither)");
    }

    world.Step(2);
    ASSERT_EQ(raycaster.m_Batches.size(), 4u);
    // The third batch holds just the five left over: a round ends at the last particle and is not
    // filled up from the start. The next frame begins again at 0.
    EXPECT_EQ(castParticles(2), range(20, 25));
    EXPECT_EQ(castParticles(3), range(0, 10));
    EXPECT_GE(collision.GetHitCache().GetEntryCount(), 20u);
}

TEST(CollisionModule, ExactHitsSendTwoMessagesPerColliderAndRecordWhereTheParticlesHit)
{
    ParticleWorld world(kCollisionDelta);
    PlaneRaycaster raycaster;
    PlainObject floor("floor");
    PlainObject side("side");
    raycaster.m_Surfaces.push_back({Floor(), floor.TransformID(), floor.TransformID()});
    // With normal (-1, 0, 0) and distance 5 the plane satisfies -x + 5 = 0, a wall at x = 5 facing
    // the particle that comes from smaller x.
    raycaster.m_Surfaces.push_back({Plane(Vector3f(-1.0f, 0.0f, 0.0f), 5.0f), side.TransformID(), side.TransformID()});
    SystemObject object("spray");
    ParticleMessageRecorder& own = AddRecorder(*object.gameObject);
    ParticleMessageRecorder& onFloor = AddRecorder(*floor.gameObject);
    ParticleMessageRecorder& onSide = AddRecorder(*side.gameObject);
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypeWorld);
    collision.SetSendsCollisionMessages(true);
    object.system->SetSimulationSpace(1);
    // Two reach the floor halfway through the step, one the wall at x = 5.
    const Vector3f velocity(1.0f, -2.0f, 0.0f);
    ParticleSystemParticle a = MakeParticle(Vector3f(0.0f, 0.02f, 0.0f), 5.0f, 5.0f, 1.0f, velocity);
    ParticleSystemParticle b = MakeParticle(Vector3f(2.0f, 0.02f, 0.0f), 5.0f, 5.0f, 1.0f, velocity);
    ParticleSystemParticle c =
        MakeParticle(Vector3f(4.99f, 3.0f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(1.0f, 0.0f, 0.0f));
    object.system->EmitParticle(a);
    object.system->EmitParticle(b);
    object.system->EmitParticle(c);
    world.Step();

    ASSERT_EQ(object.system->GetSafeCollisionEventSize(), 3);
    ParticleCollisionEvent events[4];
    // Events are looked up by the game object's id, while each event carries the collider's id.
    // The array has room for one more than the two expected, so a surplus event would show in the
    // count.
    ASSERT_EQ(object.system->GetCollisionEvents(floor.gameObject->GetInstanceID(), events, 4), 2);
    // The exact hit: prev + w s + n 1e-5, with w the step's motion and s
    // where it crosses the surface.
    for (int i = 0; i < 2; ++i)
    {
        const float x = 2.0f * static_cast<float>(i);
        // The motion is (0.02, -0.04) from y = 0.02, so s = 0.5 and the crossing is at x + 0.01, y
        // = 0, lifted by 1e-5 along the normal.
        ExpectNear(events[i].intersection, Vector3f(x + 0.01f, 1e-5f, 0.0f), "intersection");
        ExpectNear(events[i].normal, Vector3f(0.0f, 1.0f, 0.0f), "normal");
        ExpectNear(events[i].velocity, velocity, "velocity before the bounce");
        EXPECT_EQ(events[i].colliderInstanceID, floor.TransformID());
    }
    ASSERT_EQ(object.system->GetCollisionEvents(side.gameObject->GetInstanceID(), events, 4), 1);
    // The particle starts at 4.99 and moves 0.02, so it also crosses at s = 0.5. The offset
    // follows the wall's normal, towards smaller x.
    ExpectNear(events[0].intersection, Vector3f(5.0f - 1e-5f, 3.0f, 0.0f), "intersection on the side");

    std::vector<std::string> ownLines = own.m_Lines;
    // Sorted because the test fixes which colliders are reported to the system, not the order in
    // which they come. Two particles hit the floor, yet it appears once: messages go out per
    // collider, not per particle.
    std::sort(ownLines.begin(), ownLines.end());
    EXPECT_EQ(ownLines, (std::vector<std::string>{"OnParticleCollision floor", "OnParticleCollision side"}));
    EXPECT_EQ(onFloor.m_Lines, std::vector<std::string>{"OnParticleCollision spray"});
    EXPECT_EQ(onSide.m_Lines, std::vector<std::string>{"OnParticleCollision spray"});

    const ParticleSystemParticles& particles = object.system->GetParticles();
    ASSERT_EQ(particles.array_size(), 3u);
    ExpectNear(particles.velocity[0], Vector3f(1.0f, 2.0f, 0.0f), "bounced off the floor");
    ExpectNear(particles.velocity[2], Vector3f(-1.0f, 0.0f, 0.0f), "bounced off the side");
}

TEST(CollisionModule, AnExactHitAlongItsSurfaceLeavesTheParticleAlone)
{
    ParticleWorld world(kCollisionDelta);
    PlaneRaycaster raycaster;
    // Makes the double report a hit even for a segment that does not cross the plane, so the
    // module itself has to deal with motion that has no part along the normal.
    raycaster.m_AnswerEverySegment = true;
    PlainObject floor("floor");
    raycaster.m_Surfaces.push_back({Floor(), floor.TransformID(), floor.TransformID()});
    SystemObject object;
    EnableCollision(*object.system, kCollisionTypeWorld);
    object.system->SetSimulationSpace(1);
    ParticleSystemParticle particle =
        MakeParticle(Vector3f(0.0f, 1.0f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(3.0f, 0.0f, 0.0f));
    object.system->EmitParticle(particle);
    world.Step();
    const ParticleSystemParticles& particles = object.system->GetParticles();
    ASSERT_EQ(particles.array_size(), 1u);
    // The full free motion of 0.06 in x. Solving for the crossing would divide by the zero normal
    // part of the motion, so a hit that was not rejected could spoil the position or the velocity.
    ExpectNear(particles.position[0], Vector3f(3.0f * kCollisionDelta, 1.0f, 0.0f), "position");
    ExpectNear(particles.velocity[0], Vector3f(3.0f, 0.0f, 0.0f), "velocity");
}

TEST(CollisionModule, AHandlerThatPlaysAnotherSystemGetsEveryMessage)
{
    ParticleWorld world(kCollisionDelta);
    PlaneRaycaster raycaster;
    PlainObject floor("floor");
    raycaster.m_Surfaces.push_back({Floor(), floor.TransformID(), floor.TransformID()});
    SystemObject object("spray");
    SystemObject second("second");
    ParticleMessageRecorder& own = AddRecorder(*object.gameObject);
    ParticleMessageRecorder& onFloor = AddRecorder(*floor.gameObject);
    own.m_AfterData = second.system;
    // Runs in the recorder on the spraying system while collision messages are being sent, and
    // starts a second system at that moment. The lambda captures nothing and takes the system from
    // m_AfterData, which must therefore hold a ParticleSystem pointer.
    own.m_After = [](ParticleMessageRecorder& self) { static_cast<ParticleSystem*>(self.m_AfterData)->Play(); };
    CollisionModule& collision = EnableCollision(*object.system, kCollisionTypeWorld);
    collision.SetSendsCollisionMessages(true);
    object.system->SetSimulationSpace(1);
    ParticleSystemParticle particle =
        MakeParticle(Vector3f(0.0f, 0.02f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(0.0f, -2.0f, 0.0f));
    object.system->EmitParticle(particle);
    world.Step();
    EXPECT_EQ(own.m_Lines, std::vector<std::string>{"OnParticleCollision floor"});
    // The floor must still get its message although the handler has started another system in the
    // middle of the sending.
    EXPECT_EQ(onFloor.m_Lines, std::vector<std::string>{"OnParticleCollision spray"});
    EXPECT_TRUE(second.system->IsPlaying());
    // An index other than -1 means that the manager has taken the second system into its list.
    EXPECT_NE(second.system->GetManagerIndex(), -1);
    world.Step();
    // EnableCollision was applied to the first system alone, so the second keeps its emission and
    // has particles once it is stepped.
    EXPECT_GT(second.system->GetParticleCount(), 0) << "the system the handler played is stepped";
}

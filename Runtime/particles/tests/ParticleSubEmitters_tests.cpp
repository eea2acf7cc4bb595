// Sub-emitters: what the module reports of its references, death bursts
// played back after the job with their catch-up at the fixed step, a birth
// sub-emitter's window of ages, a collision burst, and a prewarm whose
// sub-emitters lead back to itself.

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::SystemObject;

namespace
{
/// A sub-system: no emission of its own (a parent copies its settings), world
/// space, long lives, no shape, no speed.
void MakeSubSystem(ParticleSystem& system, int burst)
{
    EmissionData& emission = system.GetEmissionModule().GetData();
    emission.rate.SetScalar(0.0f);
    emission.burstCount = burst > 0 ? 1 : 0;
    emission.burstTime[0] = 0.0f;
    emission.burstParticleCount[0] = static_cast<UInt16>(burst);
    system.SetSimulationSpace(1);
    system.SetStartLifetime(10.0f);
    system.SetStartSpeed(0.0f);
    system.GetShapeModule().SetEnabled(false);
}

/// A parent with the module on and emission off.
SubModule& EnableSubModule(ParticleSystem& parent)
{
    parent.GetEmissionModule().SetEnabled(false);
    parent.SetSimulationSpace(1);
    SubModule& sub = parent.GetSubModule();
    sub.SetEnabled(true);
    return sub;
}
} // namespace

TEST(SubModule, ReportsOnlyTheReferencesThatResolve)
{
    SystemObject parent;
    SystemObject death;
    auto birth = std::make_unique<SystemObject>();
    SubModule& sub = parent.system->GetSubModule();
    sub.SetReference(kSubEmitterDeath, 1, death.system);
    sub.SetReference(kSubEmitterBirth, 0, birth->system);
    EXPECT_EQ(sub.GetSubEmitterTypeCount(kSubEmitterBirth), 1);
    birth.reset();
    EXPECT_EQ(sub.GetSubEmitterTypeCount(kSubEmitterBirth), 0) << "a destroyed system is skipped";
    EXPECT_EQ(sub.GetSubEmitterTypeCount(kSubEmitterCollision), 0);
    EXPECT_EQ(sub.GetSubEmitterTypeCount(kSubEmitterDeath), 1);
    EXPECT_EQ(sub.GetSubEmitterTypeCount(3), 0);
    ParticleSystem* systems[SubModule::kMaxSubEmitters];
    ASSERT_EQ(sub.GetSubEmitterPtrs(systems), 1);
    EXPECT_EQ(systems[0], death.system);
    EXPECT_EQ(systems[1], nullptr);
}

TEST(SubModule, ADyingParticleBurstsIntoItsDeathSubEmitterAfterTheJob)
{
    // A frame of 0.1 s is four steps of 0.025: the particles die in the first,
    // so the bursts were recorded 0.075 s before they are played back, and
    // the new particles catch up by three fixed steps of 0.02.
    ParticleWorld world(0.1f);
    SystemObject parent;
    SystemObject child;
    MakeSubSystem(*child.system, 10);
    EnableSubModule(*parent.system).SetReference(kSubEmitterDeath, 0, child.system);
    for (int i = 0; i < 3; ++i)
    {
        ParticleSystemParticle particle = MakeParticle(Vector3f(static_cast<float>(i), 2.0f, 0.0f), 0.01f, 1.0f);
        parent.system->EmitParticle(particle);
    }
    world.Step();
    EXPECT_EQ(parent.system->GetParticleCount(), 0);
    const ParticleSystemParticles& born = child.system->GetParticles();
    ASSERT_EQ(born.array_size(), 30u);
    // The last particle moves into a dead one's slot and dies next: 0, 2, 1.
    const float parentOrder[] = {0.0f, 2.0f, 1.0f};
    for (size_t i = 0; i < born.array_size(); ++i)
    {
        EXPECT_FLOAT_EQ(born.position[i].y, 2.0f);
        EXPECT_EQ(born.position[i].x, parentOrder[i / 10]) << "ten from each parent, in the order they died";
        EXPECT_NEAR(born.lifetime[i], 10.0f - 3.0f * 0.02f, 1e-5f);
    }
    EXPECT_TRUE(child.system->GetState().isSubEmitter);
}

TEST(SubModule, ABirthSubEmitterEmitsFromItsDelayForOneLoop)
{
    // Not looping, length 2, start delay 0.5, 10 a second: from each parent
    // particle between its ages 0.5 and 2.5 only, about 20 particles.
    ParticleWorld world(0.02f);
    SystemObject parent;
    SystemObject child;
    MakeSubSystem(*child.system, 0);
    child.system->GetEmissionModule().GetData().rate.SetScalar(10.0f);
    child.system->SetLoop(false);
    child.system->SetStartDelay(0.5f);
    child.system->GetReadOnlyState().lengthInSec = 2.0f;
    EnableSubModule(*parent.system).SetReference(kSubEmitterBirth, 0, child.system);
    ParticleSystemParticle particle = MakeParticle(Vector3f(0.0f, 0.0f, 0.0f), 4.0f, 4.0f);
    parent.system->EmitParticle(particle);
    int firstFrame = -1;
    int lastFrame = -1;
    int previous = 0;
    for (int frame = 1; frame <= 175; ++frame)
    {
        world.Step();
        const int count = child.system->GetParticleCount();
        if (count > previous)
        {
            if (firstFrame < 0)
                firstFrame = frame;
            lastFrame = frame;
        }
        previous = count;
    }
    // The first whole particle after a tenth of a second of emission.
    EXPECT_NEAR(firstFrame * 0.02f, 0.6f, 0.05f);
    EXPECT_LE(lastFrame * 0.02f, 2.52f) << "nothing after the loop ends";
    EXPECT_GE(lastFrame * 0.02f, 2.38f);
    EXPECT_NEAR(previous, 20, 1);
}

TEST(SubModule, ACollisionBurstsIntoItsCollisionSubEmitter)
{
    ParticleWorld world(0.02f);
    GameObject* floor = CreateGameObjectWithTransform("floor");
    SystemObject parent;
    SystemObject child;
    MakeSubSystem(*child.system, 4);
    EnableSubModule(*parent.system).SetReference(kSubEmitterCollision, 0, child.system);
    CollisionModule& collision = parent.system->GetCollisionModule();
    collision.SetEnabled(true);
    collision.SetPlane(0, floor->GetTransformPtr());
    ParticleSystemParticle particle =
        MakeParticle(Vector3f(0.0f, 0.03f, 0.0f), 5.0f, 5.0f, 1.0f, Vector3f(0.0f, -2.0f, 0.0f));
    parent.system->EmitParticle(particle);
    world.Step();
    EXPECT_EQ(child.system->GetParticleCount(), 4);
    EXPECT_GT(parent.system->GetParticles().velocity[0].y, 0.0f);
    renderertest::DestroyGameObjectWithComponents(floor);
}

TEST(SubModule, APrewarmWhoseSubEmittersLeadBackToItselfEnds)
{
    // A to A and A to B to A: the chain is walked once, B's lifetime counted.
    ParticleWorld world(0.02f);
    SystemObject a;
    SystemObject b;
    for (SystemObject* object : {&a, &b})
    {
        object->system->GetReadOnlyState().prewarm = true;
        object->system->SetLoop(true);
        object->system->SetStartLifetime(1.0f);
    }
    b.system->SetStartLifetime(3.0f);
    SubModule& sub = EnableSubModule(*a.system);
    for (int i = 0; i < 2; ++i)
        sub.SetReference(kSubEmitterDeath, i, i == 0 ? a.system : b.system);
    EnableSubModule(*b.system).SetReference(kSubEmitterBirth, 0, a.system);
    float simulateTime = 0.0f;
    ASSERT_TRUE(a.system->ComputePrewarmStartParameters(simulateTime, 0.0f));
    EXPECT_FLOAT_EQ(simulateTime, 3.0f) << "B.s three seconds, the loops back cut";
    a.system->Play();
    EXPECT_TRUE(a.system->IsPlaying());
}

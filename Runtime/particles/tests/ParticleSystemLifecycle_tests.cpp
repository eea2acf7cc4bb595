// The particle system component as scripts drive it: the playing states
// through Play, Pause, Stop and the death of the last particle, the script
// emissions and particle records, and the clamps a read applies.

#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"
#include "Runtime/particles/system/ParticleSystemManager.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::SystemObject;

namespace
{
// Each flag is asked separately and keeps its own place in the text, so a system that claims two
// states at once, or none, shows up in the comparison.
std::string States(const ParticleSystem& system)
{
    std::string text;
    text += system.IsPlaying() ? "playing" : "-";
    text += system.IsStopped() ? " stopped" : " -";
    text += system.IsPaused() ? " paused" : " -";
    return text;
}
} // namespace

TEST(ParticleSystemLifecycle, StatesFollowTheTransitionTable)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    // Short lives let the long wait below outlast the last particle, which is what turns a stopped
    // system from playing to stopped.
    system.SetStartLifetime(0.5f);
    EXPECT_EQ(States(system), "- stopped -") << "a new system";

    struct Step
    {
        const char* action;
        const char* expected;
    };
    // The rows run on one system, each starting from the state the row before left, so their order
    // matters. After "stop" the system still reports playing, because live particles remain; only
    // "wait out" brings "- stopped -".
    const Step steps[] = {
        {"play", "playing - -"},      {"step", "playing - -"},      {"pause", "- - paused"},
        {"play", "playing - -"},      {"stop", "playing - -"},      {"step", "playing - -"},
        {"wait out", "- stopped -"}, {"play", "playing - -"},
    };
    for (const Step& step : steps)
    {
        // As a std::string the action is compared by its text; comparing the bare pointers would
        // not do that.
        const std::string action = step.action;
        if (action == "play")
            system.Play();
        else if (action == "pause")
            system.Pause();
        else if (action == "stop")
            system.Stop();
        else if (action == "step")
            world.Step(3);
        else
            world.Step(30);
        // "wait out" has no branch of its own: an action that matches none of the names above runs
        // 30 steps, so a misspelt one would wait as well.
        EXPECT_EQ(States(system), step.expected) << "after " << action;
    }
}

TEST(ParticleSystemLifecycle, PlayOnAPausedSystemKeepsItsTimeAndParticles)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    system.Play();
    world.Step(10);
    system.Pause();
    const float t = system.GetTime();
    const int count = system.GetParticleCount();
    // With no particles the count comparison below would hold even if Play had cleared the system.
    ASSERT_GT(count, 0);
    system.Play();
    EXPECT_FLOAT_EQ(system.GetTime(), t);
    EXPECT_EQ(system.GetParticleCount(), count);
    world.Step(3);
    EXPECT_GT(system.GetTime(), t) << "it goes on from there";

    // A Play on a system that was started from stopped restarts its loop.
    SystemObject other;
    other.system->Play();
    world.Step(10);
    // No Pause in between, so this Play takes the restart path and the time of the ten steps is
    // dropped.
    other.system->Play();
    EXPECT_FLOAT_EQ(other.system->GetTime(), 0.0f);
}

TEST(ParticleSystemLifecycle, EmitCountsAndItsEffectOnPlaying)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    // Zero and negative counts are ignored completely: they add nothing and do not set a stopped
    // system playing.
    system.Emit(0);
    system.Emit(-3);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());

    system.Emit(5);
    EXPECT_EQ(system.GetParticleCount(), 5);
    EXPECT_TRUE(system.IsPlaying()) << "emitting keeps the system updating";

    // On an emitting system Emit ends its continuous emission.
    system.Clear(true);
    // The five particles were cleared, so what the next steps add comes from continuous emission.
    system.Play();
    world.Step(3);
    const int before = system.GetParticleCount();
    system.Emit(3);
    EXPECT_EQ(system.GetParticleCount(), before + 3);
    world.Step(3);
    // The exact count shows two things: emission has ended, and none of the particles has died yet
    // in these three steps.
    EXPECT_EQ(system.GetParticleCount(), before + 3) << "no more continuous particles";
}

// With 10 particles alive, adding the request to the count would overflow a signed int. The room
// left, 1000 - 10 = 990, is what limits the emission.
TEST(ParticleSystemLifecycle, EmitOfTheLargestIntStopsAtTheMaximum)
{
    ParticleWorld world;
    SystemObject object;
    object.system->SetMaxParticles(1000);
    object.system->Emit(10);
    object.system->Emit(INT_MAX);
    EXPECT_EQ(object.system->GetParticleCount(), 1000);
}

// The setter does not clamp, so both ways of emitting, by script and over time, have to treat -1
// as no room. Taken as unsigned it would be a huge maximum.
TEST(ParticleSystemLifecycle, ANegativeMaximumEmitsNothing)
{
    ParticleWorld world;
    SystemObject object;
    object.system->SetMaxParticles(-1);
    EXPECT_EQ(object.system->GetMaxParticles(), -1) << "stored as given";
    object.system->Emit(5);
    object.system->Play();
    world.Step(10);
    EXPECT_EQ(object.system->GetParticleCount(), 0);
}

TEST(ParticleSystemLifecycle, ScriptParticlesHaveTheirLifetimesLimited)
{
    ParticleWorld world;
    SystemObject object;
    ParticleSystem& system = *object.system;
    ParticleSystemParticle dead = MakeParticle(Vector3f(0, 0, 0), 0.0f, 2.0f);
    system.EmitParticle(dead);
    EXPECT_EQ(system.GetParticleCount(), 0) << "lifetime 0 adds nothing";

    // The remaining lifetime may not exceed the start lifetime: 10 is cut to 2. EmitParticle
    // changes the caller's record too, so the record and the stored particle agree.
    ParticleSystemParticle longLived = MakeParticle(Vector3f(1, 2, 3), 10.0f, 2.0f);
    system.EmitParticle(longLived);
    ASSERT_EQ(system.GetParticleCount(), 1);
    EXPECT_FLOAT_EQ(longLived.lifetime, 2.0f) << "written back into the record";
    ParticleSystemParticle read{};
    system.GetParticles(&read, 1);
    EXPECT_FLOAT_EQ(read.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(read.position.y, 2.0f);

    std::vector<ParticleSystemParticle> records = {MakeParticle(Vector3f(0, 0, 0), 1.0f, 1.0f),
                                                   MakeParticle(Vector3f(5, 0, 0), -1.0f, 1.0f),
                                                   MakeParticle(Vector3f(7, 0, 0), 4.0f, 3.0f)};
    // The particle emitted above is replaced, not added to, or the count would be 3. Of the three
    // records the middle one dies, and the last has its lifetime cut from 4 to 3, in the caller's
    // array as well.
    system.SetParticles(records.data(), static_cast<int>(records.size()));
    ASSERT_EQ(system.GetParticleCount(), 2) << "the one of lifetime -1 is killed";
    EXPECT_FLOAT_EQ(records[2].lifetime, 3.0f);
    std::vector<ParticleSystemParticle> out(2);
    system.GetParticles(out.data(), 2);
    EXPECT_FLOAT_EQ(out[0].position.x, 0.0f);
    // Removal does not keep the order: with slot 1 dead, the particle in slot 2 is moved there
    // instead of all later ones shifting down.
    EXPECT_FLOAT_EQ(out[1].position.x, 7.0f) << "the last particle took the dead one's slot";
}

TEST(ParticleSystemLifecycle, ReadsClampTheMainSettings)
{
    struct Case
    {
        float length, speed, delay;
        float expectedLength, expectedSpeed, expectedDelay;
    };
    // Length is held between 0.1 and 100000, while speed and delay are raised to at least 0. The
    // last row lies inside the ranges and must come through unchanged.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.1f, 1.0f, 0.0f},
        {200000.0f, -2.0f, -1.0f, 100000.0f, 0.0f, 0.0f},
        {3.0f, 2.5f, 0.25f, 3.0f, 2.5f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SystemObject source, copy;
        // Writing straight into the state gets the out-of-range values into the source, so that
        // the written bytes carry them.
        ParticleSystemReadOnlyState& state = source.system->GetReadOnlyState();
        state.lengthInSec = c.length;
        state.speed = c.speed;
        state.startDelay = c.delay;
        // The clamps are looked for in the copy, whose settings come from reading those bytes.
        ReadObjectBytes(*copy.system, WriteObjectBytes(*source.system));
        const ParticleSystemReadOnlyState& read = copy.system->GetReadOnlyState();
        EXPECT_FLOAT_EQ(read.lengthInSec, c.expectedLength);
        EXPECT_FLOAT_EQ(read.speed, c.expectedSpeed);
        EXPECT_FLOAT_EQ(read.startDelay, c.expectedDelay);
    }
}

TEST(ParticleSystemLifecycle, SimulationSpaceIsTheNegationOfMovingWithTheTransform)
{
    SystemObject object;
    object.system->SetSimulationSpace(1);
    EXPECT_FALSE(object.system->GetReadOnlyState().moveWithTransform);
    // The getter has to turn the stored flag back: not moving with the transform reads as space 1.
    EXPECT_EQ(object.system->GetSimulationSpace(), 1);
}

TEST(ParticleSystemLifecycle, StartColorRoundsToBytes)
{
    SystemObject object;
    object.system->SetStartColor(ColorRGBAf(0.5f, 2.0f, -1.0f, 1.0f));
    const ColorRGBAf color = object.system->GetStartColor();
    // 0.5 x 255 = 127.5 rounds up to 128, where cutting off the fraction would give 127. The other
    // two channels show values above 1 and below 0 being clamped.
    EXPECT_FLOAT_EQ(color.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.g, 1.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
}

TEST(ParticleSystemLifecycle, WorldSpaceOrCollidingSystemsNeverCull)
{
    // The local system is the control: it goes through the same recompute and Play, so only the
    // space or the collision module can make the others differ.
    SystemObject local, world, colliding;
    world.system->SetSimulationSpace(1);
    world.system->RecomputeSupportsProcedural();
    colliding.system->GetCollisionModule().SetEnabled(true);
    colliding.system->RecomputeSupportsProcedural();
    local.system->RecomputeSupportsProcedural();
    // A restart lifts what the setters' changes forbade.
    local.system->Play();
    world.system->Play();
    colliding.system->Play();
    EXPECT_TRUE(local.system->SupportsProcedural());
    EXPECT_FALSE(world.system->SupportsProcedural());
    EXPECT_FALSE(colliding.system->SupportsProcedural());
    // Changing the mode on the renderer reaches the system's answer at once, with no recompute or
    // restart called here.
    local.renderer->SetRenderMode(kParticleRenderStretched);
    EXPECT_FALSE(local.system->SupportsProcedural()) << "stretched billboards need the real velocities";
}

TEST(ParticleSystemLifecycle, TheManagerListMovesTheLastSystemIntoAFreedSlot)
{
    ParticleWorld world;
    SystemObject a("a"), b("b"), c("c");
    a.system->Play();
    b.system->Play();
    c.system->Play();
    // Read before the Pause, which takes the system out of the list and resets its index to -1.
    const int slotOfA = a.system->GetManagerIndex();
    a.system->Pause();
    EXPECT_EQ(a.system->GetManagerIndex(), -1);
    // c started last and so holds the last slot. Moving it must also update the index it stores,
    // or its own later removal would free the wrong slot.
    EXPECT_EQ(c.system->GetManagerIndex(), slotOfA);
    // The list and the stored index are checked against each other, since either could be updated
    // without the other.
    EXPECT_EQ(GetParticleSystemManager().systems[static_cast<size_t>(slotOfA)], c.system);
}

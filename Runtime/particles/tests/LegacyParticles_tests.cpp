// The legacy particle components: the emitter's frame emission (the carried
// remainder, one-shot bursts, the limit and its script faults), the
// particle exchange with scripts, ellipsoid and mesh placement (systematic
// vertices, a strip with no proper triangle), the animator's ageing, colour
// keys, damping and growth, the world collider against a raycast double
// (the response, the two messages, handlers that destroy or clear), the
// renderer's tiles, bounds and visibility, the frame's update list, and the
// Pipeline's write-back.

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"
#include "Runtime/particles/legacy/EllipsoidParticleEmitter.h"
#include "Runtime/particles/legacy/MeshParticleEmitter.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/particles/legacy/Pipeline.h"
#include "Runtime/particles/legacy/WorldParticleCollider.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using particletest::ParticleWorld;
using particletest::PlaneRaycaster;

namespace
{
// The frame time of most tests here. A rate of 300 a second, for instance, gives exactly 10
// particles a frame.
constexpr float kLegacyDelta = 1.0f / 30.0f;

/// An active game object with the given legacy components, destroyed with them.
struct LegacyObject
{
    explicit LegacyObject(std::initializer_list<int> classIDs, const char* name = "effect")
        : gameObject(CreateGameObjectWithTransform(name))
    {
        for (int classID : classIDs)
            AddComponent(*gameObject, classID, nullptr, nullptr);
    }
    // Takes the components down along with the game object. A null pointer is accepted and
    // skipped.
    ~LegacyObject()
    {
        if (gameObject != nullptr)
            renderertest::DestroyGameObjectWithComponents(gameObject);
    }
    // Not copyable, since two copies would destroy the same game object twice.
    LegacyObject(const LegacyObject&) = delete;
    LegacyObject& operator=(const LegacyObject&) = delete;

    template <class T>
    T& Get() const
    {
        // Dereferences the query's result at once, so the component must be among the class IDs
        // passed to the constructor.
        return *gameObject->QueryComponent<T>();
    }
    // Queries by the base type, so a test can use the shared emitter interface without naming the
    // kind of emitter it added.
    ParticleEmitter& Emitter() const { return Get<ParticleEmitter>(); }

    GameObject* gameObject;
};

/// An emitter of a fixed rate at rest: no random ranges, no velocities.
void SteadyEmitter(ParticleEmitter& emitter, float perSecond, float energy = 3.0f)
{
    emitter.m_MinEmission = emitter.m_MaxEmission = perSecond;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = energy;
    emitter.m_EmitterVelocityScale = 0.0f;
}

// A white particle of size 1 that does not move or turn. The zero initialisation covers velocity
// and rotation, which tests then set where they need them.
ScriptLegacyParticle ScriptParticle(float energy, float startEnergy, const Vector3f& position = Vector3f(0, 0, 0))
{
    ScriptLegacyParticle particle = {};
    particle.position = position;
    particle.size = 1.0f;
    particle.energy = energy;
    particle.startEnergy = startEnergy;
    particle.color[0] = particle.color[1] = particle.color[2] = particle.color[3] = 1.0f;
    return particle;
}

// Lets a unique_ptr own a mesh: an engine object goes through DestroyObjectAndFree, not through
// delete.
struct DestroyMeshObject
{
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};
} // namespace

TEST(LegacyEmitter, ARateOfTwoAndAHalfAFrameEmitsTwoThreeTwoThree)
{
    ParticleWorld world(0.25f);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter)});
    ParticleEmitter& emitter = effect.Emitter();
    // 10 a second over 0.25 s is 2.5 a frame. The first frame emits 2 and carries 0.5, the second
    // has 3.0 and carries nothing. The six frames cover 1.5 s, well within the energy of 3, so no
    // death disturbs the counts.
    SteadyEmitter(emitter, 10.0f);
    std::vector<int> emitted;
    for (int frame = 0; frame < 6; ++frame)
    {
        const int before = emitter.GetParticleCount();
        UpdateLegacyParticles(0.25f);
        emitted.push_back(emitter.GetParticleCount() - before);
    }
    EXPECT_EQ(emitted, (std::vector<int>{2, 3, 2, 3, 2, 3}));

    // A frame shorter than 0.0001 s steps nothing.
    SteadyEmitter(emitter, 20000.0f);
    // At 20,000 a second even 0.00009 s is worth 1.8 particles. An unchanged count therefore shows
    // that the frame was skipped, not that the rate was too low to emit.
    const int count = emitter.GetParticleCount();
    UpdateLegacyParticles(0.00009f);
    EXPECT_EQ(emitter.GetParticleCount(), count);
    // Exactly at the threshold the frame counts again, worth 2 particles.
    UpdateLegacyParticles(0.0001f);
    EXPECT_GT(emitter.GetParticleCount(), count);
}

TEST(LegacyEmitter, AOneShotBurstsOnlyIntoAnEmptyArrayAndEveryActivationEmptiesIt)
{
    ParticleWorld world(kLegacyDelta);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter), ClassID(ParticleAnimator)});
    ParticleEmitter& emitter = effect.Emitter();
    // With one-shot on, 12 is the burst, not a rate: the whole dozen appears in the first frame of
    // 1/30 s.
    SteadyEmitter(emitter, 12.0f, 0.1f);
    emitter.m_OneShot = true;
    UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(emitter.GetParticleCount(), 12);
    UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(emitter.GetParticleCount(), 12) << "no second burst while particles live";
    // Five updates have now run, 0.167 s in total. That is more than 0.1 + 0.033 + 0.001 = 0.134,
    // the life the particles started with.
    for (int frame = 0; frame < 3; ++frame)
        UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(emitter.GetParticleCount(), 0) << "a life of 0.1 s plus a frame and 0.001 is over";
    UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(emitter.GetParticleCount(), 12) << "the empty array bursts again";

    // Twelve particles are alive at this point, so the zero after reactivation comes from the
    // activation and not from ageing.
    effect.gameObject->SetActive(false);
    EXPECT_FALSE(emitter.IsInList());
    // An update while inactive must pass the emitter by, since it has left the update list.
    UpdateLegacyParticles(kLegacyDelta);
    effect.gameObject->SetActive(true);
    EXPECT_TRUE(emitter.IsInList());
    EXPECT_EQ(emitter.GetParticleCount(), 0) << "activation empties a one-shot emitter";
}

TEST(LegacyEmitter, CountsStayWithinTheLimitWhateverTheSettingsOrTheScript)
{
    ParticleWorld world(0.5f);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter)});
    ParticleEmitter& emitter = effect.Emitter();

    // Non-finite settings from a file reach no count.
    SteadyEmitter(emitter, std::numeric_limits<float>::quiet_NaN());
    UpdateLegacyParticles(0.5f);
    // An infinite rate together with an infinite energy, so neither the emission count nor the
    // reserve can be computed from them.
    SteadyEmitter(emitter, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    UpdateLegacyParticles(0.5f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);

    // 100,000 a second for 30 s reserves 16,250 and never emits past it.
    SteadyEmitter(emitter, 100000.0f, 30.0f);
    // One frame alone asks for 50,000 particles, about three times the limit. The further frames
    // check that a full array stays as it is.
    UpdateLegacyParticles(0.5f);
    UpdateLegacyParticles(0.5f);
    UpdateLegacyParticles(0.5f);
    // The capacity is checked as well as the count: the reserve must be limited too, not sized for
    // rate times life, which would be 3,000,000.
    EXPECT_EQ(emitter.GetParticles().capacity(), 16250u);
    EXPECT_EQ(emitter.GetParticleCount(), 16250);

    // Script bursts: nothing for a count below one, no overflow for the largest.
    emitter.ClearParticles();
    emitter.EmitFromScript(0);
    emitter.EmitFromScript(-5);
    // INT_MIN has no positive counterpart in int, so code that negates or subtracts from the count
    // would overflow here.
    emitter.EmitFromScript(INT_MIN);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    emitter.EmitFromScript(16000);
    // 16,000 are alive and 250 places are left. Adding INT_MAX to the count before clamping would
    // overflow.
    emitter.EmitFromScript(INT_MAX);
    EXPECT_EQ(emitter.GetParticleCount(), 16250);
    ScriptEmitParticleArguments one = {};
    one.energy = 1.0f;
    // EmitOne is a separate way in and has to respect the same limit.
    emitter.EmitOne(one);
    EXPECT_EQ(emitter.GetParticleCount(), 16250) << "a single emission at the limit adds nothing";
}

TEST(LegacyEmitter, ScriptParticlesWithoutEnergyAreDroppedAndTheLimitIsReported)
{
    ParticleWorld world(kLegacyDelta);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter)});
    ParticleEmitter& emitter = effect.Emitter();
    // Three cases in one array: an ordinary particle, one without energy, and one whose energy of
    // 2 exceeds its start energy of 1.
    std::vector<ScriptLegacyParticle> in = {ScriptParticle(1.0f, 1.0f, Vector3f(1, 0, 0)),
                                            ScriptParticle(0.0f, 1.0f, Vector3f(-5, 0, 0)),
                                            ScriptParticle(2.0f, 1.0f, Vector3f(3, 0, 0))};
    // Scripts use degrees and the emitter stores radians. The 90 written here is stored as
    // 1.5707964 and must come back from ReadParticles as 90.
    in[2].rotation = 90.0f;
    emitter.WriteParticles(in.data(), 3);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    EXPECT_EQ(emitter.GetParticles()[0].position, Vector3f(1, 0, 0));
    EXPECT_EQ(emitter.GetParticles()[1].position, Vector3f(3, 0, 0));
    EXPECT_FLOAT_EQ(emitter.GetParticles()[1].startEnergy, 2.0f) << "start energy raised to the energy";
    EXPECT_FLOAT_EQ(emitter.GetParticles()[1].rotation, 1.5707964f);
    EXPECT_EQ(emitter.GetSharedState().boundsMin.x, -5.0f) << "the dropped particle's position counts";

    std::vector<ScriptLegacyParticle> out(2);
    emitter.ReadParticles(out.data(), 0, 2);
    EXPECT_FLOAT_EQ(out[1].rotation, 90.0f);
    EXPECT_FLOAT_EQ(out[1].color[3], 1.0f);
    {
        LogCapture capture;
        // Two particles exist, so reading 2 from index 1 would need index 2. The request is
        // reported once.
        emitter.ReadParticles(out.data(), 1, 2);
        EXPECT_EQ(capture.Count("Reading out of bounds particles"), 1);
    }
    // 20,000 is above the limit of 16,250. The surplus is cut off with a single report, and the
    // rest is kept.
    std::vector<ScriptLegacyParticle> many(20000, ScriptParticle(1.0f, 1.0f));
    {
        LogCapture capture;
        emitter.WriteParticles(many.data(), 20000);
        EXPECT_EQ(capture.Count("You are assigning more than 16250 particles"), 1);
    }
    EXPECT_EQ(emitter.GetParticleCount(), 16250);
}

TEST(LegacyEmitter, EllipsoidPlacementFollowsTheRadiiAndTheInnerShell)
{
    ParticleWorld world(kLegacyDelta);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter)});
    // Moved away from the origin, so that a placement which ignored the emitter's position would
    // show.
    effect.gameObject->GetTransformPtr()->SetPosition(Vector3f(2, 0, 0));
    EllipsoidParticleEmitter& emitter = effect.Get<EllipsoidParticleEmitter>();
    SteadyEmitter(emitter, 300.0f);
    // With all radii at zero there is no surface to take a tangent from. A direction normalised
    // without care would turn into NaN here, and the tangent velocity is set to bring that out.
    emitter.m_Ellipsoid = Vector3f(0, 0, 0);
    emitter.m_TangentVelocity = Vector3f(1, 1, 1);
    UpdateLegacyParticles(kLegacyDelta);
    ASSERT_EQ(emitter.GetParticleCount(), 10);
    for (const LegacyParticle& particle : emitter.GetParticles())
    {
        EXPECT_EQ(particle.position, Vector3f(2, 0, 0)) << "no radius: at the emitter";
        EXPECT_EQ(particle.velocity, Vector3f(0, 0, 0)) << "and no tangent directions";
    }
    emitter.ClearParticles();
    // Three different radii, so that a mix-up of axes would fail the check. Their squares, 1, 4
    // and 9, are the divisors of the ellipsoid equation below.
    emitter.m_Ellipsoid = Vector3f(1, 2, 3);
    emitter.m_MinEmitterRange = 1.0f;
    UpdateLegacyParticles(kLegacyDelta);
    for (const LegacyParticle& particle : emitter.GetParticles())
    {
        // Particles are held in world space here, so the emitter's position of (2, 0, 0) is taken
        // off first.
        const Vector3f o = particle.position - Vector3f(2, 0, 0);
        EXPECT_NEAR(o.x * o.x + o.y * o.y / 4.0f + o.z * o.z / 9.0f, 1.0f, 1e-4f) << "an inner range of 1 is the surface";
    }
}

TEST(LegacyEmitter, SystematicMeshEmissionWalksTheVerticesAndAStripWithoutATriangleEndsAtTheEmitter)
{
    ParticleWorld world(kLegacyDelta);
    std::unique_ptr<Mesh, DestroyMeshObject> quad(componenttest::MakeQuadMesh(-1, -2, 3, 2));
    LegacyObject effect({ClassID(MeshFilter), ClassID(MeshParticleEmitter)});
    MeshParticleEmitter& emitter = effect.Get<MeshParticleEmitter>();
    // The mesh is set on the filter and never on the emitter itself. The next check shows that the
    // emitter picks it up from there.
    effect.Get<MeshFilter>().SetSharedMesh(PPtr<Mesh>(quad.get()));
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>(quad.get())) << "the emitter follows its mesh filter";
    // The rate is written as 3 divided by the frame time, which makes 3 particles a frame.
    SteadyEmitter(emitter, 3.0f / kLegacyDelta);
    emitter.m_Systematic = true;
    std::vector<Vector3f> vertices(quad->GetVertexCount());
    quad->GetVertices(vertices.data());
    UpdateLegacyParticles(kLegacyDelta);
    UpdateLegacyParticles(kLegacyDelta);
    ASSERT_EQ(emitter.GetParticleCount(), 6);
    // The walk goes on across frames: the first takes vertices 0, 1 and 2, the second goes on with
    // 3 and wraps round the quad's four vertices to 0 and 1.
    const int expected[6] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(emitter.GetParticles()[static_cast<size_t>(i)].position, vertices[static_cast<size_t>(expected[i])]) << i;

    // A strip of one vertex has only degenerate triangles: no usable mesh.
    std::unique_ptr<Mesh, DestroyMeshObject> strip(
        componenttest::MakeMesh(1, 0, {6}, kPrimitiveTopologyTriangleStrip));
    effect.Get<MeshFilter>().SetSharedMesh(PPtr<Mesh>(strip.get()));
    // Switches from walking vertices to picking points on triangles, the mode that has to find a
    // proper triangle in the strip.
    emitter.m_Systematic = false;
    emitter.m_InterpolateTriangles = true;
    emitter.ClearParticles();
    UpdateLegacyParticles(kLegacyDelta);
    // Emission itself goes on without a usable mesh: the count is still 3 a frame, and the
    // particles get a normal life at the emitter's position.
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    for (const LegacyParticle& particle : emitter.GetParticles())
    {
        EXPECT_EQ(particle.position, Vector3f(0, 0, 0));
        EXPECT_GT(particle.energy, 0.0f);
    }
}

TEST(LegacyAnimator, AgesColoursDampsAndGrowsTheParticles)
{
    ParticleWorld world(0.02f);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter), ClassID(ParticleAnimator)});
    ParticleEmitter& emitter = effect.Emitter();
    ParticleAnimator& animator = effect.Get<ParticleAnimator>();
    // With emission off, the array holds just the particles written below, and their indices can
    // be relied on.
    emitter.SetEmit(false);
    // The share of speed left after one second, so 8 becomes 4. A growth of 1 in the next line
    // likewise doubles the size in a second.
    animator.m_Damping = 0.5f;
    animator.m_SizeGrow = 1.0f;
    // Keys 0 and 1, and 3 and 4, alike: the ends of life show them unblended.
    const UInt8 reds[ParticleAnimator::kColorKeys] = {10, 10, 100, 200, 200};
    for (int i = 0; i < ParticleAnimator::kColorKeys; ++i)
        animator.m_ColorAnimation[i] = ColorRGBA32(reds[i], 0, 0, 255);
    // Chosen for a step of 0.02 and a start energy of 2. The energies become 2.00 (new), below
    // zero (dead), 1.00 (half its life) and 0.03 (nearly over).
    std::vector<ScriptLegacyParticle> in = {ScriptParticle(2.02f, 2.0f), ScriptParticle(0.01f, 2.0f),
                                            ScriptParticle(1.02f, 2.0f), ScriptParticle(0.05f, 2.0f)};
    in[0].velocity = Vector3f(8, 0, 0);
    in[0].startEnergy = 2.0f;
    emitter.WriteParticles(in.data(), 4);
    // WriteParticles raises the start energy to the energy, here 2.02. It is put back to 2 so that
    // the particle stands exactly at the start of its life after the first step.
    emitter.GetParticles()[0].startEnergy = 2.0f;
    emitter.Step(0.02f);
    ASSERT_EQ(emitter.GetParticleCount(), 3) << "energy 0.01 dies in a step of 0.02";
    const LegacyParticleArray& particles = emitter.GetParticles();
    // The last particle moved into the dead one's slot.
    EXPECT_NEAR(particles[1].energy, 0.03f, 1e-6f);
    EXPECT_EQ(particles[0].color.r, 10) << "a new particle shows the first keys";
    EXPECT_EQ(particles[2].color.r, 100) << "half its life: the middle key";
    EXPECT_EQ(particles[1].color.r, 200) << "a dying one the last keys";

    // Half the speed over a second at any frame rate, twice the size.
    for (int frame = 1; frame < 50; ++frame)
        emitter.Step(0.02f);
    EXPECT_NEAR(particles[0].velocity.x, 4.0f, 1e-3f);
    EXPECT_NEAR(particles[0].size, 2.0f, 1e-4f);
    // This bound comes from the settings and not from the living particles: 0.1 times 2 to the
    // power of 3 is 0.8, although the particle measured above has already reached a size of 2.
    EXPECT_FLOAT_EQ(emitter.GetSharedState().maxParticleSize, 0.1f * 8.0f) << "max size times 2 to the max energy";
    // Shrinking particles are largest at birth, so the bound falls back to the plain 0.1.
    animator.m_SizeGrow = -0.5f;
    emitter.Step(0.02f);
    EXPECT_FLOAT_EQ(emitter.GetSharedState().maxParticleSize, 0.1f);
}

TEST(LegacyAnimator, AutodestructArmsAfterTheBurstAndAnswersOnceTheParticlesAreGone)
{
    ParticleWorld world(kLegacyDelta);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter), ClassID(ParticleAnimator)});
    ParticleEmitter& emitter = effect.Emitter();
    ParticleAnimator& animator = effect.Get<ParticleAnimator>();
    // A life of 0.05 s is over within three frames of 1/30 s, even with the extra frame and 0.001
    // that a new particle is given.
    SteadyEmitter(emitter, 4.0f, 0.05f);
    emitter.m_OneShot = true;
    animator.SetAutodestruct(true);
    // Setting the flag alone does not arm it. An effect that has not fired yet also has no
    // particles and would otherwise be destroyed before its burst.
    EXPECT_EQ(animator.GetAutodestructState(), ParticleAnimator::kAutodestructOn);
    UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(animator.GetAutodestructState(), ParticleAnimator::kAutodestructArmed);
    EXPECT_TRUE(animator.ShouldAutodestruct(emitter.GetSharedState()));
    UpdateLegacyParticles(kLegacyDelta);
    UpdateLegacyParticles(kLegacyDelta);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    {
        // The destruction is asked of the delayed calls, absent here.
        LogCapture capture;
        // This update finds the armed animator with an empty array and asks for the destruction.
        // The logged message is the sign that it did.
        UpdateLegacyParticles(kLegacyDelta);
        EXPECT_EQ(capture.Count("Can't schedule the destruction"), 1);
    }
    EXPECT_EQ(emitter.GetParticleCount(), 0) << "a finished one-shot effect does not fire again";
}

namespace
{
/// A floor at y 0 for the legacy collider, its collider a recording component.
struct ColliderScene
{
    ColliderScene() : world(0.1f), effect({ClassID(EllipsoidParticleEmitter), ClassID(WorldParticleCollider)}, "effect")
    {
        floorObject = CreateGameObjectWithTransform("floor");
        floorRecorder = static_cast<ParticleMessageRecorder*>(
            AddComponent(*floorObject, ClassID_ParticleMessageRecorder, nullptr, nullptr));
        effectRecorder = static_cast<ParticleMessageRecorder*>(
            AddComponent(*effect.gameObject, ClassID_ParticleMessageRecorder, nullptr, nullptr));
        // The surface carries the instance ID of the floor's recorder. That is how a ray's hit
        // leads back to the floor object and its message.
        raycaster.m_Surfaces.push_back(
            PlaneRaycaster::Surface{Plane(Vector3f(0, 1, 0), 0.0f), floorRecorder->GetInstanceID(), 0});
        // The collider tests write their own particles, so the emitter must add none.
        effect.Emitter().SetEmit(false);
        collider = &effect.Get<WorldParticleCollider>();
        collider->m_BounceFactor = 0.5f;
        collider->m_SendCollisionMessage = true;
    }
    // The floor goes first, in the destructor's body. The members follow in reverse order, so the
    // world, declared first, outlives the effect and the raycaster.
    ~ColliderScene() { renderertest::DestroyGameObjectWithComponents(floorObject); }

    /// A particle 0.1 above the floor falling at 4 a second, after this step's move.
    void DropParticles(int count)
    {
        // The collider takes the written position as the end of the move and works back: -0.3 plus
        // 4 times 0.1 puts the start at 0.1, so the ray crosses the floor at 0.
        std::vector<ScriptLegacyParticle> in(static_cast<size_t>(count), ScriptParticle(5.0f, 5.0f, Vector3f(0, -0.3f, 0)));
        for (ScriptLegacyParticle& particle : in)
        {
            particle.velocity = Vector3f(0, -4, 0);
            // The bounce places a particle 0.51 sizes off the surface, which is 0.102 for this
            // size.
            particle.size = 0.2f;
        }
        effect.Emitter().WriteParticles(in.data(), count);
    }

    ParticleWorld world;
    PlaneRaycaster raycaster;
    LegacyObject effect;
    GameObject* floorObject;
    ParticleMessageRecorder* floorRecorder;
    ParticleMessageRecorder* effectRecorder;
    WorldParticleCollider* collider;
};
} // namespace

TEST(LegacyCollider, AHitBouncesTheParticleOffTheSurfaceAndTellsBothGameObjects)
{
    ColliderScene scene;
    scene.DropParticles(1);
    ParticleEmitter& emitter = scene.effect.Emitter();
    emitter.Step(0.1f);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const LegacyParticle& particle = emitter.GetParticles()[0];
    EXPECT_NEAR(particle.velocity.y, 2.0f, 1e-6f) << "half the speed, straight up";
    EXPECT_NEAR(particle.position.y, 0.51f * 0.2f, 1e-6f) << "0.51 sizes above the hit";
    // The two objects each hear the name of the other: the effect is told of the floor and the
    // floor of the effect.
    EXPECT_EQ(scene.effectRecorder->m_Lines, (std::vector<std::string>{"OnParticleCollision floor"}));
    EXPECT_EQ(scene.floorRecorder->m_Lines, (std::vector<std::string>{"OnParticleCollision effect"}));

    // Slower than the kill speed after the bounce: removed, its message still sent.
    scene.collider->m_MinKillVelocity = 3.0f;
    scene.DropParticles(1);
    emitter.Step(0.1f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    // One message from the first hit and one from the hit that removed the particle.
    EXPECT_EQ(scene.floorRecorder->m_Lines.size(), 2u);

    // A particle at rest casts no ray.
    const int rays = scene.raycaster.m_SingleRays;
    // It lies below the floor on purpose: without a velocity there is no path to test, so it is
    // neither hit nor removed.
    std::vector<ScriptLegacyParticle> resting = {ScriptParticle(5.0f, 5.0f, Vector3f(0, -1, 0))};
    emitter.WriteParticles(resting.data(), 1);
    emitter.Step(0.1f);
    EXPECT_EQ(scene.raycaster.m_SingleRays, rays);
    EXPECT_EQ(emitter.GetParticleCount(), 1);
}

namespace
{
// The recorder's callback is a plain function pointer that receives just the recorder, so the
// handlers find the emitter through this variable. The test sets it before use and clears it at
// the end.
ParticleEmitter* g_HandlerEmitter = nullptr;

// Tries to delete the emitter while its step is still going through the particles.
void DestroyEmitterAtOnce(ParticleMessageRecorder&)
{
    DestroyObjectImmediately(g_HandlerEmitter, false);
}

// Empties the array the collider is walking over, which this test expects to work.
void ClearTheEmitter(ParticleMessageRecorder&)
{
    g_HandlerEmitter->ClearParticles();
}
} // namespace

TEST(LegacyCollider, HandlersCannotDestroyTheEmitterInItsStepAndMayEmptyIt)
{
    ColliderScene scene;
    ParticleEmitter& emitter = scene.effect.Emitter();
    g_HandlerEmitter = &emitter;
    scene.floorRecorder->m_After = &DestroyEmitterAtOnce;
    scene.DropParticles(3);
    {
        // Catches what is logged while the destruction is refused, so it does not reach the test's
        // output.
        LogCapture capture;
        UpdateLegacyParticles(0.1f);
    }
    EXPECT_EQ(scene.effect.gameObject->QueryComponent<ParticleEmitter>(), &emitter) << "immediate destruction refused";
    // One message for each of the three particles: the refused destruction did not cut the walk
    // short.
    EXPECT_EQ(scene.floorRecorder->m_Lines.size(), 3u);
    // The ban on immediate destruction holds during the update and has to be lifted again
    // afterwards.
    EXPECT_FALSE(IsDestroyImmediateForbidden());

    scene.floorRecorder->m_After = &ClearTheEmitter;
    scene.DropParticles(3);
    UpdateLegacyParticles(0.1f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    // Three messages from the first round and one from the second. The handler empties the array
    // on the first hit, so the other two particles are never visited.
    EXPECT_EQ(scene.floorRecorder->m_Lines.size(), 4u) << "the walk ends with the array";
    g_HandlerEmitter = nullptr;
}

TEST(LegacyRenderer, TilesBoundsAndVisibilityFollowTheSettingsAndTheParticles)
{
    ParticleWorld world(kLegacyDelta);
    LegacyObject effect({ClassID(EllipsoidParticleEmitter), ClassID(ParticleRenderer)});
    ParticleRenderer& renderer = effect.Get<ParticleRenderer>();
    renderer.SetXTile(4);
    renderer.SetYTile(2);
    // Four by two tiles, each 0.25 wide and 0.5 high. Tile 0 is at the left of the row with y 0.5,
    // and the count runs along x first, so tile 7 ends at x 0.75 in the row with y 0.
    ASSERT_EQ(renderer.GetUVRects().size(), 8u);
    EXPECT_EQ(renderer.GetUVRects()[0], Rectf(0.0f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(renderer.GetUVRects()[1], Rectf(0.25f, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(renderer.GetUVRects()[7], Rectf(0.75f, 0.0f, 0.25f, 0.5f));
    const Rectf mine[2] = {Rectf(0, 0, 1, 1), Rectf(0, 0, 0.5f, 0.5f)};
    renderer.SetUVRects(mine, 2);
    // Sets the value the sheet already has. A rebuild would bring back 8 rectangles and lose the
    // two from the script.
    renderer.SetXTile(4);
    EXPECT_EQ(renderer.GetUVRects().size(), 2u) << "an unchanged count keeps the script's rectangles";
    // Zero tiles are raised to one. This does change the count, so the rectangles are rebuilt as 1
    // by 2.
    renderer.SetXTile(0);
    EXPECT_EQ(renderer.m_UVAnimation.xTile, 1);
    EXPECT_EQ(renderer.GetUVRects().size(), 2u) << "1 by 2 tiles";

    // A sheet past 1024 by 1024 tiles has none, with a warning; up to it, every tile.
    struct Sheet
    {
        int x, y;
        size_t rects;
        int warnings; // one a rebuild past the limit: x, then y, are set on a 1 by 1 sheet
    };
    // The limit is on the product and not on either side: 1024 by 1024 and 1,048,576 by 1 both
    // make exactly 2 to the 20th and pass, while 1025 by 1024 is too many. INT_MAX by INT_MAX
    // would overflow a product formed in int.
    for (const Sheet sheet : {Sheet{1024, 1024, 1u << 20, 0}, Sheet{1025, 1024, 0, 1}, Sheet{1 << 20, 1, 1u << 20, 0},
                              Sheet{INT_MAX, 1, 0, 1}, Sheet{INT_MAX, INT_MAX, 0, 2}})
    {
        // Back to 1 by 1 before the log capture opens, so that rebuilds from the previous row add
        // no warnings to this one.
        renderer.SetXTile(1);
        renderer.SetYTile(1);
        LogCapture log;
        renderer.SetXTile(sheet.x);
        renderer.SetYTile(sheet.y);
        EXPECT_EQ(renderer.GetUVRects().size(), sheet.rects) << sheet.x << " by " << sheet.y;
        EXPECT_EQ(log.Count("it is drawn without tiles"), sheet.warnings) << sheet.x << " by " << sheet.y;
    }
    renderer.SetXTile(1);
    renderer.SetYTile(2);

    // Invisible until a step leaves particles; invisible again when they are gone.
    ParticleEmitter& emitter = effect.Emitter();
    emitter.SetEmit(false);
    // Visibility is settled when the renderer update list is processed, so this call comes before
    // each check of IsRenderable.
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(renderer.IsRenderable());
    std::vector<ScriptLegacyParticle> in = {ScriptParticle(1.0f, 1.0f, Vector3f(1, 2, 3))};
    // The speed along z gives the stretched mode a direction for the tail. With a size of 0.5, a
    // tail of 2 sizes is 1.0 long, the 1.0 taken off in the check below.
    in[0].velocity = Vector3f(0, 0, 4);
    in[0].size = 0.5f;
    emitter.WriteParticles(in.data(), 1);
    emitter.Step(kLegacyDelta);
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(renderer.IsRenderable());
    AABB world3;
    renderer.m_RenderMode = kLegacyRenderStretchedByMotion;
    // The mode is written straight to the field, so the renderer has to be told that its bounds
    // are out of date. The same goes for the second mode.
    renderer.SetDirtyInScene();
    renderer.GetWorldAABB(world3);
    // The tail: 2 sizes of length behind the particle, the box padded by 0.1 × 0.7071.
    const float pad = 0.1f * 0.70710677f;
    EXPECT_NEAR(world3.GetMin().z, emitter.GetParticles()[0].position.z - 1.0f - pad, 1e-5f);
    renderer.m_RenderMode = kLegacyRenderStretched;
    renderer.SetDirtyInScene();
    renderer.GetWorldAABB(world3);
    EXPECT_NEAR(world3.GetMin().z, emitter.GetParticles()[0].position.z - pad, 1e-5f) << "mode 1 has no tails";
    emitter.ClearParticles();
    // Clearing alone is not enough for this test: a step passes the empty array on to the
    // renderer, and the update list then takes it out of view.
    emitter.Step(kLegacyDelta);
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(renderer.IsRenderable());
}

TEST(LegacyParticles, TheGeneratorsReplayTheirSequencesAfterAReseed)
{
    ReseedLegacyRandoms();
    std::vector<UInt32> first;
    // Draws one number from each generator. The second round has to repeat them all, which shows
    // that the reseed resets every generator and not just the first.
    for (int owner = 0; owner < kLegacyRandomCount; ++owner)
        first.push_back(GetLegacyRandom(static_cast<LegacyRandomOwner>(owner)).Get());
    ReseedLegacyRandoms();
    for (int owner = 0; owner < kLegacyRandomCount; ++owner)
        EXPECT_EQ(GetLegacyRandom(static_cast<LegacyRandomOwner>(owner)).Get(), first[static_cast<size_t>(owner)]);
    // Ties the sequences to fixed seeds: owner 0 to 2 and owner 3 to 5, in both cases the index
    // plus 2. A changed seed would pass the replay check above and fail here.
    EXPECT_EQ(first[0], XorshiftRandom(2).Get());
    EXPECT_EQ(first[3], XorshiftRandom(5).Get());
}

// A Pipeline holds nothing of its own: what it writes is its game object
// reference, and a fresh one reading those bytes writes them back unchanged.
TEST(LegacyParticles, APipelineWritesBackTheBytesItRead)
{
    LegacyObject piped({ClassID(Pipeline)}, "piped");
    Pipeline& pipeline = piped.Get<Pipeline>();
    const std::vector<UInt8> written = WriteObjectBytes(pipeline);
    // The expected stream is built by hand and holds a single reference, so any extra field
    // written by the component would show up as a difference.
    EXPECT_EQ(written, ExpectedStream().Reference(piped.gameObject->GetInstanceID()).Bytes());

    // Made on its own, without a game object. The reference it has at the end can only come from
    // the bytes it reads.
    Pipeline* fresh = ProduceObject<Pipeline>();
    ReadObjectBytes(*fresh, written);
    EXPECT_EQ(WriteObjectBytes(*fresh), written);
    // The instance ID in the stream leads back to the same game object, not to a copy.
    EXPECT_EQ(fresh->GetGameObjectPtr(), piped.gameObject);
    // Freed by hand, because it was never added as a component and the destructor of piped takes
    // care of the other one.
    DestroyObjectAndFree(fresh);
}

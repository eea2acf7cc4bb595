/*
 * Runs the legacy emitters and owns their particles. UpdateLegacyParticles walks a global list of
 * active emitters, and Step takes each through emission, animation, collision and a renderer
 * refresh, in that order. EmitForFrame turns the rate into a whole count, EmitParticles adds
 * zeroed records, and the subclass's InitNewParticles fills them with the help of the Init methods
 * here. The current and previous emitter positions carry the path between steps, so they are reset
 * wherever a jump must not count as motion. Scripts can also add, read and replace particles
 * directly.
 */
#include "Runtime/particles/legacy/ParticleEmitter.h"

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/particles/legacy/WorldParticleCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_CLASS(ParticleEmitter)
IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

namespace
{
constexpr float kEmitterMinFrameDelta = 0.0001f;

/// The emitters of active game objects, in the order they joined. An
/// emitter leaving during the frame's walk leaves a null slot, closed up
/// once the walk is over.
struct EmitterList
{
    dynamic_array<ParticleEmitter*> emitters{kMemParticles};
    bool walking = false;
    bool holes = false;
};

EmitterList& List()
{
    // Built on first use, so it does not depend on the initialization order of other statics.
    static EmitterList list;
    return list;
}

float SafeInverse(float x)
{
    // A tiny step counts as a factor of 1 rather than producing a huge or infinite velocity.
    return x > 0.00001f ? 1.0f / x : 1.0f;
}
} // namespace

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_MinSize(0.1f), m_MaxSize(0.1f), m_MinEnergy(3.0f), m_MaxEnergy(3.0f),
      m_MinEmission(50.0f), m_MaxEmission(50.0f), m_EmitterVelocityScale(0.05f), m_WorldVelocity(0.0f, 0.0f, 0.0f),
      m_LocalVelocity(0.0f, 0.0f, 0.0f), m_TangentVelocity(0.0f, 0.0f, 0.0f), m_RndVelocity(0.0f, 0.0f, 0.0f),
      m_UseWorldSpace(true), m_RndRotation(false), m_RndAngularVelocity(0.0f), m_AngularVelocity(0.0f),
      m_OneShot(false), m_EmitterPosition(0.0f, 0.0f, 0.0f), m_PreviousEmitterPosition(0.0f, 0.0f, 0.0f),
      m_Particles(kMemParticles), m_EmissionRemainder(0.0f), m_Enabled(true), m_Emit(true), m_FirstEmission(true),
      m_ListIndex(-1)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // The list holds raw pointers, so an emitter must leave it before its memory goes away.
    SetActiveInList(false);
}

void ParticleEmitter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // Both positions move to the present place, so loading does not look like motion.
    if (IsActive())
        ResetEmitterPositions();
    // A one-shot emitter fires only while it has no particles, so clearing them lets it fire
    // again.
    if (m_OneShot)
        ClearParticles();
    SetActiveInList(IsActive());
}

void ParticleEmitter::Deactivate(int operation)
{
    Component::Deactivate(operation);
    // Autodestruct must judge the next activation by its own emission, not by this one's.
    m_State.emittedSinceActivation = 0;
    SetActiveInList(false);
}

// Keeps m_ListIndex equal to the emitter's slot, or -1 when it is not listed. Calls that change
// nothing return early, so callers can simply pass the present state.
void ParticleEmitter::SetActiveInList(bool active)
{
    EmitterList& list = List();
    if (active == IsInList())
        return;
    if (active)
    {
        m_ListIndex = static_cast<int>(list.emitters.size());
        list.emitters.push_back(this);
        return;
    }
    const size_t slot = static_cast<size_t>(m_ListIndex);
    m_ListIndex = -1;
    if (list.walking)
    {
        // Erasing here would shift later emitters down, and the walk would skip one of them.
        list.emitters[slot] = nullptr;
        list.holes = true;
        return;
    }
    // Keeps the joining order, at the cost of renumbering every emitter behind the gap.
    list.emitters.erase(list.emitters.begin() + static_cast<std::ptrdiff_t>(slot));
    for (size_t i = slot; i < list.emitters.size(); ++i)
        list.emitters[i]->m_ListIndex = static_cast<int>(i);
}

int GetLegacyEmitterListSize()
{
    // Slots emptied during a walk are still in the array and must not be counted.
    int count = 0;
    for (ParticleEmitter* emitter : List().emitters)
        count += emitter != nullptr ? 1 : 0;
    return count;
}

void UnlinkAllLegacyEmitters()
{
    EmitterList& list = List();
    for (ParticleEmitter* emitter : list.emitters)
    {
        // Marks the emitter as unlisted; with its old index it would later try to remove a slot
        // from the cleared list.
        if (emitter != nullptr)
            emitter->m_ListIndex = -1;
    }
    list.emitters.clear();
    list.holes = false;
}

void UpdateLegacyParticles(float dt)
{
    EmitterList& list = List();
    // The second test stops a nested update, which could otherwise come from a script running
    // inside a step.
    if (dt < kEmitterMinFrameDelta || list.walking)
        return;
    // Collision messages run scripts inside the steps: an emitter destroyed
    // at once there would pull the particles from under its own step.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    list.walking = true;
    // By index, the count read afresh: an emitter joining in a step is stepped too.
    for (size_t i = 0; i < list.emitters.size(); ++i)
    {
        if (ParticleEmitter* emitter = list.emitters[i])
            emitter->Step(dt);
    }
    list.walking = false;
    if (list.holes)
    {
        // Closes the gaps in place and in order. kept never passes i, so no pointer is overwritten
        // before it is read, and each index is corrected as its emitter moves.
        size_t kept = 0;
        for (size_t i = 0; i < list.emitters.size(); ++i)
        {
            if (ParticleEmitter* emitter = list.emitters[i])
            {
                emitter->m_ListIndex = static_cast<int>(kept);
                list.emitters[kept++] = emitter;
            }
        }
        list.emitters.resize_uninitialized(kept);
        list.holes = false;
    }
    // Restores the earlier value rather than false, since the caller may have forbidden it
    // already.
    SetDestroyImmediateForbidden(wasForbidden);
}

void ParticleEmitter::Step(float dt)
{
    GameObject* gameObject = GetGameObjectPtr();
    // A disabled emitter is skipped as a whole: its particles do not age, move or collide.
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
        return;
    // Starting values for this step; the animator may raise maxParticleSize afterwards.
    m_State.maxEmitterParticleSize = m_State.maxParticleSize = m_MaxSize;
    m_State.maxEnergy = LegacyLimitedEnergy(m_MaxEnergy);
    m_State.useWorldSpace = m_UseWorldSpace ? 1 : 0;
    // This flag and isEmitting must be set before ShouldAutodestruct reads them, both just below
    // and in Animate.
    if (m_Emit)
        m_State.emittedSinceActivation = 1;
    m_State.isEmitting = m_Emit ? 1 : 0;

    ParticleAnimator* animator = gameObject->QueryComponent<ParticleAnimator>();
    // A finished one-shot effect about to be destroyed does not fire again.
    const bool finished =
        animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_State);
    if (m_Emit && !finished)
        EmitForFrame(dt);
    // Animation follows emission, so new particles are aged in the step that creates them;
    // InitParticleEnergy allows for that.
    if (animator != nullptr)
        animator->Animate(m_Particles, m_State, dt);
    // Collision works on the positions the animator has just moved.
    if (WorldParticleCollider* collider = gameObject->QueryComponent<WorldParticleCollider>())
        collider->CollideParticles(*this, dt);
    // A collision handler may have changed the game object's components.
    if (ParticleRenderer* renderer = gameObject->QueryComponent<ParticleRenderer>())
        renderer->QueueSceneRefresh();
}

// Works out how many particles this step creates. A one-shot emitter fires its whole batch when it
// is empty; a continuous one emits by rate and carries fractions over.
void ParticleEmitter::EmitForFrame(float dt)
{
    // Non-finite or negative settings reach no count.
    const bool finite = std::isfinite(m_MaxEmission) && (m_OneShot || std::isfinite(m_MaxEnergy));
    // Rate times lifetime is the most a continuous emitter holds at once: 50 per second living 3
    // seconds gives 150.
    float limit = m_OneShot ? std::min(static_cast<float>(kMaxLegacyParticles), m_MaxEmission)
                            : std::min(static_cast<float>(kMaxLegacyParticles), m_MaxEmission * m_MaxEnergy);
    if (!finite || !(limit >= 0.0f))
        limit = 0.0f;
    // In double: 16,250 + 0.99999994 is 16,251 in float.
    const size_t reserved = static_cast<size_t>(static_cast<double>(limit) + (m_OneShot ? 0.5 : 0.99999994));
    m_Particles.reserve(reserved);

    float emission = GetLegacyRandom(kLegacyRandomEmitter).Range(m_MinEmission, m_MaxEmission);
    // The negated comparison also catches NaN.
    if (!(emission >= 0.0f) || !std::isfinite(emission))
        emission = 0.0f;
    emission = std::min(emission, static_cast<float>(reserved));
    long long count = 0;
    if (!m_OneShot)
    {
        // At 40 per second and a step of 1/32, total is 1.25: one particle now and 0.25 carried
        // over, so the fourth step creates two. Without the remainder, low rates at short steps
        // would never emit.
        const float total = emission * dt + m_EmissionRemainder;
        count = std::isfinite(total) ? static_cast<long long>(total) : 0;
        m_EmissionRemainder = std::isfinite(total) ? total - static_cast<float>(count) : 0.0f;
    }
    else if (m_Particles.empty())
        count = static_cast<long long>(emission + 0.5f);
    // May go negative when the array already holds more than its capacity allows for; the test for
    // a positive count below then emits nothing.
    count = std::min(count, static_cast<long long>(m_Particles.capacity()) - static_cast<long long>(m_Particles.size()));

    if (m_UseWorldSpace)
    {
        // Done even when nothing is emitted, so the path always covers one step rather than the
        // whole time since the last particle.
        m_PreviousEmitterPosition = m_EmitterPosition;
        if (Transform* transform = GetGameObject().GetTransformPtr())
            m_EmitterPosition = transform->GetPosition();
    }
    else
        m_EmitterPosition = m_PreviousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    if (count > 0)
        EmitParticles(static_cast<int>(count), SafeInverse(dt));
}

void ParticleEmitter::EmitFromScript(int count)
{
    // With equal positions and an inverse step of 0, script emission gets neither a spread along a
    // path nor the emitter's velocity.
    ResetEmitterPositions();
    EmitParticles(count, 0.0f);
}

void ParticleEmitter::EmitParticles(int count, float inverseDeltaTime)
{
    // A count below one (a script's negative count included) adds nothing.
    if (count <= 0)
        return;
    // The starting position is the origin; without this reset the first particles would be spread
    // from there to the emitter.
    if (m_FirstEmission)
    {
        ResetEmitterPositions();
        m_FirstEmission = false;
    }
    const size_t old = m_Particles.size();
    // Added as long long so a huge count cannot overflow. With 16,200 particles present, a request
    // for 100 adds 50.
    const size_t wanted = static_cast<size_t>(
        std::min<long long>(static_cast<long long>(old) + count, static_cast<long long>(kMaxLegacyParticles)));
    if (wanted <= old)
        return;
    LegacyParticle zero;
    std::memset(&zero, 0, sizeof(zero));
    // Zeroed records mean that anything the subclass leaves unset reads as 0, not as leftover
    // memory.
    m_Particles.resize_initialized(wanted, zero);
    Vector3f velocityOffset(0.0f, 0.0f, 0.0f);
    Matrix3x3f emission;
    ComputeEmissionFrame(velocityOffset, emission, inverseDeltaTime);
    // The old size marks the first new record; earlier particles stay untouched.
    InitNewParticles(m_Particles, velocityOffset, emission, old);
}

void ParticleEmitter::ComputeEmissionFrame(Vector3f& velocityOffset, Matrix3x3f& emission, float inverseDeltaTime)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    // In local space the particles move with the emitter, so the matrix is the identity and the
    // world velocity is turned into the emitter's axes.
    if (!m_UseWorldSpace)
    {
        emission.SetIdentity();
        velocityOffset = m_LocalVelocity;
        if (transform != nullptr)
            velocityOffset += transform->InverseTransformDirection(m_WorldVelocity);
        return;
    }
    if (transform == nullptr)
    {
        emission.SetIdentity();
        velocityOffset = m_LocalVelocity + m_WorldVelocity;
        return;
    }
    m_EmitterPosition = transform->GetPosition();
    QuaternionToMatrix3x3(transform->GetRotation(), emission);
    // Emitter motion is passed on in part: 0.5 units in 0.1 seconds is 5 units per second, and a
    // scale of 0.05 adds 0.25.
    velocityOffset = emission.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                     (m_EmitterPosition - m_PreviousEmitterPosition) * inverseDeltaTime * m_EmitterVelocityScale;
}

// Makes both positions equal, which removes the path and the velocity derived from it.
void ParticleEmitter::ResetEmitterPositions()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (m_UseWorldSpace && transform != nullptr)
        m_EmitterPosition = m_PreviousEmitterPosition = transform->GetPosition();
    else
        m_EmitterPosition = m_PreviousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
}

void ParticleEmitter::InitParticleEnergy(XorshiftRandom& random, LegacyParticle& particle, float dt) const
{
    const float energy = LegacyLimitedEnergy(random.Range(m_MinEnergy, m_MaxEnergy));
    particle.startEnergy = energy;
    // The animator takes dt off in the same step, so the extra lets even a particle of energy 0
    // survive until it has been drawn once. startEnergy leaves it out, which is why the animator
    // caps its colour position.
    particle.energy = energy + dt + 0.001f;
}

void ParticleEmitter::InitRandomMotion(XorshiftRandom& random, LegacyParticle& particle,
                                       const Matrix3x3f& emission) const
{
    // A point uniform in the unit ball, scaled by the random velocity per axis.
    const float h = random.Range(-1.0f, 1.0f);
    const float theta = random.Range(0.0f, kLegacyTwoPi);
    // The cube root evens out the density by volume; without it the velocities would crowd around
    // zero.
    const float rho = std::pow(random.GetFloat(), 0.33333334f);
    const float s = std::sqrt(1.0f - h * h);
    const Vector3f point(s * std::cos(theta) * rho * m_RndVelocity.x, s * std::sin(theta) * rho * m_RndVelocity.y,
                         h * rho * m_RndVelocity.z);
    // Added to the velocity, so the caller must have set its base value first.
    particle.velocity += emission.MultiplyVector3(point);
    particle.rotation = m_RndRotation ? random.Range(0.0f, kLegacyTwoPi) : 0.0f;
    const float r = random.GetFloat();
    // The random part runs from minus to plus its setting: 90 with a random 30 and r = 0.25 gives
    // 105 degrees per second, stored in radians.
    particle.angularVelocity = (m_AngularVelocity + m_RndAngularVelocity * (1.0f - r) - m_RndAngularVelocity * r) /
                               360.0f * 2.0f * kLegacyPi;
}

void ParticleEmitter::InitColorAndSize(XorshiftRandom& random, LegacyParticle& particle) const
{
    particle.color = ColorRGBA32(255, 255, 255, 255);
    particle.size = random.Range(m_MinSize, m_MaxSize);
}

// ---- Script operations ----

void ParticleEmitter::SetEmit(bool emit)
{
    // Setting the same value again must not reset the positions in the middle of an emission.
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    SetActiveInList(IsActive());
    // Switching on must not give the first particles a velocity from an old position.
    if (emit)
        ResetEmitterPositions();
}

void ParticleEmitter::EmitOne(const ScriptEmitParticleArguments& arguments)
{
    // At the limit the particle is dropped without an error.
    if (m_Particles.size() >= static_cast<size_t>(kMaxLegacyParticles))
        return;
    LegacyParticle particle;
    particle.position = arguments.position;
    particle.velocity = arguments.velocity;
    particle.size = arguments.size;
    particle.rotation = LegacyDegreesToRadians(arguments.rotation);
    particle.angularVelocity = LegacyDegreesToRadians(arguments.angularVelocity);
    // Taken as given, without the extra that InitParticleEnergy adds, so an energy no larger than
    // the next step is gone after that step's animation.
    particle.energy = particle.startEnergy = arguments.energy;
    particle.color = ColorRGBA32(LegacyChannelToByte(arguments.color[0]), LegacyChannelToByte(arguments.color[1]),
                                 LegacyChannelToByte(arguments.color[2]), LegacyChannelToByte(arguments.color[3]));
    m_Particles.push_back(particle);
    m_State.Encapsulate(particle.position);
    SetActiveInList(IsActive());
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    SetActiveInList(IsActive());
}

void ParticleEmitter::ReadParticles(ScriptLegacyParticle* out, int first, int count) const
{
    // The sum is made in long long so that large arguments cannot overflow past the check. On
    // failure the output is left untouched.
    if (first < 0 || count < 0 || static_cast<long long>(first) + count > static_cast<long long>(m_Particles.size()))
    {
        ErrorString("Reading out of bounds particles");
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const LegacyParticle& particle = m_Particles[static_cast<size_t>(first + i)];
        ScriptLegacyParticle& script = out[i];
        script.position = particle.position;
        script.velocity = particle.velocity;
        script.size = particle.size;
        // Scripts see degrees, while the records hold radians; WriteParticles converts back.
        script.rotation = LegacyRadiansToDegrees(particle.rotation);
        script.angularVelocity = LegacyRadiansToDegrees(particle.angularVelocity);
        script.energy = particle.energy;
        script.startEnergy = particle.startEnergy;
        script.color[0] = particle.color.r / 255.0f;
        script.color[1] = particle.color.g / 255.0f;
        script.color[2] = particle.color.b / 255.0f;
        script.color[3] = particle.color.a / 255.0f;
    }
}

void ParticleEmitter::WriteParticles(const ScriptLegacyParticle* in, int count)
{
    if (count > kMaxLegacyParticles)
    {
        ErrorString(FormatString("You are assigning more than %d particles", kMaxLegacyParticles));
        count = kMaxLegacyParticles;
    }
    // A negative count acts as 0 and empties the emitter.
    count = std::max(0, count);
    m_State.ResetBounds();
    // Sized for the case that every particle is kept; the slots not filled are cut off at the end.
    m_Particles.resize_uninitialized(static_cast<size_t>(count));
    size_t kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptLegacyParticle& script = in[i];
        // Writes to slot kept, not i: with energies 1, 0 and 2, the third particle overwrites the
        // second and two remain.
        LegacyParticle& particle = m_Particles[kept];
        // The bounds grow by every position, kept or not.
        particle.position = script.position;
        m_State.Encapsulate(script.position);
        particle.velocity = script.velocity;
        particle.size = script.size;
        particle.rotation = LegacyDegreesToRadians(script.rotation);
        particle.angularVelocity = LegacyDegreesToRadians(script.angularVelocity);
        particle.energy = script.energy;
        // Raising startEnergy to at least the energy keeps their ratio, which drives the colour,
        // from exceeding 1.
        particle.startEnergy = std::max(script.startEnergy, script.energy);
        particle.color = ColorRGBA32(LegacyChannelToByte(script.color[0]), LegacyChannelToByte(script.color[1]),
                                     LegacyChannelToByte(script.color[2]), LegacyChannelToByte(script.color[3]));
        // A particle without energy is overwritten by the next one.
        if (script.energy > 0.0f)
            ++kept;
    }
    m_Particles.resize_uninitialized(kept);
}

/*
 * Advances the particles of an emitter by one step. Animate first deals with an empty array, where
 * it may schedule the game object's destruction, then arms autodestruct and hands over to
 * AdvanceParticles. That method removes dead particles in place and updates the rest, while the
 * shared state collects fresh bounds. Sizes, energies and the emission flags in that state must be
 * set by the caller before Animate runs.
 */
#include "Runtime/particles/legacy/ParticleAnimator.h"

#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cmath>

IMPLEMENT_CLASS(ParticleAnimator)
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

namespace
{
/// The delay that makes the destruction happen at the next pass of delayed calls.
constexpr float kDestroyAtNextPass = -100.0f;

/// Kj blended towards Kj+1 by w / 256 on the packed words (r in the lowest byte).
UInt32 BlendPacked(UInt32 from, UInt32 to, UInt32 w)
{
    // Works on two channels at once, each with eight spare bits above it. Unsigned wrap-around
    // makes falling channels work too: from 10 to 180, or from 180 to 10, a w of 128 gives 95.
    const UInt32 rb = ((from & 0x00FF00FFu) + ((w * ((to & 0x00FF00FFu) - (from & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    const UInt32 ga = (w * (((to >> 8) & 0x00FF00FFu) - ((from & 0xFF00FF00u) >> 8)) + (from & 0xFF00FF00u)) &
                      0xFF00FF00u;
    return rb | ga;
}

UInt32 Pack(const ColorRGBA32& c)
{
    return static_cast<UInt32>(c.r) | static_cast<UInt32>(c.g) << 8 | static_cast<UInt32>(c.b) << 16 |
           static_cast<UInt32>(c.a) << 24;
}

ColorRGBA32 Unpack(UInt32 packed)
{
    return ColorRGBA32(static_cast<UInt8>(packed), static_cast<UInt8>(packed >> 8), static_cast<UInt8>(packed >> 16),
                       static_cast<UInt8>(packed >> 24));
}
} // namespace

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_WorldRotationAxis(0.0f, 0.0f, 0.0f), m_LocalRotationAxis(0.0f, 0.0f, 0.0f),
      m_RndForce(0.0f, 0.0f, 0.0f), m_Force(0.0f, 0.0f, 0.0f), m_Damping(1.0f), m_SizeGrow(0.0f),
      m_DoesAnimateColor(true), m_StopSimulation(false), m_Autodestruct(kAutodestructOff)
{
    // White throughout, fading in from nearly transparent and out again.
    static const UInt8 kAlphas[kColorKeys] = {10, 180, 255, 180, 10};
    for (int i = 0; i < kColorKeys; ++i)
        m_ColorAnimation[i] = ColorRGBA32(255, 255, 255, kAlphas[i]);
}

bool ParticleAnimator::ShouldAutodestruct(const EmitterSharedState& state) const
{
    // Armed means Animate has already seen particles. The other way covers an effect that has
    // emitted since activation and was then switched off. Outside a running game nothing is
    // destroyed.
    return m_Autodestruct != kAutodestructOff && IsGameRunning() &&
           (m_Autodestruct == kAutodestructArmed || (state.emittedSinceActivation != 0 && state.isEmitting == 0));
}

void ParticleAnimator::Animate(LegacyParticleArray& particles, EmitterSharedState& state, float dt)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(state))
        {
            // Destruction is delayed because the emitter's step still uses the game object after
            // Animate returns.
            if (GameObject* gameObject = GetGameObjectPtr())
                ScheduleDestroyObject(gameObject, kDestroyAtNextPass);
        }
        return;
    }
    // Arming comes before the stop check, so a halted animator still notes that particles existed.
    if (m_Autodestruct == kAutodestructOn)
        m_Autodestruct = kAutodestructArmed;
    // Stopped particles neither age nor move, and the bounds stay as they were.
    if (m_StopSimulation)
        return;
    // Starting from the empty box lets the bounds shrink to the survivors; if none survive, it
    // stays empty.
    state.ResetBounds();
    AdvanceParticles(particles, state, dt);
    // An upper limit for the whole life: size 0.1 with growth 1 over 3 seconds reaches 0.1 × 2³ =
    // 0.8. With negative growth the size at birth is the largest.
    state.maxParticleSize = m_SizeGrow >= 0.0f
                                ? state.maxEmitterParticleSize * std::pow(1.0f + m_SizeGrow, state.maxEnergy)
                                : state.maxEmitterParticleSize;
}

void ParticleAnimator::AdvanceParticles(LegacyParticleArray& particles, EmitterSharedState& state, float dt)
{
    const Vector3f force = m_Force * dt;
    const Vector3f randomForce = m_RndForce * dt;
    Vector3f axis = m_WorldRotationAxis;
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
    {
        // Both axes must be in simulation space before they are added: the local one is turned to
        // world space, or the world one into the emitter's.
        axis = state.useWorldSpace != 0 ? m_WorldRotationAxis + transform->TransformDirection(m_LocalRotationAxis)
                                        : transform->InverseTransformDirection(m_WorldRotationAxis) +
                                              m_LocalRotationAxis;
    }
    else
        axis = m_WorldRotationAxis + m_LocalRotationAxis;
    axis = axis * dt;
    // A power of dt makes damping independent of the step length: 0.25 per second keeps 0.5 over
    // half a second. Growth works the same way.
    const float keep = std::pow(m_Damping, dt);
    const float grow = std::pow(1.0f + m_SizeGrow, dt);
    UInt32 keys[kColorKeys];
    // Stored in reverse because remaining energy runs down: keys[0] is the colour at death,
    // keys[4] the one at birth.
    for (int i = 0; i < kColorKeys; ++i)
        keys[i] = Pack(m_ColorAnimation[kColorKeys - 1 - i]);
    XorshiftRandom& random = GetLegacyRandom(kLegacyRandomAnimator);

    size_t count = particles.size();
    for (size_t i = 0; i < count;)
    {
        LegacyParticle& particle = particles[i];
        particle.energy -= dt;
        // Written as a negation so that a NaN energy also removes the particle.
        if (!(particle.energy > 0.0f))
        {
            // The last particle takes the slot and is processed next.
            particle = particles[count - 1];
            // The index stays put because the particle moved in has not been aged yet. Removal
            // this way does not keep the array's order.
            --count;
            continue;
        }
        if (m_DoesAnimateColor)
        {
            // The cap keeps j + 1 within the five keys; newborn particles need it, as their energy
            // can exceed startEnergy. With start 4 and energy 2.5, s is 2.5, so j is 2 and w is
            // 128.
            float s = std::min(particle.energy * 4.0f / particle.startEnergy, 3.99999f);
            // A script's NaN start energy shows the first key instead of reading past the keys.
            if (!(s >= 0.0f))
                s = 0.0f;
            const UInt32 j = static_cast<UInt32>(s);
            const UInt32 w = static_cast<UInt32>((s - static_cast<float>(j)) * 255.0f + 0.5f);
            particle.color = Unpack(BlendPacked(keys[j], keys[j + 1], w));
        }
        // Drawn even when the random force is zero, so that setting does not shift the numbers
        // later particles get.
        const float r1 = random.GetFloat();
        const float r2 = random.GetFloat();
        const float r3 = random.GetFloat();
        // Each axis gets its force times 1 - 2r, from minus to plus the full value: r = 0.25 gives
        // half of it.
        particle.velocity = particle.velocity * keep + force +
                            Vector3f(randomForce.x * (1.0f - r1) - randomForce.x * r1,
                                     randomForce.y * (1.0f - r2) - randomForce.y * r2,
                                     randomForce.z * (1.0f - r3) - randomForce.z * r3);
        // A first-order turn: it adds the sideways step axis × velocity instead of applying a full
        // rotation.
        particle.velocity = particle.velocity + Cross(axis, particle.velocity);
        particle.position = particle.position + particle.velocity * dt;
        particle.size = particle.size * grow;
        state.Encapsulate(particle.position);
        particle.rotation = particle.rotation + particle.angularVelocity * dt;
        ++i;
    }
    // The count can only have shrunk, so this just cuts off the slots of removed particles.
    particles.resize_uninitialized(count);
}

void ParticleAnimator::GetColorAnimation(ColorRGBAf out[kColorKeys]) const
{
    for (int i = 0; i < kColorKeys; ++i)
    {
        const ColorRGBA32& c = m_ColorAnimation[i];
        out[i] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf colors[kColorKeys])
{
    for (int i = 0; i < kColorKeys; ++i)
    {
        // Values outside 0..1 are clamped, so reading the colours back may not return what was
        // set.
        m_ColorAnimation[i] = ColorRGBA32(LegacyChannelToByte(colors[i].r), LegacyChannelToByte(colors[i].g),
                                          LegacyChannelToByte(colors[i].b), LegacyChannelToByte(colors[i].a));
    }
}

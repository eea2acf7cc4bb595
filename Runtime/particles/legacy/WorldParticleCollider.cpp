/*
 * Casts a world-space ray along each particle's last move and, on a hit, rewrites its velocity and
 * position, then may message both game objects before energy loss and removal are decided. Local
 * particles pass through the transform's scale-free matrices before the cast and back after it.
 * Handlers run in the middle of the loop, so game objects are looked up again by instance ID and
 * the particle is indexed again after a message.
 */
#include "Runtime/particles/legacy/WorldParticleCollider.h"

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/legacy/ParticleEmitter.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <cmath>

IMPLEMENT_CLASS(WorldParticleCollider)
IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

namespace
{
// Shorter moves are skipped, which also keeps the division by the length away from zero.
constexpr float kMinMove = 0.00001f;

GameObject* GameObjectOfComponent(int instanceID)
{
    Object* object = DerefInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Component)))
        return nullptr;
    return static_cast<Component*>(object)->GetGameObjectPtr();
}

/// "OnParticleCollision" to this game object with the hit one, then to the
/// hit one with this; either may be gone by the second.
void SendCollisionMessages(int ownInstanceID, int colliderInstanceID)
{
    GameObject* own = GameObjectOfComponent(ownInstanceID);
    GameObject* other = GameObjectOfComponent(colliderInstanceID);
    // Both objects are required, because each message carries the other one as its data.
    if (own == nullptr || other == nullptr)
        return;
    MessageData toOwn = MessageData::FromPointer(ClassID(GameObject), other);
    own->SendEngineMessage(kOnParticleCollision, toOwn);
    // The first handler may have destroyed either object, so the old pointers are dropped and both
    // IDs are resolved again.
    own = GameObjectOfComponent(ownInstanceID);
    other = GameObjectOfComponent(colliderInstanceID);
    if (own == nullptr || other == nullptr)
        return;
    MessageData toOther = MessageData::FromPointer(ClassID(GameObject), own);
    other->SendEngineMessage(kOnParticleCollision, toOther);
}
} // namespace

WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_BounceFactor(0.5f), m_CollisionEnergyLoss(0.0f), m_SendCollisionMessage(false),
      m_MinKillVelocity(0.0f)
{
}

void WorldParticleCollider::ResetToDefaults()
{
    Component::ResetToDefaults();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
}

void WorldParticleCollider::CollideParticles(ParticleEmitter& emitter, float dt)
{
    IRaycast* raycaster = GetIRaycast();
    if (raycaster == nullptr || !raycaster->IsAvailable())
        return;
    const bool local = emitter.GetSharedState().useWorldSpace == 0;
    // Both matrices stay identity when the game object or its transform is absent, so the
    // conversions below then change nothing.
    Matrix4x4f toWorld = Matrix4x4f::identity;
    Matrix4x4f toLocal = Matrix4x4f::identity;
    if (local)
    {
        if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
        {
            transform->GetLocalToWorldMatrixNoScale(toWorld);
            transform->GetWorldToLocalMatrixNoScale(toLocal);
        }
    }
    // Squared once to compare with SqrMagnitude without a root: 2 becomes 4. At 0 the speed test
    // removes nothing.
    const float minKillSqr = m_MinKillVelocity * m_MinKillVelocity;
    const int ownInstanceID = GetInstanceID();
    // The earlier setting is put back at the end instead of a plain false, so a caller that had
    // already forbidden destruction keeps it so.
    const bool wasForbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    LegacyParticleArray& particles = emitter.GetParticles();
    // By index with the count read afresh: a handler may change the particles.
    for (size_t i = 0; i < particles.size();)
    {
        Vector3f move = particles[i].velocity * dt;
        Vector3f position = particles[i].position;
        if (local)
        {
            move = toWorld.MultiplyVector3(move);
            position = toWorld.MultiplyPoint3(position);
        }
        const float length = Magnitude(move);
        if (length < kMinMove)
        {
            ++i;
            continue;
        }
        // The particle has already moved, so the ray starts where the step began. It reaches half
        // a size past the present position: a move of 2 with size 1 is cast over 2.5.
        const Ray ray(position - move, move / length);
        RaycastServiceHit hit;
        if (!raycaster->Raycast(ray, 0.5f * particles[i].size + length, static_cast<int>(m_CollidesWith.m_Bits),
                                hit))
        {
            ++i;
            continue;
        }
        LegacyParticle& particle = particles[i];
        Vector3f velocity = local ? toWorld.MultiplyVector3(particle.velocity) : particle.velocity;
        // Damping scales the whole vector, then the part along the normal is mirrored. With factor
        // 0.5 and normal (0, 1, 0), (2, -4, 0) becomes (1, -2, 0) and then (1, 2, 0).
        velocity = velocity * m_BounceFactor;
        velocity = velocity - hit.normal * (2.0f * Dot(velocity, hit.normal));
        // Slightly more than half the size, so a particle of size 1 rests 0.51 off the surface.
        Vector3f placed = hit.point + hit.normal * (0.51f * particle.size);
        if (local)
        {
            velocity = toLocal.MultiplyVector3(velocity);
            placed = toLocal.MultiplyPoint3(placed);
        }
        particle.velocity = velocity;
        particle.position = placed;
        if (m_SendCollisionMessage)
            SendCollisionMessages(ownInstanceID, hit.colliderInstanceID);
        // A handler may have shortened the array past this index.
        if (i >= particles.size())
            break;
        LegacyParticle& after = particles[i];
        after.energy -= m_CollisionEnergyLoss;
        // The negated test also removes a particle whose energy is NaN.
        if (!(after.energy > 0.0f) || SqrMagnitude(after.velocity) < minKillSqr)
        {
            // The last particle fills the gap and i stays put, so the moved one is tested next:
            // removing index 1 of 5 brings index 4 there and leaves 4 particles.
            after = particles[particles.size() - 1];
            particles.pop_back();
            continue;
        }
        emitter.GetSharedState().Encapsulate(after.position);
        ++i;
    }
    SetDestroyImmediateForbidden(wasForbidden);
}

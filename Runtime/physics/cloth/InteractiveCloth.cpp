/*
 * Builds a cloth in the main physics scene from a mesh and the stored settings, and keeps the kit
 * cloth in line with later changes. The setters check and store a value, then write it to a live
 * kit cloth, or call Create where the change needs a new one. Create starts by releasing the old
 * kit cloth, so whatever only that one held is gone afterwards. A tear is noticed by comparing
 * vertex counts, and it keeps pressure off until the next build.
 */
#include "Runtime/physics/cloth/InteractiveCloth.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/renderers/mesh/Mesh.h"

IMPLEMENT_CLASS(InteractiveCloth)
IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

InteractiveCloth::InteractiveCloth(MemoryLabel label, ObjectCreationMode mode)
    : Cloth(label, mode), m_Friction(0.5f), m_Density(1.0f), m_Pressure(0.0f), m_CollisionResponse(0.0f),
      m_TearFactor(0.0f), m_AttachmentTearFactor(0.5f), m_AttachmentResponse(0.2f)
{
}

// Repeats the constructor's defaults, so a changed default has to be changed in both places.
void InteractiveCloth::Reset()
{
    Super::Reset();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading can change the fields without the setters, so each value is passed through its own
    // setter to be range-checked and written to the kit. Tear factor and density come last because
    // they may build the cloth again, and by then the settings before them have been checked.
    if (GetKitCloth() != nullptr)
    {
        if (m_Mesh != m_CreatedMesh)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AwakeAfterLoad(mode);
}

void InteractiveCloth::Create()
{
    Cleanup();
    // Recorded before the early returns, so after a build that stops below, SetMesh with the same
    // mesh returns at once.
    m_CreatedMesh = m_Mesh;
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || m_Mesh.Resolve() == nullptr)
        return;
    m_Torn = false;
    // Tearing adds vertices, so a tearable cloth gets double room: 500 welded vertices reserve
    // space for 1000. This is fixed at build time, which is why SetTearFactor builds again when
    // tearing is switched on or off.
    const bool tearable = m_TearFactor > 0.0f;
    if (!SetupMeshData(true, false, tearable ? 2 : 1))
        return;
    NxClothDesc desc;
    SetupClothDesc(desc, tearable);
    if (desc.clothMesh == nullptr)
        return;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    desc.friction = m_Friction;
    // The stored factor counts from 0 and the kit's from 1, so 0.5 is passed as 1.5.
    if (tearable)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= NX_CLF_PRESSURE;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= NX_CLF_COLLISION_TWOWAY;
    if (tearable)
        desc.flags |= NX_CLF_TEARABLE;
    NxCloth* cloth = scene->createCloth(desc);
    if (cloth == nullptr)
    {
        // No kit cloth has taken over the cooked mesh yet, so it has to be released here or it
        // would leak.
        GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return;
    }
    // Has to come before the attachments, since AttachToCollider works on the adopted kit cloth.
    // Entries whose collider no longer resolves are passed over there.
    AdoptKitCloth(cloth, *scene);
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider.Resolve(), attachment.m_Tearable, attachment.m_TwoWayInteraction);
    // Built again while a reason to pause holds: paused again.
    if (GetPauseCount() != 0)
        PauseSimulation();
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    CheckTear();
}

// With 100 known vertices and 102 written back, the cloth has torn. m_Torn stays set until Create,
// so SetPressure cannot switch pressure on again, while the stored pressure is kept for the next
// build.
void InteractiveCloth::CheckTear()
{
    if (KitAddedVertices())
    {
        m_Torn = true;
        SetKitFlag(NX_CLF_PRESSURE, false);
    }
}

void InteractiveCloth::ProcessMeshForRenderer()
{
    // Checked here as well as on the fixed step, because the renderer zeroes the written count
    // right after this call and a tear not yet noticed would be missed.
    CheckTear();
    Super::ProcessMeshForRenderer();
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    // The base decides whether the cloth really pauses; only then is it made static and taken out
    // of collision. ResumeSimulation clears both flags again.
    if (IsPaused())
    {
        SetKitFlag(NX_CLF_STATIC, true);
        SetKitFlag(NX_CLF_DISABLE_COLLISION, true);
    }
}

void InteractiveCloth::ResumeSimulation()
{
    Super::ResumeSimulation();
    SetKitFlag(NX_CLF_STATIC, false);
    SetKitFlag(NX_CLF_DISABLE_COLLISION, false);
}

void InteractiveCloth::SetFriction(float friction)
{
    friction = CheckUnit(friction);
    if (friction != m_Friction)
    {
        m_Friction = friction;
        RequestWake();
    }
    // Written even when the value did not change, since AwakeAfterLoad passes the field itself and
    // the comparison above then finds no difference. The other setters follow the same pattern.
    if (NxCloth* cloth = GetKitCloth())
        cloth->setFriction(m_Friction);
}

void InteractiveCloth::SetDensity(float density)
{
    density = CheckPositive(density, 1.0f);
    if (density != m_Density)
    {
        m_Density = density;
        RequestWake();
    }
    // A live cloth's density cannot change: it is built again.
    if (NxCloth* cloth = GetKitCloth())
        if (cloth->getDensity() != m_Density)
            Create();
}

void InteractiveCloth::SetPressure(float pressure)
{
    pressure = CheckNotNegative(pressure);
    if (pressure != m_Pressure)
    {
        m_Pressure = pressure;
        RequestWake();
    }
    NxCloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // Pressure needs both a positive value and an untorn cloth; otherwise only the flag is cleared
    // and the kit's last pressure value stays behind it unused.
    if (m_Pressure > 0.0f && !m_Torn)
    {
        cloth->setPressure(m_Pressure);
        SetKitFlag(NX_CLF_PRESSURE, true);
    }
    else
        SetKitFlag(NX_CLF_PRESSURE, false);
}

void InteractiveCloth::SetCollisionResponse(float response)
{
    response = CheckNotNegative(response);
    if (response != m_CollisionResponse)
    {
        m_CollisionResponse = response;
        RequestWake();
    }
    NxCloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    if (m_CollisionResponse > 0.0f)
        cloth->setCollisionResponseCoefficient(m_CollisionResponse);
    SetKitFlag(NX_CLF_COLLISION_TWOWAY, m_CollisionResponse > 0.0f);
}

void InteractiveCloth::SetTearFactor(float factor)
{
    factor = CheckNotNegative(factor);
    if (factor != m_TearFactor)
    {
        m_TearFactor = factor;
        RequestWake();
    }
    NxCloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // Going from 0 to 0.5 builds the cloth again, going from 0.5 to 0.8 only passes 1.8 to the
    // live one, and 0 on a cloth that is not tearable does nothing.
    const bool tearable = (cloth->getFlags() & NX_CLF_TEARABLE) != 0;
    if (tearable != (m_TearFactor > 0.0f))
        Create();
    else if (m_TearFactor > 0.0f)
        cloth->setTearFactor(m_TearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float factor)
{
    factor = CheckNotNegative(factor);
    if (factor != m_AttachmentTearFactor)
    {
        m_AttachmentTearFactor = factor;
        RequestWake();
    }
    if (NxCloth* cloth = GetKitCloth())
        if (m_AttachmentTearFactor > 0.0f)
            cloth->setAttachmentTearFactor(m_AttachmentTearFactor + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float response)
{
    response = CheckUnit(response);
    if (response != m_AttachmentResponse)
    {
        m_AttachmentResponse = response;
        RequestWake();
    }
    if (NxCloth* cloth = GetKitCloth())
        cloth->setAttachmentResponseCoefficient(m_AttachmentResponse);
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    // Compares with the mesh of the last build, not with m_Mesh. A null mesh different from that
    // one releases the cloth and leaves none.
    if (mesh == m_CreatedMesh)
        return;
    m_Mesh = mesh;
    Create();
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int mode)
{
    NxCloth* cloth = GetKitCloth();
    if (cloth == nullptr)
        return;
    // A sleeping cloth would not react to the force, so it is woken first, but a paused one is
    // left asleep. The kit takes the position before the force, the reverse of this method's
    // order, and mode has to be a valid NxForceMode value.
    if (!IsPaused())
        cloth->wakeUp(kPhysicsWakeCounter);
    cloth->addDirectedForceAtPos(ToNx(position), ToNx(force), radius, static_cast<NxForceMode>(mode));
}

bool InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWay)
{
    NxCloth* cloth = GetKitCloth();
    if (collider == nullptr || cloth == nullptr)
        return false;
    // Creates the collider's shape when it has none yet. The attachment is made on the kit cloth
    // only and is not added to m_AttachedColliders, the list from which Create attaches again.
    NxShape* shape = collider->CreateIfNeeded();
    if (shape == nullptr)
        return false;
    NxU32 flags = 0;
    if (twoWay)
        flags |= NX_CLOTH_ATTACHMENT_TWOWAY;
    if (tearable)
        flags |= NX_CLOTH_ATTACHMENT_TEARABLE;
    cloth->attachToShape(shape, flags);
    RequestWake();
    return true;
}

void InteractiveCloth::DetachFromCollider(Collider* collider)
{
    NxCloth* cloth = GetKitCloth();
    if (collider == nullptr || cloth == nullptr || !collider->GetGameObject().IsActive())
        return;
    // Asks for the existing shape only, since a collider without one has nothing to detach; an
    // inactive collider has already been turned away above.
    if (NxShape* shape = collider->GetShape())
    {
        cloth->detachFromShape(shape);
        RequestWake();
    }
}

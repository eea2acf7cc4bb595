/*
 * Builds, moves and releases the kit shape behind a collider. A subclass's Create fills a
 * description and passes it to FinishCreate, which puts the shape on a Rigidbody's actor or makes
 * a static actor for it; Cleanup undoes either, telling them apart by the actor's user data. The
 * setters store their value before they touch the kit, so a collider without a shape picks it up
 * at its next creation. Transform changes arrive as messages: TransformChanged rebuilds the shape
 * when its body changes, and ApplyPoseChange moves it and then rescales it.
 */
#include "Runtime/physics/colliders/Collider.h"

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/contacts/ContactReportGroup.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <cmath>
#include <limits>

IMPLEMENT_CLASS_WITH_CALLBACKS(Collider, &Collider::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Collider)

namespace
{
constexpr int kColliderScaleBit = 8;
constexpr int kParentBit = 0x20;
constexpr int kColliderRaycastClassID = 140;

const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

bool RaycastsHitTriggers()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // With no manager the answer is true, so a trigger then stays visible to rays.
    return manager == nullptr || manager->GetRaycastsHitTriggers();
}

NxMat34 ToKitPose(const Matrix4x4f& matrix)
{
    NxMat34 pose;
    // Copies the upper 3x3 block as the rotation and column 3 as the translation. The bottom row
    // is dropped, so the matrix must be affine, and scale in it would end up in the kit's
    // rotation.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pose.M.m[row][column] = matrix.Get(row, column);
    pose.t = NxVec3(matrix.Get(0, 3), matrix.Get(1, 3), matrix.Get(2, 3));
    return pose;
}
} // namespace

Collider* ColliderOfShape(const NxShape& shape)
{
    // An unchecked cast from a void pointer: it holds because FinishCreate stores a Collider
    // pointer there. Storing a pointer of another type would break it.
    return static_cast<Collider*>(shape.userData);
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_IsTrigger(false), m_Enabled(true)
{
}

Collider::~Collider()
{
    // Virtual dispatch no longer reaches subclasses inside this destructor, so a subclass's
    // Cleanup override does not run here; the qualified name makes that plain.
    Collider::Cleanup();
}

void Collider::InitializeClass()
{
    RegisterMessageHandler<Collider, &Collider::OnLayersChanged>(kOnLayersChanged, 0);
    RegisterMessageHandler<Collider, &Collider::OnForceRecreateCollider>(kForceRecreateCollider, 0);
    // The int is the change mask. Its handler calls the virtual TransformChanged, so a subclass
    // hears the change by overriding that.
    RegisterMessageHandler<Collider, &Collider::OnTransformChangedMessage>(kOnTransformChanged, kMessageParameterInt);
}

Transform* Collider::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

bool Collider::IsActiveAndEnabled() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && m_Enabled;
}

void Collider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!IsActiveAndEnabled())
    {
        Cleanup();
        return;
    }
    // Loading writes the fields directly, past the setters, so a shape that already exists has to
    // be given the material and trigger state again. Asking SupportsMaterial first avoids the
    // error SetMaterial reports for other types.
    if (m_Shape != nullptr && SupportsMaterial())
        SetMaterial(m_Material);
    if (m_Shape != nullptr)
        SetIsTrigger(m_IsTrigger);
    CreateIfNeeded();
}

void Collider::Deactivate(int operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void Collider::OnSupportedMessagesChanged(int mask)
{
    Super::OnSupportedMessagesChanged(mask);
    // An actor with user data belongs to a Rigidbody and may carry other colliders' shapes, so one
    // collider's messages must not set its group. Only the collider's own static actor passes.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    m_Shape->getActor().setGroup(ContactReportGroupFor(mask));
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // m_Enabled is already updated, and CreateIfNeeded reads it: disabling ends with the release,
    // while enabling builds a shape if the game object is active.
    Cleanup();
    CreateIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlag(NX_TRIGGER_ENABLE, trigger);
    // Written on both changes, so the flag is also cleared when the collider stops being a
    // trigger: trigger false gives false whatever the manager's setting is.
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && !RaycastsHitTriggers());
    UpdateRigidbodyMass();
}

int Collider::MaterialIndexOf(PPtr<PhysicMaterial> material)
{
    const PhysicMaterial* resolved = material.Resolve();
    // Negative indices become 0 too. Callers narrow the result to an unsigned 16-bit value, where
    // -1 would turn into 65535.
    return resolved != nullptr && resolved->GetMaterialIndex() > 0 ? resolved->GetMaterialIndex() : 0;
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorStringObject(std::string("Setting the Material property is not supported for Colliders of type ") +
                              GetOwnClassName() + ".",
                          GetInstanceID());
    if (m_Material != material)
        m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(static_cast<NxU16>(MaterialIndexOf(m_Material)));
}

Rigidbody* Collider::GetRigidbody() const
{
    // Read from the actor each time, so this tells where the shape hangs now.
    // FindNewAttachedRigidbody searches from the game object instead, and TransformChanged
    // compares the two.
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        Transform* transform = GetTransformPtr();
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f),
                    Vector3f(0.0f, 0.0f, 0.0f));
    }
    NxBounds3 bounds;
    m_Shape->getWorldBounds(bounds);
    const Vector3f min = ToVector3f(bounds.min);
    const Vector3f max = ToVector3f(bounds.max);
    // The box is stored as centre and half extents: a minimum of 1 and a maximum of 5 on an axis
    // give centre 3 and extent 2.
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

void Collider::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const
{
    squaredDistance = std::numeric_limits<float>::infinity();
    if (m_Shape != nullptr)
    {
        ClosestPointToAABB(point, GetBounds(), closest, squaredDistance);
        return;
    }
    Transform* transform = GetTransformPtr();
    // Without a shape the Transform's position stands for the whole collider: at the origin, the
    // point (3, 4, 0) gets a squared distance of 25.
    closest = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    squaredDistance = SqrMagnitude(closest - point);
}

bool Collider::Raycast(const Ray& ray, float distance, RaycastHit& hit) const
{
    if (m_Shape == nullptr)
        return false;
    const NxRay kitRay{ToNx(ray.origin), ToNx(ray.direction)};
    NxRaycastHit kitHit;
    // An infinite distance is replaced by the kit's largest finite number.
    const NxReal maxDistance = std::isinf(distance) ? NX_MAX_REAL : distance;
    // On a miss the caller's hit is left as it was, so it may be read only after a true result.
    if (!m_Shape->raycast(kitRay, maxDistance, 0xFFFFFFFFu, kitHit, false))
        return false;
    hit = ToRaycastHit(kitHit);
    return true;
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    NxShape* shape = m_Shape;
    m_Shape = nullptr;
    // Skeleton and actor are both reached through the shape, so they must be fetched before the
    // release below makes it invalid.
    NxCCDSkeleton* skeleton = shape->getCCDSkeleton();
    NxActor& actor = shape->getActor();
    // A body's actor loses just this shape and lives on. A static actor was made for this shape
    // alone, so it is released whole.
    if (actor.userData != nullptr)
        actor.releaseShape(*shape);
    else if (NxScene* scene = FindPhysicsScene())
        scene->releaseActor(actor);
    // Released last, once no shape refers to it; releasing the shape does not free it.
    if (skeleton != nullptr)
    {
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*skeleton);
    }
}

void Collider::ReCreate()
{
    // A collider without a shape stays without one, so this cannot bring a disabled or inactive
    // collider into the scene.
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

NxShape* Collider::CreateIfNeeded()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        Create(nullptr);
    // Can still be null: the collider may be inactive or disabled, or its creation may have
    // failed.
    return m_Shape;
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

void Collider::UpdateCCDSkeleton()
{
    Rigidbody* body = GetRigidbody();
    // A non-null body also proves that m_Shape is set, since GetRigidbody goes through it; the
    // lines below rely on that.
    if (body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    NxCCDSkeleton* old = m_Shape->getCCDSkeleton();
    // The new skeleton goes in before the old one is released, so the shape does not point at a
    // freed one in between. The factor matches the one in FinishCreate.
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (old != nullptr)
    {
        if (NxPhysicsSDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*old);
    }
}

NxCCDSkeleton* Collider::CreateCCDSkeleton(float)
{
    return nullptr;
}

Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignore) const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? FindAttachedRigidbody(*gameObject, ignore) : nullptr;
}

void Collider::GetWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    position = Vector3f(0.0f, 0.0f, 0.0f);
    rotation = Quaternionf::identity;
    if (Transform* transform = GetTransformPtr())
        transform->GetPositionAndRotation(position, rotation);
}

bool Collider::IsFinitePose(const Matrix4x4f& matrix)
{
    bool finite = std::isfinite(matrix.Get(3, 3));
    // The loops stop at the first bad value, so one NaN coordinate is enough to reject the pose
    // and is reported once.
    for (int row = 0; row < 3 && finite; ++row)
        for (int column = 0; column < 4 && finite; ++column)
            finite = std::isfinite(matrix.Get(row, column));
    if (!finite)
        ErrorString("Invalid parameter because it was infinity or nan.");
    return finite;
}

bool Collider::RelativePose(const Vector3f& position, const Quaternionf& rotation, Transform& bodyTransform,
                            Matrix4x4f& matrix)
{
    Matrix4x4f world;
    world.SetTR(position, rotation);
    Matrix4x4f worldToBody;
    // The body's scale is left out, so offsets stay in world units: a body at x = 10 with scale 2
    // and a shape at x = 12 give 2, not 1.
    bodyTransform.GetWorldToLocalMatrixNoScale(worldToBody);
    Matrix4x4f::MultiplyAffine(worldToBody, world, matrix);
    return IsFinitePose(matrix);
}

void Collider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetWorldPose(position, rotation);
}

void Collider::GetCentredWorldPose(const Vector3f& center, Vector3f& position, Quaternionf& rotation) const
{
    GetWorldPose(position, rotation);
    // Must follow GetWorldPose, which also writes position. TransformPoint applies the scale:
    // centre (0, 1, 0) under an unrotated scale of 2 lies 2 units above the Transform.
    if (Transform* transform = GetTransformPtr())
        position = transform->TransformPoint(center);
}

bool Collider::GetShapePoseInBody(Transform& bodyTransform, Matrix4x4f& matrix) const
{
    Vector3f position;
    Quaternionf rotation;
    // A virtual call, so a subclass's centre and axis enter the relative pose here.
    GetShapeWorldPose(position, rotation);
    return RelativePose(position, rotation, bodyTransform, matrix);
}

void Collider::SetStaticShapePose()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    m_Shape->setGlobalPose(PoseToNx(position, rotation));
}

bool Collider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                      Matrix4x4f& matrix)
{
    // On the body's own Transform the result is exactly the identity, with no rounding from an
    // inverse.
    if (&transform == &bodyTransform)
    {
        matrix.SetIdentity();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return RelativePose(position, rotation, bodyTransform, matrix);
}

void Collider::UpdateStaticPose()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    // Takes the Transform's pose as it is. SetStaticShapePose is the counterpart that goes through
    // GetShapeWorldPose and so includes a subclass's centre and axis.
    GetWorldPose(position, rotation);
    m_Shape->setGlobalPose(PoseToNx(position, rotation));
}

void Collider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr || (changeMask & kParentBit) == 0)
        return;
    // A new parent under the same body keeps the shape, and so does a static collider that still
    // finds no body (null equals null).
    if (GetRigidbody() != FindNewAttachedRigidbody(nullptr))
        ReCreate();
}

void Collider::ApplyPoseChange(int changeMask)
{
    if (m_Shape == nullptr)
        return;
    Rigidbody* body = GetRigidbody();
    Transform* transform = GetTransformPtr();
    Transform* bodyTransform =
        body != nullptr && body->GetGameObjectPtr() != nullptr ? body->GetGameObject().GetTransformPtr() : nullptr;
    if (body == nullptr)
        UpdateStaticPose();
    else if (transform != nullptr && bodyTransform != nullptr)
    {
        Matrix4x4f relative;
        // A pose that is not finite is skipped, and the shape keeps its last local pose.
        if (GetRelativeToParentPositionAndRotation(*transform, *bodyTransform, relative))
            m_Shape->setLocalPose(ToKitPose(relative));
        // Moving the body's own object leaves the collider's place in the body unchanged, so mask
        // 1 skips the mass there and mask 8 does not. The geometry flag is the sign bit, so the
        // test must be != 0; > 0 would miss it.
        if (body->GetGameObjectPtr() != GetGameObjectPtr() ||
            (changeMask & (kColliderGeometryChanged | kColliderScaleBit)) != 0)
            UpdateRigidbodyMass();
    }
    // After the mass update: the new dimensions come last.
    if ((changeMask & kColliderScaleBit) != 0)
        ScaleChanged();
}

void Collider::FinishCreate(NxShapeDesc& desc, bool applyMaterial, const Rigidbody* ignore)
{
    if (m_IsTrigger)
    {
        desc.shapeFlags |= NX_TRIGGER_ENABLE;
        if (!RaycastsHitTriggers())
            desc.shapeFlags |= NX_SF_DISABLE_RAYCASTING;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignore);
    desc.userData = this;
    if (applyMaterial)
        desc.materialIndex = static_cast<NxU16>(MaterialIndexOf(m_Material));
    GameObject* gameObject = GetGameObjectPtr();
    desc.group = static_cast<NxU16>(gameObject != nullptr ? gameObject->GetLayer() : 0);
    // Checked before the skeleton or an actor is made, so this early return has nothing to release
    // and m_Shape stays null.
    if (!desc.isValid())
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                          "menu to fix it.",
                          GetInstanceID());
        return;
    }
    if (body != nullptr)
    {
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        body->CreateActor(true);
        NxActor* actor = body->GetActor();
        Transform* transform = GetTransformPtr();
        Transform* bodyTransform = body->GetGameObject().GetTransformPtr();
        if (actor == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        }
        else if (transform != nullptr && bodyTransform != nullptr)
        {
            Matrix4x4f relative;
            if (GetRelativeToParentPositionAndRotation(*transform, *bodyTransform, relative))
            {
                desc.localPose = ToKitPose(relative);
                m_Shape = actor->createShape(desc);
                // Density 0 with the current mass as the total keeps the mass and recomputes the
                // centre of mass and inertia from the shapes. Triggers do not take part.
                if (m_Shape != nullptr && !m_IsTrigger && GetClassID() != kColliderRaycastClassID)
                    actor->updateMassFromShapes(0.0f, actor->getMass());
            }
        }
        // No shape took over the skeleton, so it would leak if it were not released here.
        if (m_Shape == nullptr && desc.ccdSkeleton != nullptr)
        {
            if (NxPhysicsSDK* sdk = GetPhysicsSDK())
                sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
        }
        return;
    }
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return;
    // Without a body description the kit makes a static actor. Its user data stays null, which is
    // how GetRigidbody and Cleanup recognise it.
    NxActorDesc actorDesc;
    const NxShapeDesc* shapes[1] = {&desc};
    actorDesc.shapes = shapes;
    actorDesc.shapeCount = 1;
    NxActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr)
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    m_Shape = actor->getShapes()[0];
    // The actor was created at the default pose, so the shape still has to be moved to its place
    // in the world.
    UpdateStaticPose();
    OnSupportedMessagesChanged(gameObject->GetSupportedMessages());
}

void Collider::OnLayersChanged(MessageData&)
{
    if (m_Shape != nullptr)
        m_Shape->setGroup(static_cast<NxU16>(GetGameObject().GetLayer()));
}

void Collider::OnForceRecreateCollider(MessageData&)
{
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void Collider::OnTransformChangedMessage(MessageData& data)
{
    TransformChanged(data.GetInt());
}

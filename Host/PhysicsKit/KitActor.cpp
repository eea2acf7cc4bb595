// Actors: one btRigidBody over a compound of the actor's shapes, laid out
// around the centre of mass (or over its one shape, when that shape sits at
// the centre of mass), and the kit's own rules Bullet lacks (damping, force
// modes, frozen axes, mass from shapes, refused non-finite input).

#include "KitInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
// Kinds of refused input, reported once each per actor.
enum RefusedKind : unsigned
{
    // Each value is a bit of its own because m_Refused gathers them in one mask: after a refused
    // pose and a refused mass it holds 1 + 8 = 9, and the other kinds can still report once.
    kRefusedPose = 1,
    kRefusedVelocity = 2,
    kRefusedForce = 4,
    kRefusedMass = 8,
    kRefusedSetting = 16,
    // Not an input check but a warning that shares the mask: FinishStep raises it through
    // ReportStoppedMotion when a step's result is no longer finite.
    kStoppedMotion = 32,
    kRefusedFarPose = 64,
    kRefusedForceRange = 128,
    kRefusedSweep = 256,
};

bool Finite(NxReal value)
{
    return NxIsFinite(value);
}

// btVector3's product works per component, so a factor of 0 wipes an axis and 1 leaves it alone.
// PrepareStep uses it with the factors ApplyFactors sets.
btVector3 Component(const btVector3& v, const btVector3& factor)
{
    return v * factor;
}
} // namespace

// The order matters. Shapes come first because the mass may be taken from them, the mass then
// settles m_MassLocalPose, and the children and the body are placed by that pose. The body enters
// the world only after this, since Bullet picks its collision group and gravity from the flags it
// has when it is added.
KitActor::KitActor(KitScene& owner, const NxActorDesc& desc)
    : m_Scene(owner), m_Dynamic(desc.body != nullptr), m_Group(desc.group)
{
    userData = desc.userData;
    m_ActorFlags = desc.flags;
    if (desc.flags & NX_AF_DISABLE_COLLISION)
        m_Scene.NoteActorFilter();
    // Stored for dynamic actors too, but getGlobalPose reads it back only for static ones; a
    // dynamic actor's pose comes from its body.
    m_StaticPose = desc.globalPose;
    m_Compound = new btCompoundShape(true);
    for (NxU32 i = 0; i < desc.shapeCount; ++i)
        AddShapeUnlocked(*desc.shapes[i]);

    // A mass of 0 makes a static body at first; ApplyMassProperties turns it into a dynamic or
    // kinematic one below. Bullet reads the motion state while the body is being constructed, so
    // m_Motion.target must be filled in before the new.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, &m_Motion, m_Compound);
    m_Motion.target = ToBt(desc.globalPose);
    m_Body = new btRigidBody(info);
    m_Body->setUserPointer(this);
    // The index says what the user pointer leads to: a KitActor here, a KitShapeCore on the
    // objects MakeTriggerObject creates.
    m_Body->setUserIndex(kKitActorBody);
    // The flag makes Bullet call its contact-added callback for this body's contacts. The body's
    // own friction and restitution are 0, so Bullet's default product of two bodies' values is 0
    // until something writes other values into the contact.
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_Body->setFriction(0.0f);
    m_Body->setRestitution(0.0f);

    if (m_Dynamic)
    {
        const NxBodyDesc& body = *desc.body;
        m_BodyFlags = body.flags;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_CCDMotionThreshold = body.CCDMotionThreshold;
        m_Iterations = std::max<NxU32>(1, body.solverIterationCount);
        // One positive moment is enough to count as a given inertia. A mass without an inertia is
        // not used as it stands: it goes to ComputeMassFromShapes as the total, so a mass of 10 is
        // shared among the shapes by volume and the density is ignored.
        const bool inertiaGiven = body.massSpaceInertia.x > 0.0f || body.massSpaceInertia.y > 0.0f ||
                                  body.massSpaceInertia.z > 0.0f;
        if (body.mass > 0.0f && inertiaGiven)
        {
            m_Mass = body.mass;
            m_Inertia = body.massSpaceInertia;
            m_MassLocalPose = body.massLocalPose;
        }
        else
            ComputeMassFromShapes(desc.density, body.mass);
        ApplyMassProperties();
        ApplyFactors();
        ApplySleepThresholds();
        m_Body->setLinearVelocity(ToBt(body.linearVelocity));
        m_Body->setAngularVelocity(ToBt(body.angularVelocity));
        // This has to be set before addRigidBody, which otherwise gives the body the world's
        // gravity.
        if (m_BodyFlags & NX_BF_DISABLE_GRAVITY)
            m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // The children sit around the centre of mass, the body at G M.
    for (KitShapeCore* core : m_Cores)
        UpdateChildUnlocked(*core);
    // For a static actor this can still change m_MassLocalPose, so the body's transform is worked
    // out only after it.
    SelectBodyShape();
    const btTransform transform = ToBt(desc.globalPose * m_MassLocalPose);
    m_Motion.target = transform;
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    m_Scene.World().addRigidBody(m_Body);
    // A wake counter of 0 or less asks for a body that starts asleep. Kinematic bodies are left
    // out, as ApplyMassProperties keeps them awake.
    if (m_Dynamic && !IsKinematic() && desc.body->wakeUpCounter <= 0.0f)
        m_Body->setActivationState(ISLAND_SLEEPING);
    // AddShapeUnlocked makes the trigger objects but leaves adding them to its caller. They still
    // stand at the origin here, until SyncTriggers moves them to their shapes.
    for (KitShapeCore* core : m_Cores)
        if (core->triggerObject != nullptr)
            m_Scene.World().addCollisionObject(core->triggerObject, btBroadphaseProxy::SensorTrigger,
                                               btBroadphaseProxy::AllFilter);
    SyncTriggers();
    UpdateContinuousCollision();
}

// The world must let go of the objects before they are deleted. btCompoundShape does not own its
// children, so the shapes are deleted separately, after the body and the compound that point at
// them. An actor that has left the scene was already removed from the world by FinishStep.
KitActor::~KitActor()
{
    for (KitShapeCore* core : m_Cores)
        DropTriggerObject(*core);
    if (!m_LeftScene)
        m_Scene.World().removeRigidBody(m_Body);
    delete m_Body;
    delete m_Compound;
    for (NxShape* shape : m_Shapes)
        KitDeleteShape(shape);
}

NxScene& KitActor::getScene() const
{
    return m_Scene;
}

NxU32 KitActor::linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 capacity, NxSweepQueryHit* hits,
                            NxUserEntityReport<NxSweepQueryHit>* report)
{
    if (Refuse(motion.isFinite(), kRefusedSweep, "NxActor::linearSweep"))
        return 0;
    return KitSweepActor(*this, motion, flags, userData, capacity, hits, report);
}

// Returns true when the call must stop. The report is tied to the kind and not to the call: after
// a NaN in setLinearVelocity, one in setAngularVelocity on the same actor is still refused, but
// silently.
bool KitActor::Refuse(bool finite, unsigned kind, const char* call)
{
    if (finite)
        return false;
    if ((m_Refused & kind) == 0)
    {
        m_Refused |= kind;
        std::string message = call;
        message += ": a NaN or infinite value is refused";
        KIT_REPORT(NXE_INVALID_PARAMETER, message.c_str());
    }
    return true;
}

// Shapes.

void KitActor::AddShapeUnlocked(const NxShapeDesc& desc)
{
    // Takes no lock itself: createShape holds it, and the constructor runs without it. The
    // compound and the shape lists are updated here, while the world and the body's choice of
    // shape are left to the caller.
    NxShape* shape = KitMakeShape(*this, desc);
    if (shape == nullptr)
        return;
    KitShapeCore& core = CoreOf(*shape);
    core.bulletShape = core.MakeBulletShape();
    if (core.NeedsEdgeInfo())
        core.MakeEdgeInfo();
    // The two lists grow together, so a shape and its core share one index; releaseShape relies on
    // this to erase the right core.
    m_Shapes.push_back(shape);
    m_Cores.push_back(&core);
    if (core.bulletShape == nullptr)
        return; // a wheel: no child, no trigger object
    // A trigger is kept out of the compound, so it adds nothing to the body's contacts, and gets a
    // collision object of its own instead.
    if (core.IsTrigger())
        MakeTriggerObject(core);
    else
    {
        // addChildShape appends, so the count before the call is the new child's index.
        core.childIndex = m_Compound->getNumChildShapes();
        m_Compound->addChildShape(ChildPose(core), core.bulletShape);
    }
}

NxShape* KitActor::createShape(const NxShapeDesc& desc)
{
    KitWriteLock lock(m_Scene.Lock());
    // An actor with 255 shapes may gain one more, an actor with 256 none.
    if (!desc.isValid() || m_Shapes.size() >= 256)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxActor::createShape: invalid shape description or more than 256 shapes");
        return nullptr;
    }
    AddShapeUnlocked(desc);
    KitShapeCore& core = *m_Cores.back();
    if (core.triggerObject != nullptr && !m_LeftScene)
        m_Scene.World().addCollisionObject(core.triggerObject, btBroadphaseProxy::SensorTrigger,
                                           btBroadphaseProxy::AllFilter);
    // The new shape changes collision only. Mass, inertia and centre of mass stay as they were
    // until updateMassFromShapes is called.
    RefreshBody();
    SyncTriggers();
    UpdateContinuousCollision();
    return m_Shapes.back();
}

// Does nothing for wheels and triggers, whose index is -1. With children 0, 1 and 2, removing 0
// puts child 2 into slot 0, so the core that held 2 must now hold 0; a stale index would make
// UpdateChildUnlocked move the wrong child.
void KitActor::RemoveChild(KitShapeCore& core)
{
    if (core.childIndex < 0)
        return;
    // The compound moves its last child into the freed slot.
    const int last = m_Compound->getNumChildShapes() - 1;
    m_Compound->removeChildShapeByIndex(core.childIndex);
    for (KitShapeCore* other : m_Cores)
        if (other->childIndex == last)
            other->childIndex = core.childIndex;
    // Cleared only after the loop, which still needs the freed slot's number. When the removed
    // child was itself the last, the loop merely writes its own index back.
    core.childIndex = -1;
}

// A shape that is not in this actor's list is ignored. The scene, the trigger object and the
// compound all give up the shape before KitDeleteShape frees it.
void KitActor::releaseShape(NxShape& shape)
{
    KitWriteLock lock(m_Scene.Lock());
    auto found = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (found == m_Shapes.end())
        return;
    KitShapeCore& core = CoreOf(shape);
    m_Scene.ForgetShape(core);
    DropTriggerObject(core);
    RemoveChild(core);
    // The core goes first because its index is measured from found, which erasing from m_Shapes
    // invalidates.
    m_Cores.erase(m_Cores.begin() + (found - m_Shapes.begin()));
    m_Shapes.erase(found);
    KitDeleteShape(&shape);
    // If the body used this lone shape directly, it still holds the old pointer at this moment.
    // SelectBodyShape, run by RefreshBody, only compares that pointer and then puts the compound
    // or the remaining lone child in its place.
    RefreshBody();
    UpdateContinuousCollision();
}

// Swaps a core's geometry while the core keeps its place in m_Cores. The old Bullet shape is taken
// out of the trigger object and the compound before it is deleted, and the core holds the new one
// from then on. A null shape means a wheel.
void KitActor::ReplaceBulletShape(KitShapeCore& core, btCollisionShape* shape)
{
    DropTriggerObject(core);
    RemoveChild(core);
    KitDeleteBulletShape(core, core.bulletShape);
    // The edge data was built for the old geometry, so it is dropped along with it and rebuilt
    // below if the new shape needs it.
    delete core.edgeObject;
    delete core.edgeInfo;
    core.edgeObject = nullptr;
    core.edgeInfo = nullptr;
    core.bulletShape = shape;
    if (core.NeedsEdgeInfo())
        core.MakeEdgeInfo();
    if (shape == nullptr)
    {
        // A wheel stays out of the compound whatever its flags.
    }
    else if (core.IsTrigger())
    {
        MakeTriggerObject(core);
        if (!m_LeftScene)
            m_Scene.World().addCollisionObject(core.triggerObject, btBroadphaseProxy::SensorTrigger,
                                               btBroadphaseProxy::AllFilter);
    }
    else
    {
        core.childIndex = m_Compound->getNumChildShapes();
        m_Compound->addChildShape(ChildPose(core), shape);
    }
    RefreshBody();
    SyncTriggers();
}

// Turns a shape's pose in the actor's frame into one in the body's frame. With the centre of mass
// at (0, 1, 0) and the shape at (0, 3, 0), both unrotated, the child sits at (0, 2, 0).
btTransform KitActor::ChildPose(const KitShapeCore& core) const
{
    // Exactly the body's frame when the shape's pose is that frame: M^-1 M
    // in floats is only nearly the identity.
    const btTransform frame = ToBt(m_MassLocalPose);
    const btTransform pose = ToBt(core.localPose);
    // The exact identity matters because SelectBodyShape compares the child's transform with it
    // bit by bit in value; a rounding error would keep a lone shape inside the compound.
    if (pose == frame)
        return btTransform::getIdentity();
    return ToBt(m_MassLocalPose.inverseRT() * core.localPose);
}

// Returns true when the body's shape pointer changed, which tells UpdateChild and
// PlaceMassLocalPose that the existing pairs no longer fit. It leaves the broadphase alone, so
// callers refresh the bounds themselves.
bool KitActor::SelectBodyShape()
{
    // A static body has no centre of mass to sit at: its frame is its lone
    // shape's pose, so that the shape needs no compound either.
    if (!m_Dynamic && m_Compound->getNumChildShapes() == 1)
        for (KitShapeCore* core : m_Cores)
            if (core->childIndex == 0 && !(ToBt(core->localPose) == ToBt(m_MassLocalPose)))
            {
                // A static actor at (10, 0, 0) with one shape at (0, 2, 0) gets its body at (10,
                // 2, 0) and an identity child, while getGlobalPose still returns (10, 0, 0) from
                // m_StaticPose. If more shapes come later, ChildPose places them relative to this
                // same frame.
                m_MassLocalPose = core->localPose;
                UpdateChildUnlocked(*core);
                const btTransform transform = ToBt(m_StaticPose * m_MassLocalPose);
                m_Body->setWorldTransform(transform);
                m_Body->setInterpolationWorldTransform(transform);
                m_Motion.target = transform;
            }
    // Bullet's compound algorithms cost well above a shape's own pair
    // algorithm every step, so a lone shape placed exactly at the body's
    // frame is the body's shape itself. A placed height field is a compound
    // of its own, whose filter asks for the field's child: it stays a child.
    btCollisionShape* shape = m_Compound;
    // With no children or several, the compound stays the body's shape.
    if (m_Compound->getNumChildShapes() == 1)
    {
        btCollisionShape* child = m_Compound->getChildShape(0);
        const btTransform& placed = m_Compound->getChildTransform(0);
        if (!child->isCompound() && placed.getOrigin() == btVector3(0, 0, 0) &&
            placed.getBasis() == btMatrix3x3::getIdentity())
            shape = child;
    }
    if (m_Body->getCollisionShape() == shape)
        return false;
    m_Body->setCollisionShape(shape);
    return true;
}

// A pair caches a collision algorithm chosen by the types of its two shapes, so a body that
// switches between the compound and a lone shape cannot keep it. Callers first check that the body
// is still in the scene and has a broadphase proxy.
void KitActor::DropBodyPairs()
{
    // Pairs made for the body's old shapes go; the next step makes them anew.
    m_Scene.World().getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_Body->getBroadphaseHandle(),
                                                                                    m_Scene.World().getDispatcher());
}

// Used after the set of shapes or the actor's flags change. Unlike UpdateChild it drops the pairs
// each time, since child indices or filtering may differ even when the body's shape pointer does
// not, and it wakes a dynamic body so that it reacts.
void KitActor::RefreshBody()
{
    SelectBodyShape();
    if (m_LeftScene || m_Body->getBroadphaseHandle() == nullptr)
        return;
    // removeChildShapeByIndex does not shrink the compound's box; without this the body would keep
    // the bounds of shapes that are gone.
    m_Compound->recalculateLocalAabb();
    m_Scene.World().updateSingleAabb(m_Body);
    DropBodyPairs();
    if (m_Dynamic && !IsKinematic())
        m_Body->activate(true);
}

// Used after a shape's local pose changes. The pairs survive unless the body's shape was switched,
// and the body is not woken.
void KitActor::UpdateChild(KitShapeCore& core)
{
    UpdateChildUnlocked(core);
    const bool switched = SelectBodyShape();
    if (!m_LeftScene && m_Body->getBroadphaseHandle() != nullptr)
    {
        m_Scene.World().updateSingleAabb(m_Body);
        if (switched)
            DropBodyPairs();
    }
    SyncTriggers();
}

void KitActor::UpdateChildUnlocked(KitShapeCore& core)
{
    // The last argument has Bullet recompute the compound's bounds along with the move. Wheels and
    // triggers have index -1 and are skipped.
    if (core.childIndex >= 0)
        m_Compound->updateChildTransform(core.childIndex, ChildPose(core), true);
}

// The object borrows the core's Bullet shape and does not own it. Each call must be matched by
// DropTriggerObject, because m_TriggerObjects lets SyncTriggers return early when it is 0.
void KitActor::MakeTriggerObject(KitShapeCore& core)
{
    core.triggerObject = new btCollisionObject();
    core.triggerObject->setCollisionShape(core.bulletShape);
    core.triggerObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    core.triggerObject->setUserPointer(&core);
    core.triggerObject->setUserIndex(kKitTriggerObject);
    ++m_TriggerObjects;
}

// Can be called for any core, as one without a trigger object is left alone. The world gives up
// the object before it is deleted, unless the actor has left the scene and the world no longer
// holds it.
void KitActor::DropTriggerObject(KitShapeCore& core)
{
    if (core.triggerObject == nullptr)
        return;
    if (!m_LeftScene)
        m_Scene.World().removeCollisionObject(core.triggerObject);
    delete core.triggerObject;
    core.triggerObject = nullptr;
    --m_TriggerObjects;
}

void KitActor::SyncTriggers()
{
    // Run for every awake actor each step: its shapes are walked, and the
    // pose worked out, only for an actor that has a trigger.
    if (m_TriggerObjects == 0)
        return;
    NxMat34 pose;
    bool posed = false;
    for (KitShapeCore* core : m_Cores)
    {
        if (core->triggerObject == nullptr)
            continue;
        if (!posed)
        {
            pose = getGlobalPose();
            posed = true;
        }
        // localPose is relative to the actor, not to the centre of mass, so it is combined with
        // the actor's pose and not with the body's transform.
        core->triggerObject->setWorldTransform(ToBt(pose * core->localPose));
        if (!m_LeftScene && core->triggerObject->getBroadphaseHandle() != nullptr)
            m_Scene.World().updateSingleAabb(core->triggerObject);
    }
}

// Pose.

NxMat34 KitActor::getGlobalPose() const
{
    // Kept as given: the body's frame G M brought back by M^-1 would carry rounding.
    if (!m_Dynamic)
        return m_StaticPose;
    // The body stands at G M, so the actor's pose is that times M^-1: a body at (5, 1, 0) with its
    // centre of mass at (0, 1, 0) gives an actor at (5, 0, 0).
    return ToNx(m_Body->getWorldTransform()) * m_MassLocalPose.inverseRT();
}

// Takes the body's frame, with the centre of mass already applied. Bullet derives a kinematic
// body's velocity from the interpolation transform to the new one, so setting both makes this a
// jump without speed. The motion target follows as well, or a kinematic body would go back to its
// old target at the next step.
void KitActor::SetBodyTransform(const btTransform& transform)
{
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    m_Motion.target = transform;
    if (!m_LeftScene && m_Body->getBroadphaseHandle() != nullptr)
        m_Scene.World().updateSingleAabb(m_Body);
    SyncTriggers();
    if (m_Dynamic && !IsKinematic())
        m_Body->activate(true);
}

// Returns true when the pose is refused, either for a value that is not finite or for a position
// outside the world's limit. The two cases have separate bits, so each gets its own single report.
bool KitActor::RefusePose(const NxMat34& pose, const char* call)
{
    if (Refuse(pose.isFinite(), kRefusedPose, call))
        return true;
    if (WithinWorldLimit(pose.t))
        return false;
    // Composed with the centre of mass, a position near float's end overflows.
    if ((m_Refused & kRefusedFarPose) == 0)
    {
        m_Refused |= kRefusedFarPose;
        KIT_REPORT(NXE_INVALID_PARAMETER, (std::string(call) + ": a position beyond the world's bounds (1e6) is refused").c_str());
    }
    return true;
}

void KitActor::setGlobalPose(const NxMat34& pose)
{
    KitWriteLock lock(m_Scene.Lock());
    if (RefusePose(pose, "NxActor::setGlobalPose"))
        return;
    m_StaticPose = pose;
    SetBodyTransform(ToBt(pose * m_MassLocalPose));
}

// Checks the position here so that the report names this call, then leaves the lock and the
// distance check to setGlobalPose. The orientation is kept from the current pose.
void KitActor::setGlobalPosition(const NxVec3& position)
{
    NxMat34 pose = getGlobalPose();
    if (Refuse(position.isFinite(), kRefusedPose, "NxActor::setGlobalPosition"))
        return;
    pose.t = position;
    setGlobalPose(pose);
}

void KitActor::setGlobalOrientation(const NxMat33& orientation)
{
    NxMat34 pose = getGlobalPose();
    if (Refuse(orientation.isFinite(), kRefusedPose, "NxActor::setGlobalOrientation"))
        return;
    pose.M = orientation;
    setGlobalPose(pose);
}

void KitActor::setGlobalOrientationQuat(const NxQuat& orientation)
{
    if (Refuse(orientation.isFinite(), kRefusedPose, "NxActor::setGlobalOrientationQuat"))
        return;
    setGlobalOrientation(NxMat33::fromQuat(orientation));
}

// A body that is not kinematic is simply placed. For a kinematic one only the target changes:
// Bullet reads it through the motion state at the next step and works out the velocity that
// carries the body there.
void KitActor::moveGlobalPose(const NxMat34& pose)
{
    if (!IsKinematic())
    {
        setGlobalPose(pose);
        return;
    }
    KitWriteLock lock(m_Scene.Lock());
    if (RefusePose(pose, "NxActor::moveGlobalPose"))
        return;
    m_Motion.target = ToBt(pose * m_MassLocalPose);
}

void KitActor::moveGlobalPosition(const NxVec3& position)
{
    if (Refuse(position.isFinite(), kRefusedPose, "NxActor::moveGlobalPosition"))
        return;
    // A kinematic body builds on its pending target, not on where it stands now. That way
    // moveGlobalPosition followed by moveGlobalOrientation before a step keeps both changes
    // instead of the second undoing the first.
    NxMat34 pose = ToNx(m_Motion.target) * m_MassLocalPose.inverseRT();
    if (!IsKinematic())
        pose = getGlobalPose();
    pose.t = position;
    moveGlobalPose(pose);
}

void KitActor::moveGlobalOrientation(const NxMat33& orientation)
{
    if (Refuse(orientation.isFinite(), kRefusedPose, "NxActor::moveGlobalOrientation"))
        return;
    NxMat34 pose = ToNx(m_Motion.target) * m_MassLocalPose.inverseRT();
    if (!IsKinematic())
        pose = getGlobalPose();
    pose.M = orientation;
    moveGlobalPose(pose);
}

void KitActor::moveGlobalOrientationQuat(const NxQuat& orientation)
{
    if (Refuse(orientation.isFinite(), kRefusedPose, "NxActor::moveGlobalOrientationQuat"))
        return;
    moveGlobalOrientation(NxMat33::fromQuat(orientation));
}

// Velocities and damping.

NxVec3 KitActor::getLinearVelocity() const
{
    return m_Dynamic ? ToNx(m_Body->getLinearVelocity()) : NxVec3();
}

void KitActor::setLinearVelocity(const NxVec3& velocity)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(velocity.isFinite(), kRefusedVelocity, "NxActor::setLinearVelocity"))
        return;
    m_Body->setLinearVelocity(ToBt(velocity));
    // A velocity of zero does not wake a sleeping body. Frozen axes are not filtered here;
    // PrepareStep clears them before the step.
    if (velocity.magnitudeSquared() > 0.0f && !IsKinematic())
        m_Body->activate(true);
}

NxVec3 KitActor::getAngularVelocity() const
{
    return m_Dynamic ? ToNx(m_Body->getAngularVelocity()) : NxVec3();
}

void KitActor::setAngularVelocity(const NxVec3& velocity)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(velocity.isFinite(), kRefusedVelocity, "NxActor::setAngularVelocity"))
        return;
    m_Body->setAngularVelocity(ToBt(velocity));
    if (velocity.magnitudeSquared() > 0.0f && !IsKinematic())
        m_Body->activate(true);
}

void KitActor::setLinearDamping(NxReal damping)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(Finite(damping), kRefusedSetting, "NxActor::setLinearDamping"))
        return;
    // Negative damping becomes 0, which keeps the divisor 1 + dt d in PrepareStep at 1 or more.
    // The value is kept in the actor and not handed to Bullet.
    m_LinearDamping = std::max(0.0f, damping);
}

void KitActor::setAngularDamping(NxReal damping)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(Finite(damping), kRefusedSetting, "NxActor::setAngularDamping"))
        return;
    m_AngularDamping = std::max(0.0f, damping);
}

// A negative stored value means the kit's global parameter, which is read at each call, so a later
// change of the parameter reaches this actor too.
NxReal KitActor::getMaxAngularVelocity() const
{
    return m_MaxAngularVelocity >= 0.0f ? m_MaxAngularVelocity : KitParameter(NX_MAX_ANGULAR_VELOCITY);
}

void KitActor::setMaxAngularVelocity(NxReal velocity)
{
    KitWriteLock lock(m_Scene.Lock());
    // Only NaN is refused. Positive infinity is accepted and acts as no limit, because no finite
    // speed exceeds it.
    if (Refuse(!std::isnan(velocity), kRefusedSetting, "NxActor::setMaxAngularVelocity"))
        return;
    m_MaxAngularVelocity = velocity;
}

NxVec3 KitActor::getPointVelocity(const NxVec3& worldPoint) const
{
    if (!m_Dynamic)
        return NxVec3();
    // Bullet adds the spin's share as the cross product of angular velocity and arm, so the arm
    // must start at the centre of mass. A spin of (0, 0, 2) at arm (1, 0, 0) adds (0, 2, 0).
    return ToNx(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getCenterOfMassPosition()));
}

NxVec3 KitActor::getLocalPointVelocity(const NxVec3& localPoint) const
{
    return getPointVelocity(getGlobalPose() * localPoint);
}

// Mass.

void KitActor::setMass(NxReal mass)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(Finite(mass), kRefusedMass, "NxActor::setMass"))
        return;
    // Bullet treats a mass of 0 as a static body, so it cannot be let through here.
    if (mass <= 0.0f)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxActor::setMass: a mass must be above 0");
        return;
    }
    // Only the mass changes. The moments in m_Inertia stay as they are and are not scaled with it.
    m_Mass = mass;
    ApplyMassProperties();
}

void KitActor::setMassSpaceInertiaTensor(const NxVec3& inertia)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(inertia.isFinite(), kRefusedMass, "NxActor::setMassSpaceInertiaTensor"))
        return;
    // A moment of 0 is allowed: Bullet then uses an inverse of 0, and torques do not turn the body
    // about that principal axis.
    if (inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxActor::setMassSpaceInertiaTensor: negative inertia is refused");
        return;
    }
    m_Inertia = inertia;
    ApplyMassProperties();
}

void KitActor::updateMassFromShapes(NxReal density, NxReal totalMass)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(Finite(density) && Finite(totalMass), kRefusedMass, "NxActor::updateMassFromShapes"))
        return;
    // Read before the mass is computed, because getGlobalPose depends on m_MassLocalPose, which
    // ComputeMassFromShapes overwrites. PlaceMassLocalPose then uses it to keep the actor where it
    // was.
    const NxMat34 pose = getGlobalPose();
    ComputeMassFromShapes(density, totalMass);
    ApplyMassProperties();
    PlaceMassLocalPose(pose);
}

// Shares one mass among the shapes by volume and finds the centre and principal moments of the
// whole. It writes only m_Mass, m_Inertia and m_MassLocalPose, so ApplyMassProperties must follow.
// Volumes 1 and 3 at density 2 give 8 in all, parts of 2 and 6; with centres at x = 0 and x = 4
// the common centre is (0 * 2 + 4 * 6) / 8 = 3.
void KitActor::ComputeMassFromShapes(NxReal density, NxReal totalMass)
{
    struct Part
    {
        NxReal volume;
        btVector3 centre;
        // Per unit of mass, about the part's own centre and along the actor's axes; it is scaled
        // by the part's mass when the parts are summed.
        btMatrix3x3 inertia;
    };
    std::vector<Part> parts;
    NxReal totalVolume = 0.0f;
    for (const KitShapeCore* core : m_Cores)
    {
        if (core->IsTrigger())
            continue;
        NxReal volume;
        NxVec3 centre;
        btMatrix3x3 unit;
        core->MassProperties(volume, centre, unit);
        const btMatrix3x3 rotation = ToBt(core->localPose.M);
        // R I R^T turns the shape's tensor into the actor's axes, so that tensors of differently
        // rotated shapes can be added.
        parts.push_back({volume, ToBt(core->localPose * centre), rotation * unit * rotation.transpose()});
        totalVolume += volume;
    }
    // A positive total mass wins over the density.
    NxReal mass = totalMass > 0.0f ? totalMass : density * totalVolume;
    // Nothing to take the mass from: a unit sphere's inertia at the origin.
    auto unitSphere = [this](NxReal m) {
        // A solid sphere of radius 1 has moments of 2/5 m, so a mass of 3 gives 1.2 on each axis.
        // A mass that is not positive and finite is replaced by 1, since the body needs one to be
        // dynamic.
        m_Mass = m > 0.0f && std::isfinite(m) ? m : 1.0f;
        m_Inertia = NxVec3(m_Mass * 0.4f, m_Mass * 0.4f, m_Mass * 0.4f);
        m_MassLocalPose = NxMat34();
    };
    // The comparisons are negated so that a NaN fails them too and ends up here. Infinite values
    // pass and are caught by the finite check further down.
    if (parts.empty() || !(totalVolume > 0.0f) || !(mass > 0.0f))
    {
        unitSphere(mass);
        return;
    }
    btVector3 centre(0, 0, 0);
    for (const Part& part : parts)
        centre += part.centre * (mass * part.volume / totalVolume);
    centre /= mass;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& part : parts)
    {
        const NxReal m = mass * part.volume / totalVolume;
        const btVector3 r = part.centre - centre;
        // The parallel axis term for a unit mass at offset r, that is r.r on the diagonal minus
        // the products of r's components. An offset of (1, 0, 0) gives 0 about x and 1 about y and
        // z.
        const btMatrix3x3 shift(r.dot(r) - r.x() * r.x(), -r.x() * r.y(), -r.x() * r.z(), -r.y() * r.x(),
                                r.dot(r) - r.y() * r.y(), -r.y() * r.z(), -r.z() * r.x(), -r.z() * r.y(),
                                r.dot(r) - r.z() * r.z());
        tensor = tensor + part.inertia.scaled(btVector3(m, m, m)) + shift.scaled(btVector3(m, m, m));
    }
    btMatrix3x3 axes;
    btVector3 moments;
    // Bullet keeps only three moments per body, so the tensor is made diagonal and its axes become
    // the rotation of the body's frame.
    KitPrincipalAxes(tensor, axes, moments);
    // Shapes of finite but huge sizes overflow the volumes and moments.
    const NxMat34 massPose{ToNx(axes), ToNx(centre)};
    if (Refuse(std::isfinite(mass) && massPose.isFinite() && ToNx(moments).isFinite(), kRefusedMass,
               "NxActor::updateMassFromShapes (the shapes' mass properties)"))
    {
        // The fallback takes the caller's total mass and not the computed one, which may be what
        // overflowed.
        unitSphere(totalMass);
        return;
    }
    m_Mass = mass;
    m_Inertia = ToNx(moments);
    m_MassLocalPose = massPose;
}

// Hands the stored mass to Bullet in the form the kinematic flag calls for. Must run after m_Mass,
// m_Inertia or that flag changes; a static actor has nothing to apply.
void KitActor::ApplyMassProperties()
{
    if (!m_Dynamic)
        return;
    if (IsKinematic())
    {
        // Bullet's kinematic bodies have no mass; setMassProps marks them static.
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Comes after setMassProps, which has just set the static flag for a mass of 0.
        m_Body->setCollisionFlags((m_Body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet reads a kinematic body's target only while the body is not asleep, so it must not
        // fall asleep.
        m_Body->setActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
        // setActivationState has no effect on a body in DISABLE_DEACTIVATION, so a body that stops
        // being kinematic needs the forced form before it can sleep again.
        if (m_Body->getActivationState() == DISABLE_DEACTIVATION)
            m_Body->forceActivationState(ACTIVE_TAG);
    }
    // The world-space inverse inertia is cached in the body and has to be rebuilt from the new
    // moments.
    m_Body->updateInertiaTensor();
}

// Moves the body's frame to a new centre of mass while the actor and its shapes stay put in the
// world. For an actor at the origin whose centre goes from (0, 0, 0) to (0, 1, 0), the body moves
// to (0, 1, 0) and a child at the actor's origin moves to (0, -1, 0). The pose must have been read
// before m_MassLocalPose changed.
void KitActor::PlaceMassLocalPose(const NxMat34& actorPose)
{
    for (KitShapeCore* core : m_Cores)
        UpdateChildUnlocked(*core);
    const bool switched = SelectBodyShape();
    const btTransform transform = ToBt(actorPose * m_MassLocalPose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    m_Motion.target = transform;
    m_Body->updateInertiaTensor();
    if (!m_LeftScene && m_Body->getBroadphaseHandle() != nullptr)
    {
        m_Scene.World().updateSingleAabb(m_Body);
        if (switched)
            DropBodyPairs();
    }
}

void KitActor::setCMassOffsetLocalPosition(const NxVec3& position)
{
    KitWriteLock lock(m_Scene.Lock());
    // The offset is wrapped in an unrotated pose so that RefusePose also holds it to the world's
    // limit.
    if (!m_Dynamic || RefusePose(NxMat34{NxMat33(), position}, "NxActor::setCMassOffsetLocalPosition"))
        return;
    const NxMat34 pose = getGlobalPose();
    m_MassLocalPose.t = position;
    PlaceMassLocalPose(pose);
}

void KitActor::setCMassOffsetLocalOrientation(const NxMat33& orientation)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || Refuse(orientation.isFinite(), kRefusedMass, "NxActor::setCMassOffsetLocalOrientation"))
        return;
    const NxMat34 pose = getGlobalPose();
    m_MassLocalPose.M = orientation;
    PlaceMassLocalPose(pose);
}

// For a static actor this is merely where its body's frame sits, which can be the pose of its lone
// shape.
NxVec3 KitActor::getCMassGlobalPosition() const
{
    return ToNx(m_Body->getWorldTransform().getOrigin());
}

// Flags.

void KitActor::ApplyFactors()
{
    if (!m_Dynamic)
        return;
    // A frozen axis gets factor 0 and a free one 1. Bullet multiplies forces and impulses by these
    // factors, and PrepareStep multiplies the velocities.
    auto free = [this](NxU32 flag) { return (m_BodyFlags & flag) ? 0.0f : 1.0f; };
    m_Body->setLinearFactor(btVector3(free(NX_BF_FROZEN_POS_X), free(NX_BF_FROZEN_POS_Y), free(NX_BF_FROZEN_POS_Z)));
    m_Body->setAngularFactor(btVector3(free(NX_BF_FROZEN_ROT_X), free(NX_BF_FROZEN_ROT_Y), free(NX_BF_FROZEN_ROT_Z)));
}

void KitActor::ApplySleepThresholds()
{
    // A negative velocity means the global default. That parameter is stored squared, hence the
    // root: 0.04 gives a threshold of 0.2.
    const NxReal linear = m_SleepLinearVelocity >= 0.0f
                              ? m_SleepLinearVelocity
                              : std::sqrt(std::max(0.0f, KitParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED)));
    const NxReal angular = m_SleepAngularVelocity >= 0.0f
                               ? m_SleepAngularVelocity
                               : std::sqrt(std::max(0.0f, KitParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED)));
    m_Body->setSleepingThresholds(linear, angular);
}

// The exclusive or picks out the flags that really change, so raising a flag that is already up
// neither wakes the body nor adds it to the world again. Callers hold the lock.
void KitActor::SetBodyFlags(NxU32 flags)
{
    if (!m_Dynamic)
        return;
    const NxU32 old = m_BodyFlags;
    m_BodyFlags = flags;
    if ((old ^ flags) & NX_BF_DISABLE_GRAVITY)
    {
        if (flags & NX_BF_DISABLE_GRAVITY)
        {
            m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // The flag only stops the world from handing out gravity later; the gravity the body
            // already carries has to be cleared by hand.
            m_Body->setGravity(btVector3(0, 0, 0));
        }
        else
        {
            m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            m_Body->setGravity(m_Scene.World().getGravity());
        }
        m_Body->activate(true);
    }
    if ((old ^ flags) & NX_BF_FROZEN)
        ApplyFactors();
    if ((old ^ flags) & NX_BF_KINEMATIC)
    {
        if (flags & NX_BF_KINEMATIC)
        {
            // From now on Bullet takes the pose from the motion target, which may be old for a
            // body that was simulated. Setting it to the current transform keeps the body from
            // jumping.
            m_Motion.target = m_Body->getWorldTransform();
            m_Body->setLinearVelocity(btVector3(0, 0, 0));
            m_Body->setAngularVelocity(btVector3(0, 0, 0));
        }
        // Must come before ReAddBody, since addRigidBody chooses the collision group and mask by
        // the static and kinematic flags set here.
        ApplyMassProperties();
        // The broadphase files kinematic bodies with the static ones.
        ReAddBody();
        if (!(flags & NX_BF_KINEMATIC))
            m_Body->activate(true);
    }
}

// An actor that has left the scene must not be added again, so nothing happens for it.
void KitActor::ReAddBody()
{
    if (m_LeftScene)
        return;
    m_Scene.World().removeRigidBody(m_Body);
    m_Scene.World().addRigidBody(m_Body);
}

void KitActor::raiseBodyFlag(NxBodyFlag flag)
{
    KitWriteLock lock(m_Scene.Lock());
    SetBodyFlags(m_BodyFlags | flag);
}

void KitActor::clearBodyFlag(NxBodyFlag flag)
{
    KitWriteLock lock(m_Scene.Lock());
    SetBodyFlags(m_BodyFlags & ~static_cast<NxU32>(flag));
}

void KitActor::raiseActorFlag(NxActorFlag flag)
{
    KitWriteLock lock(m_Scene.Lock());
    m_ActorFlags |= flag;
    if (flag & NX_AF_DISABLE_COLLISION)
        m_Scene.NoteActorFilter();
    // Existing pairs were let through under the old flags; dropping them makes the new flags count
    // from the next step.
    RefreshBody();
}

void KitActor::clearActorFlag(NxActorFlag flag)
{
    KitWriteLock lock(m_Scene.Lock());
    m_ActorFlags &= ~static_cast<NxU32>(flag);
    RefreshBody();
}

void KitActor::setGroup(NxU16 group)
{
    KitWriteLock lock(m_Scene.Lock());
    if (group == m_Group)
        return;
    m_Group = group;
    // The pair filter reads the group only once an actor filter is set;
    // cleaning pairs walks them all, too dear for every new body's group.
    if (m_Scene.ActorFiltersSet() && !m_LeftScene && m_Body->getBroadphaseHandle() != nullptr)
        DropBodyPairs();
}

// Sleep and solver.

bool KitActor::isSleeping() const
{
    return m_Dynamic && m_Body->getActivationState() == ISLAND_SLEEPING;
}

// Counts an awake kinematic body too, which IsAwakeDynamic leaves out.
bool KitActor::IsAwakeForReports() const
{
    return m_Dynamic && !m_LeftScene && m_Body->isActive();
}

void KitActor::CaptureSolverVelocity()
{
    m_SolverVelocity = m_Dynamic && !m_LeftScene ? m_Body->getLinearVelocity() : btVector3(0, 0, 0);
}

bool KitActor::IsAwakeDynamic() const
{
    return m_Dynamic && !IsKinematic() && !m_LeftScene && m_Body->isActive();
}

void KitActor::putToSleep()
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || IsKinematic())
        return;
    // Cleared so that the body does not resume its old motion when something wakes it.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void KitActor::wakeUp(NxReal wakeCounter)
{
    KitWriteLock lock(m_Scene.Lock());
    if (!m_Dynamic || IsKinematic() || Refuse(Finite(wakeCounter), kRefusedSetting, "NxActor::wakeUp"))
        return;
    m_Body->activate(true);
    // Bullet's timer counts up while a body is slow, so a shorter wake time starts it further
    // along: a counter of 0.1 sets 0.3, and 0.4 or more sets 0. It has to follow activate, which
    // resets the timer.
    m_Body->setDeactivationTime(std::max(0.0f, 0.4f - wakeCounter));
}

void KitActor::setSolverIterationCount(NxU32 count)
{
    KitWriteLock lock(m_Scene.Lock());
    // A count of 0 becomes 1 and 1000 becomes 255.
    m_Iterations = std::clamp<NxU32>(count, 1, 255);
}

void KitActor::setSleepLinearVelocity(NxReal velocity)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(Finite(velocity), kRefusedSetting, "NxActor::setSleepLinearVelocity"))
        return;
    // A negative value is kept as it is and makes ApplySleepThresholds go back to the global
    // default.
    m_SleepLinearVelocity = velocity;
    ApplySleepThresholds();
}

// Gives the threshold in force, so after a negative setting it returns the default's value and not
// the negative number.
NxReal KitActor::getSleepLinearVelocity() const
{
    return m_Body->getLinearSleepingThreshold();
}

void KitActor::setSleepAngularVelocity(NxReal velocity)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(Finite(velocity), kRefusedSetting, "NxActor::setSleepAngularVelocity"))
        return;
    m_SleepAngularVelocity = velocity;
    ApplySleepThresholds();
}

NxReal KitActor::getSleepAngularVelocity() const
{
    return m_Body->getAngularSleepingThreshold();
}

void KitActor::setCCDMotionThreshold(NxReal threshold)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(Finite(threshold), kRefusedSetting, "NxActor::setCCDMotionThreshold"))
        return;
    m_CCDMotionThreshold = std::max(0.0f, threshold);
    UpdateContinuousCollision();
}

// Takes the smallest skeleton radius among the shapes that are not triggers, or 0 when there is
// none, the actor is static or the global parameter is off. Bullet sweeps no body whose radius or
// threshold is 0. Run it after the shapes or the threshold change.
void KitActor::UpdateContinuousCollision()
{
    NxReal radius = 0.0f;
    if (m_Dynamic && KitParameter(NX_CONTINUOUS_CD) != 0.0f)
        for (const KitShapeCore* core : m_Cores)
            if (core->skeleton != nullptr && !core->IsTrigger())
                radius = radius == 0.0f ? core->skeleton->radius : std::min(radius, core->skeleton->radius);
    m_Body->setCcdSweptSphereRadius(radius);
    // Without a threshold of its own the actor is swept once it moves further in a step than the
    // chosen radius.
    m_Body->setCcdMotionThreshold(radius > 0.0f ? (m_CCDMotionThreshold > 0.0f ? m_CCDMotionThreshold : radius)
                                                : 0.0f);
}

// Forces.

btVector3 KitActor::WorldInertiaTimes(const btVector3& value) const
{
    // The moments act along the principal axes, the body's frame.
    const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
    // The transpose of a rotation is its inverse: the vector goes into the body's frame, is scaled
    // by the moments there and is turned back.
    const btVector3 local = basis.transpose() * value;
    const btVector3 scaled(local.x() * m_Inertia.x, local.y() * m_Inertia.y, local.z() * m_Inertia.z);
    return basis * scaled;
}

// Tells whether a push should take effect, and wakes the body first if asked. Static, kinematic
// and departed actors take none.
bool KitActor::AcceptsForce(bool wake)
{
    if (!m_Dynamic || IsKinematic() || m_LeftScene)
        return false;
    if (wake)
        m_Body->activate(true);
    // A sleeping body told not to wake ignores the force.
    return m_Body->isActive();
}

// Runs the push, then checks every value it can change and puts them all back if one is no longer
// finite. Finite input can still overflow, for example a huge acceleration multiplied by a large
// mass.
template <class Push>
void KitActor::PushWithinRange(Push&& push)
{
    const btVector3 linear = m_Body->getLinearVelocity(), angular = m_Body->getAngularVelocity();
    const btVector3 force = m_Body->getTotalForce(), torque = m_Body->getTotalTorque();
    const btVector3 smoothForce = m_SmoothForce, smoothTorque = m_SmoothTorque;
    push();
    if (ToNx(m_Body->getLinearVelocity()).isFinite() && ToNx(m_Body->getAngularVelocity()).isFinite() &&
        ToNx(m_Body->getTotalForce()).isFinite() && ToNx(m_Body->getTotalTorque()).isFinite() &&
        ToNx(m_SmoothForce).isFinite() && ToNx(m_SmoothTorque).isFinite())
        return;
    m_Body->setLinearVelocity(linear);
    m_Body->setAngularVelocity(angular);
    // Bullet only adds to its force totals, so they are cleared and the saved values applied
    // again. The axis factors are 0 or 1, so passing through them a second time changes nothing.
    m_Body->clearForces();
    m_Body->applyCentralForce(force);
    m_Body->applyTorque(torque);
    m_SmoothForce = smoothForce;
    m_SmoothTorque = smoothTorque;
    if ((m_Refused & kRefusedForceRange) == 0)
    {
        m_Refused |= kRefusedForceRange;
        KIT_REPORT(NXE_INVALID_PARAMETER, "NxActor: a force beyond float's range for this body is refused");
    }
}

// Forces gather until the step, impulses change the velocity at once, and the smooth modes wait in
// m_SmoothForce for PrepareStep. The modes that ignore mass multiply by it first, as Bullet
// divides by it again: a velocity change of 3 on a mass of 2 is an impulse of 6, which adds 3.
void KitActor::AddForceUnlocked(const btVector3& force, NxForceMode mode, bool wake)
{
    if (!AcceptsForce(wake))
        return;
    PushWithinRange([&] {
        switch (mode)
        {
            case NX_FORCE: m_Body->applyCentralForce(force); break;
            case NX_ACCELERATION: m_Body->applyCentralForce(force * m_Mass); break;
            case NX_IMPULSE: m_Body->applyCentralImpulse(force); break;
            case NX_VELOCITY_CHANGE: m_Body->applyCentralImpulse(force * m_Mass); break;
            case NX_SMOOTH_IMPULSE: m_SmoothForce += force; break;
            case NX_SMOOTH_VELOCITY_CHANGE: m_SmoothForce += force * m_Mass; break;
        }
    });
}

// Mirrors AddForceUnlocked, with the world-space inertia in the place of the mass.
void KitActor::AddTorqueUnlocked(const btVector3& torque, NxForceMode mode, bool wake)
{
    if (!AcceptsForce(wake))
        return;
    PushWithinRange([&] {
        switch (mode)
        {
            case NX_FORCE: m_Body->applyTorque(torque); break;
            case NX_ACCELERATION: m_Body->applyTorque(WorldInertiaTimes(torque)); break;
            case NX_IMPULSE: m_Body->applyTorqueImpulse(torque); break;
            case NX_VELOCITY_CHANGE: m_Body->applyTorqueImpulse(WorldInertiaTimes(torque)); break;
            case NX_SMOOTH_IMPULSE: m_SmoothTorque += torque; break;
            case NX_SMOOTH_VELOCITY_CHANGE: m_SmoothTorque += WorldInertiaTimes(torque); break;
        }
    });
}

void KitActor::addForce(const NxVec3& force, NxForceMode mode, bool wake)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(force.isFinite(), kRefusedForce, "NxActor::addForce"))
        return;
    AddForceUnlocked(ToBt(force), mode, wake);
}

void KitActor::addLocalForce(const NxVec3& force, NxForceMode mode, bool wake)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(force.isFinite(), kRefusedForce, "NxActor::addLocalForce"))
        return;
    // Only the rotation is applied, since a force is a direction. The axes are the actor's, not
    // the principal axes of the body's frame.
    AddForceUnlocked(ToBt(getGlobalPose().M * force), mode, wake);
}

void KitActor::addTorque(const NxVec3& torque, NxForceMode mode, bool wake)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(torque.isFinite(), kRefusedForce, "NxActor::addTorque"))
        return;
    AddTorqueUnlocked(ToBt(torque), mode, wake);
}

void KitActor::addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wake)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(torque.isFinite(), kRefusedForce, "NxActor::addLocalTorque"))
        return;
    AddTorqueUnlocked(ToBt(getGlobalPose().M * torque), mode, wake);
}

void KitActor::addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wake)
{
    KitWriteLock lock(m_Scene.Lock());
    if (Refuse(force.isFinite() && position.isFinite(), kRefusedForce, "NxActor::addForceAtPos"))
        return;
    const btVector3 f = ToBt(force);
    // The turning effect is taken about the centre of mass: a force of (0, 10, 0) applied 2 along
    // x from it gives a torque of (0, 0, 20).
    const btVector3 arm = ToBt(position) - m_Body->getCenterOfMassPosition();
    AddForceUnlocked(f, mode, wake);
    // No waking here, because the force call has already done it if asked. If the body stayed
    // asleep, the torque is ignored just as the force was.
    AddTorqueUnlocked(arm.cross(f), mode, false);
}

// The step.

void KitActor::PrepareStep(NxReal dt)
{
    // Readies an actor for Bullet's step: smooth impulses, frozen axes, spin limit and damping, in
    // that order, so that the limit applies before damping. FinishStep relies on the m_StepStart
    // kept here.
    if (!m_Dynamic || IsKinematic() || m_LeftScene)
        return;
    if (dt > 0.0f && (!m_SmoothForce.isZero() || !m_SmoothTorque.isZero()))
    {
        // Spread over the step, the force adds up to the gathered impulse: 6 over a step of 0.02
        // becomes a force of 300.
        m_Body->applyCentralForce(m_SmoothForce / dt);
        m_Body->applyTorque(m_SmoothTorque / dt);
    }
    // Cleared whatever dt is, so nothing gathered carries over into a later step.
    m_SmoothForce.setZero();
    m_SmoothTorque.setZero();
    // Velocities set directly keep the frozen axes still too.
    m_Body->setLinearVelocity(Component(m_Body->getLinearVelocity(), m_Body->getLinearFactor()));
    m_Body->setAngularVelocity(Component(m_Body->getAngularVelocity(), m_Body->getAngularFactor()));
    const NxReal limit = getMaxAngularVelocity();
    const btScalar speed = m_Body->getAngularVelocity().length();
    // Scaling the whole vector keeps the axis of spin: a speed of 10 with a limit of 7 is
    // multiplied by 0.7. A negative limit means none, and speed cannot be 0 in the division
    // because it exceeds a limit of at least 0.
    if (limit >= 0.0f && speed > limit)
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() * (limit / speed));
    // The pose FinishStep goes back to if the step overflows.
    m_StepStart = m_Body->getWorldTransform();
    // The damping v / (1 + dt d), where Bullet would damp its awake bodies at
    // the step's start. Bullet's own v (1 - d')^dt would need
    // d' = 1 - (1 + dt d)^(-1 / dt), which float holds to a few digits only
    // and rounds to 1 (a dead stop) from a drag of about 17 at 50 steps a second.
    if (dt > 0.0f && m_Body->isActive())
    {
        // With a step of 0.02, a damping of 0.5 gives a factor of 1 / 1.01, about 0.99, and one of
        // 100 gives 1 / 3. The factor shrinks with stronger damping but does not turn the velocity
        // around.
        const double step = dt;
        m_Body->setLinearVelocity(m_Body->getLinearVelocity() *
                                  static_cast<btScalar>(1.0 / (1.0 + step * m_LinearDamping)));
        m_Body->setAngularVelocity(m_Body->getAngularVelocity() *
                                   static_cast<btScalar>(1.0 / (1.0 + step * m_AngularDamping)));
    }
}

void KitActor::ReportStoppedMotion()
{
    if ((m_Refused & kStoppedMotion) != 0)
        return;
    m_Refused |= kStoppedMotion;
    KIT_REPORT(NXE_DB_WARNING, "A body's motion overflowed in a step; it was stopped");
}

// Checks what Bullet's step left behind: first it repairs values that are not finite, then it
// looks for bodies outside the world, and last it moves the triggers along.
void KitActor::FinishStep()
{
    if (m_LeftScene)
        return;
    if (IsKinematic() && (!ToNx(m_Body->getWorldTransform()).isFinite() ||
                          !ToNx(m_Body->getLinearVelocity()).isFinite() ||
                          !ToNx(m_Body->getAngularVelocity()).isFinite()))
    {
        // Bullet's solver moves a kinematic body by the velocities it derives
        // from the move; when those overflow, the body stays on its target.
        SetBodyTransform(m_Motion.target);
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        ReportStoppedMotion();
    }
    if (m_Dynamic && !IsKinematic())
    {
        if (!ToNx(m_Body->getWorldTransform()).isFinite() || !ToNx(m_Body->getLinearVelocity()).isFinite() ||
            !ToNx(m_Body->getAngularVelocity()).isFinite())
        {
            // The step overflowed (an all but flat inertia, forces near float's end): the body
            // stops where the step found it rather than spread a NaN to what it touches.
            SetBodyTransform(m_StepStart);
            m_Body->setLinearVelocity(btVector3(0, 0, 0));
            m_Body->setAngularVelocity(btVector3(0, 0, 0));
            ReportStoppedMotion();
        }
        // This test relies on the repair above, as a NaN compares false with the limit and would
        // slip through.
        const btVector3& p = m_Body->getWorldTransform().getOrigin();
        if (std::fabs(p.x()) > kWorldLimit || std::fabs(p.y()) > kWorldLimit || std::fabs(p.z()) > kWorldLimit)
        {
            // The broadphase cannot hold it: the body leaves the scene.
            for (KitShapeCore* core : m_Cores)
                if (core->triggerObject != nullptr)
                    m_Scene.World().removeCollisionObject(core->triggerObject);
            m_Scene.World().removeRigidBody(m_Body);
            // From here on the other methods neither touch the broadphase nor remove the body a
            // second time. The body and its shapes stay allocated until the actor is destroyed.
            m_LeftScene = true;
            // Its joints go too: Bullet's solver would still move a body outside
            // the world through a constraint, and write NaN into its velocities.
            m_Scene.TakeJointsOutOfWorld(*this);
            KIT_REPORT(NXE_DB_WARNING, "A body left the world's bounds and was taken out of the simulation");
            return;
        }
    }
    // Sleeping bodies have not moved, so their triggers are already in place.
    if (m_Dynamic && m_Body->isActive())
        SyncTriggers();
}

bool KitActor::saveBodyToDesc(NxBodyDesc& desc) const
{
    if (!m_Dynamic)
        return false;
    desc.setToDefault();
    desc.massLocalPose = m_MassLocalPose;
    desc.massSpaceInertia = m_Inertia;
    desc.mass = m_Mass;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    // The constructor reads 0 as a request to start asleep, so an actor made from this description
    // begins in the same state.
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    // The stored value is saved and not the limit in force, so a negative one keeps following the
    // global parameter in an actor made from this description. The sleep velocities below are
    // saved the same way.
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.CCDMotionThreshold = m_CCDMotionThreshold;
    desc.flags = m_BodyFlags;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.solverIterationCount = m_Iterations;
    return true;
}

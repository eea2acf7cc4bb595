#pragma once
// The kit's own classes over Bullet. Only the kit's .cpp files include this.
//
// An actor is one btRigidBody (mass 0 for a static actor) over a
// btCompoundShape whose children are its shapes, laid out around the centre
// of mass: with G the actor's pose, M its mass-local pose and L a shape's
// local pose, the body's transform is G M and the child's is M^-1 L. When
// the compound has one child and M^-1 L is the identity the body takes that
// child's shape itself (the compound is kept, for shapes added later); a
// static actor, having no centre of mass, takes its lone shape's L for M. A
// trigger shape is no child: it lives in a collision object of its own,
// without contact response, moved with its actor.

#include "PhysicsKit/PhysicsKit.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

static_assert(sizeof(btScalar) == 4, "the kit is single precision, as Debian's default Bullet libraries are");

inline constexpr NxReal kPi = 3.14159265358979f;
/// Beyond this a body's bounds are no use to the broadphase, and a pose
/// composed with another one near float's end overflows.
inline constexpr NxReal kWorldLimit = 1.0e6f;

/// Whether each coordinate is within the world's limit (false for NaN).
inline bool WithinWorldLimit(const NxVec3& v)
{
    return std::fabs(v.x) <= kWorldLimit && std::fabs(v.y) <= kWorldLimit && std::fabs(v.z) <= kWorldLimit;
}

class KitActor;
class KitScene;
class KitSDK;
class KitShapeCore;

// Conversions. Bullet's btMatrix3x3 is row-major as NxMat33 is.
inline btVector3 ToBt(const NxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline NxVec3 ToNx(const btVector3& v)
{
    return NxVec3(v.x(), v.y(), v.z());
}
inline btMatrix3x3 ToBt(const NxMat33& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}
inline NxMat33 ToNx(const btMatrix3x3& b)
{
    NxMat33 m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = b[r][c];
    return m;
}
inline btTransform ToBt(const NxMat34& p)
{
    return btTransform(ToBt(p.M), ToBt(p.t));
}
inline NxMat34 ToNx(const btTransform& t)
{
    return NxMat34{ToNx(t.getBasis()), ToNx(t.getOrigin())};
}

// Reports through the SDK's output stream (nothing when there is none).
void KitReport(NxErrorCode code, const char* message, const char* file, int line);
#define KIT_REPORT(code, message) KitReport((code), (message), __FILE__, __LINE__)

/// The one SDK, or null.
KitSDK* KitGetSDK();
/// A parameter of the SDK, or its default without one.
NxReal KitParameter(NxParameter parameter);

// Objects made from cooked streams are shared by reference count: the SDK's
// release drops the owner's reference, a shape holds one while it lives.
class KitSharedMesh
{
public:
    void AddReference() { ++m_References; }
    /// True when that was the last one.
    bool DropReference() { return --m_References == 0; }
    NxU32 References() const { return m_References; }

private:
    NxU32 m_References = 1;
};

struct KitPlane
{
    NxVec3 normal;
    NxReal distance;
};

class KitConvexMesh : public NxConvexMesh, public KitSharedMesh
{
public:
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    const NxVec3* getVertices() const override { return vertices.data(); }
    NxU32 getNbFaces() const override { return static_cast<NxU32>(planes.size()); }
    NxU32 getReferenceCount() const override { return References(); }

    std::vector<NxVec3> vertices;
    /// Outward planes: n.x <= d inside.
    std::vector<KitPlane> planes;
    /// Each face's vertex indices, counter-clockwise seen from outside.
    std::vector<std::vector<NxU32>> faces;
    // Mass properties at density 1 (computed when made).
    NxReal volume = 0.0f;
    NxVec3 centroid;
    btMatrix3x3 unitInertia = btMatrix3x3::getIdentity();

    void ComputeMassProperties();
};

class KitTriangleMesh : public NxTriangleMesh, public KitSharedMesh
{
public:
    ~KitTriangleMesh() override;
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    const NxVec3* getVertices() const override { return vertices.data(); }
    NxU32 getNbTriangles() const override { return static_cast<NxU32>(indices.size() / 3); }
    const NxU16* getTriangles() const override { return indices.data(); }
    bool isFlipped() const override { return flipped; }
    NxU32 getReferenceCount() const override { return References(); }

    /// Builds the Bullet mesh and its tree over the vertices and indices.
    void Build();

    std::vector<NxVec3> vertices;
    std::vector<NxU16> indices;
    bool flipped = false;
    NxBounds3 bounds;
    btTriangleIndexVertexArray* meshInterface = nullptr;
    /// Shared by every shape without smooth sphere collisions, and by the queries.
    btBvhTriangleMeshShape* shape = nullptr;
};

class KitClothMesh : public NxClothMesh, public KitSharedMesh
{
public:
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    NxU32 getNbTriangles() const override { return static_cast<NxU32>(indices.size() / 3); }
    NxU32 getReferenceCount() const override { return References(); }
    /// Drops one reference; the mesh goes with the last.
    void Release();

    std::vector<NxVec3> vertices;
    std::vector<NxU16> indices;
    bool tearable = false;
};

class KitShapeCore;

/// The samples as given, and the heights again in the order Bullet reads
/// them (x fastest): Bullet copies nothing, so its shapes read this copy.
class KitHeightField : public NxHeightField, public KitSharedMesh
{
public:
    NxU32 getNbRows() const override { return rows; }
    NxU32 getNbColumns() const override { return columns; }
    NxHeightFieldFormat getFormat() const override { return NX_HF_S16_TM; }
    NxReal getHeight(NxU32 row, NxU32 column) const override;
    NxU32 getSample(NxU32 row, NxU32 column) const override;
    bool loadFromDesc(const NxHeightFieldDesc& desc) override;
    bool replaceSamples(NxU32 firstRow, NxU32 firstColumn, NxU32 rowCount, NxU32 columnCount, const NxU32* words,
                        NxU32 rowStride) override;
    NxU32 getReferenceCount() const override { return References(); }

    /// The signed 16-bit height of a sample.
    static short HeightOf(NxU32 word) { return static_cast<short>(word & 0xFFFFu); }

    NxU32 rows = 0;
    NxU32 columns = 0;
    /// Row-major: sample (row, column) at row * columns + column.
    std::vector<NxU32> samples;
    /// Bullet's order: sample (row, column) at column * rows + row.
    std::vector<short> bulletHeights;
    NxReal thickness = 0.0f;
    NxReal verticalExtent = 0.0f;
    NxReal convexEdgeThreshold = 0.0f;
    NxU32 flags = 0;
    /// Shapes standing on the field: a new size rebuilds their Bullet shapes.
    std::vector<KitShapeCore*> shapes;
};

void KitReleaseMesh(KitHeightField* field);

class KitSkeleton : public NxCCDSkeleton
{
public:
    NxU32 getNbVertices() const override { return static_cast<NxU32>(vertices.size()); }
    NxReal getSweptSphereRadius() const override { return radius; }
    std::vector<NxVec3> vertices;
    NxReal radius = 0.0f;
};

/// What every kind of shape keeps; the interface classes hold one.
class KitShapeCore
{
public:
    KitShapeCore(KitActor& owner, NxShape& face, const NxShapeDesc& desc);
    ~KitShapeCore();

    bool IsTrigger() const { return (flags & NX_TRIGGER_ENABLE) != 0; }
    /// Builds the Bullet shape of the current dimensions (the old one is freed by the caller).
    btCollisionShape* MakeBulletShape() const;
    /// The margin hulls and meshes take: the shape's skin width, else the SDK's.
    NxReal Margin() const;
    NxMat34 GlobalPose() const;
    void WorldBounds(NxBounds3& bounds) const;
    /// The exact ray test in world space; false without a hit closer than maxDistance.
    bool Raycast(const NxRay& ray, NxReal maxDistance, NxRaycastHit& hit) const;
    /// The sphere and the capsule overlap tests (touching counts), and the
    /// sweep of a sphere or capsule along motion: false without a touch
    /// within it (KitSweeps.cpp).
    bool OverlapsSphere(const NxSphere& sphere) const;
    bool OverlapsCapsule(const NxCapsule& capsule) const;
    bool Sweep(const NxCapsule& capsule, const NxVec3& motion, NxSweepQueryHit& hit) const;
    /// Any convex Bullet shape at the transform, with its margin as it is.
    bool OverlapsConvex(const btConvexShape& shape, const btTransform& transform) const;
    bool SweepConvex(const btConvexShape& shape, const btTransform& from, const NxVec3& motion,
                     NxSweepQueryHit& hit) const;
    /// Volume, centre (in the shape's frame) and inertia per unit mass about it.
    void MassProperties(NxReal& volume, NxVec3& centre, btMatrix3x3& unitInertia) const;
    /// The edge map of smooth sphere collisions over the shape's own mesh
    /// shape (or its field's terrain shape).
    void MakeEdgeInfo();
    bool NeedsEdgeInfo() const;

    KitActor& actor;
    NxShape& iface;
    NxShapeType type;
    NxMat34 localPose;
    NxU32 flags;
    NxU16 group;
    NxU16 material;
    NxReal skinWidth;
    KitSkeleton* skeleton = nullptr;

    // Geometry of the kinds (a wheel's suspension travel is its height).
    NxVec3 dimensions;
    NxReal radius = 0.0f;
    NxReal height = 0.0f;
    NxU32 capsuleFlags = 0;
    KitConvexMesh* convex = nullptr;
    KitTriangleMesh* triangles = nullptr;
    NxU32 meshFlags = 0;
    KitHeightField* heightField = nullptr;
    NxReal heightScale = 1.0f;
    NxReal rowScale = 1.0f;
    NxReal columnScale = 1.0f;
    NxU16 materialHighBits = 0;
    NxU16 holeMaterial = 0;

    btCollisionShape* bulletShape = nullptr;
    /// The edge map of smooth sphere collisions.
    btTriangleInfoMap* edgeInfo = nullptr;
    /// Stands in for the mesh's collision object when Bullet's edge adjustment asks.
    btCollisionObject* edgeObject = nullptr;
    /// The index among the compound's children; -1 for a trigger.
    int childIndex = -1;
    /// A trigger's own collision object.
    btCollisionObject* triggerObject = nullptr;
    /// The shape's number in its scene, kept on its contact points (the
    /// shape may go while Bullet still holds them).
    int serial = 0;
};

/// Frees a shape's Bullet shape (a height field's is a placed compound) and
/// the cloths' distance fields made for it.
void KitDeleteBulletShape(const KitShapeCore& core, btCollisionShape* shape);
/// The kit shape behind an interface pointer (every NxShape is the kit's).
KitShapeCore& CoreOf(const NxShape& shape);
/// A shape of the description's kind, or null for a kind the kit lacks.
NxShape* KitMakeShape(KitActor& actor, const NxShapeDesc& desc);
void KitDeleteShape(NxShape* shape);
/// Wheel shapes (KitWheels.cpp): no Bullet shape, a ray along the suspension.
NxShape* KitMakeWheelShape(KitActor& actor, const NxShapeDesc& desc);
void KitDeleteWheelShape(NxShape* shape);
KitShapeCore& KitWheelCoreOf(NxShape& shape);
/// Before Bullet's step: each wheel's ray, its suspension and tire forces, its spin.
void KitStepWheels(KitActor& actor, NxReal dt);

/// The scene's reader-writer lock. A writer waiting shuts out new readers:
/// the standard library's lock lets readers in while others read, so
/// workers casting rays back to back would keep the step out for good.
/// Neither side may be taken again by a thread that holds it.
class KitSceneLock
{
public:
    void lock()
    {
        std::lock_guard<std::mutex> gate(m_Gate);
        m_Shared.lock();
    }
    void unlock() { m_Shared.unlock(); }
    void lock_shared()
    {
        std::lock_guard<std::mutex> gate(m_Gate);
        m_Shared.lock_shared();
    }
    void unlock_shared() { m_Shared.unlock_shared(); }

private:
    std::mutex m_Gate;
    std::shared_mutex m_Shared;
};

/// Every change to a scene and its step hold this; queries hold it shared.
using KitWriteLock = std::unique_lock<KitSceneLock>;

/// What a collision object's user index says it is.
enum KitObjectKind
{
    kKitActorBody = 1,
    kKitTriggerObject = 2,
};

/// Kinematic targets: Bullet reads the body's transform from here at every step.
class KitMotionState : public btMotionState
{
public:
    void getWorldTransform(btTransform& transform) const override { transform = target; }
    void setWorldTransform(const btTransform& transform) override { target = transform; }
    btTransform target = btTransform::getIdentity();
};

class KitActor : public NxActor
{
public:
    KitActor(KitScene& owner, const NxActorDesc& desc);
    ~KitActor() override;

    NxScene& getScene() const override;
    bool isDynamic() const override { return m_Dynamic; }

    NxU32 getNbShapes() const override { return static_cast<NxU32>(m_Shapes.size()); }
    NxShape* const* getShapes() const override { return m_Shapes.data(); }
    NxShape* createShape(const NxShapeDesc& desc) override;
    void releaseShape(NxShape& shape) override;
    NxU32 linearSweep(const NxVec3& motion, NxU32 flags, void* userData, NxU32 capacity, NxSweepQueryHit* hits,
                      NxUserEntityReport<NxSweepQueryHit>* report) override;

    NxMat34 getGlobalPose() const override;
    NxVec3 getGlobalPosition() const override { return getGlobalPose().t; }
    NxMat33 getGlobalOrientation() const override { return getGlobalPose().M; }
    NxQuat getGlobalOrientationQuat() const override { return getGlobalPose().M.toQuat(); }
    void setGlobalPose(const NxMat34& pose) override;
    void setGlobalPosition(const NxVec3& position) override;
    void setGlobalOrientation(const NxMat33& orientation) override;
    void setGlobalOrientationQuat(const NxQuat& orientation) override;
    void moveGlobalPose(const NxMat34& pose) override;
    void moveGlobalPosition(const NxVec3& position) override;
    void moveGlobalOrientation(const NxMat33& orientation) override;
    void moveGlobalOrientationQuat(const NxQuat& orientation) override;

    NxVec3 getLinearVelocity() const override;
    void setLinearVelocity(const NxVec3& velocity) override;
    NxVec3 getAngularVelocity() const override;
    void setAngularVelocity(const NxVec3& velocity) override;
    NxReal getLinearDamping() const override { return m_LinearDamping; }
    void setLinearDamping(NxReal damping) override;
    NxReal getAngularDamping() const override { return m_AngularDamping; }
    void setAngularDamping(NxReal damping) override;
    NxReal getMaxAngularVelocity() const override;
    void setMaxAngularVelocity(NxReal velocity) override;
    NxVec3 getPointVelocity(const NxVec3& worldPoint) const override;
    NxVec3 getLocalPointVelocity(const NxVec3& localPoint) const override;

    NxReal getMass() const override { return m_Dynamic ? m_Mass : 0.0f; }
    void setMass(NxReal mass) override;
    void updateMassFromShapes(NxReal density, NxReal totalMass) override;
    void setCMassOffsetLocalPosition(const NxVec3& position) override;
    void setCMassOffsetLocalOrientation(const NxMat33& orientation) override;
    NxVec3 getCMassLocalPosition() const override { return m_MassLocalPose.t; }
    NxMat33 getCMassLocalOrientation() const override { return m_MassLocalPose.M; }
    NxMat34 getCMassLocalPose() const override { return m_MassLocalPose; }
    NxVec3 getCMassGlobalPosition() const override;
    NxVec3 getMassSpaceInertiaTensor() const override { return m_Dynamic ? m_Inertia : NxVec3(); }
    void setMassSpaceInertiaTensor(const NxVec3& inertia) override;

    void raiseBodyFlag(NxBodyFlag flag) override;
    void clearBodyFlag(NxBodyFlag flag) override;
    bool readBodyFlag(NxBodyFlag flag) const override { return m_Dynamic && (m_BodyFlags & flag) != 0; }
    void raiseActorFlag(NxActorFlag flag) override;
    void clearActorFlag(NxActorFlag flag) override;
    bool readActorFlag(NxActorFlag flag) const override { return (m_ActorFlags & flag) != 0; }
    void setGroup(NxU16 group) override;
    NxU16 getGroup() const override { return m_Group; }

    bool isSleeping() const override;
    void putToSleep() override;
    void wakeUp(NxReal wakeCounter) override;
    void setSolverIterationCount(NxU32 count) override;
    NxU32 getSolverIterationCount() const override { return m_Iterations; }
    void setSleepLinearVelocity(NxReal velocity) override;
    NxReal getSleepLinearVelocity() const override;
    void setSleepAngularVelocity(NxReal velocity) override;
    NxReal getSleepAngularVelocity() const override;
    void setCCDMotionThreshold(NxReal threshold) override;
    NxReal getCCDMotionThreshold() const override { return m_CCDMotionThreshold; }

    void addForce(const NxVec3& force, NxForceMode mode, bool wakeUp) override;
    void addLocalForce(const NxVec3& force, NxForceMode mode, bool wakeUp) override;
    void addTorque(const NxVec3& torque, NxForceMode mode, bool wakeUp) override;
    void addLocalTorque(const NxVec3& torque, NxForceMode mode, bool wakeUp) override;
    void addForceAtPos(const NxVec3& force, const NxVec3& position, NxForceMode mode, bool wakeUp) override;

    bool saveBodyToDesc(NxBodyDesc& desc) const override;

    // For the scene.
    KitScene& Scene() const { return m_Scene; }
    btRigidBody& Body() const { return *m_Body; }
    const std::vector<KitShapeCore*>& Cores() const { return m_Cores; }
    bool IsKinematic() const { return m_Dynamic && (m_BodyFlags & NX_BF_KINEMATIC) != 0; }
    bool LeftScene() const { return m_LeftScene; }
    bool IsAwakeDynamic() const;
    /// Before a step: smoothed forces of the step, the angular speed clamp, the damping.
    void PrepareStep(NxReal dt);
    /// After a step: triggers follow, and a body gone out of bounds leaves.
    void FinishStep();
    /// Every trigger object at its shape's pose.
    void SyncTriggers();
    /// A trigger shape's own collision object, made and dropped only here so
    /// the actor's count of them holds.
    void MakeTriggerObject(KitShapeCore& core);
    void DropTriggerObject(KitShapeCore& core);
    /// The child's transform of a shape after its local pose or the mass-local pose changed.
    void UpdateChild(KitShapeCore& core);
    /// Swaps a shape's Bullet shape (after a dimension change).
    void ReplaceBulletShape(KitShapeCore& core, btCollisionShape* shape);
    /// The swept sphere of continuous collision from the shapes' skeletons.
    void UpdateContinuousCollision();
    /// Awake for the reports: a dynamic body Bullet has not put to sleep.
    bool IsAwakeForReports() const;
    /// The linear velocity as the step's solver begins (0 for a static actor).
    void CaptureSolverVelocity();
    const btVector3& SolverVelocity() const { return m_SolverVelocity; }

private:
    /// True, reporting once per kind, when a value is not finite.
    bool Refuse(bool finite, unsigned kind, const char* call);
    /// Once per actor: its motion overflowed and was stopped.
    void ReportStoppedMotion();
    /// Refuses, reporting once, a pose that is not finite or lies beyond the world's bounds.
    bool RefusePose(const NxMat34& pose, const char* call);
    void AddShapeUnlocked(const NxShapeDesc& desc);
    void RemoveChild(KitShapeCore& core);
    void UpdateChildUnlocked(KitShapeCore& core);
    /// A shape's pose in the body's frame, M^-1 L.
    btTransform ChildPose(const KitShapeCore& core) const;
    /// Gives the body its lone shape or the compound; true when that changed.
    bool SelectBodyShape();
    /// The broadphase pairs of the body, made anew at the next step.
    void DropBodyPairs();
    /// After the shapes changed: bounds, pairs made anew, a dynamic body woken.
    void RefreshBody();
    void SetBodyTransform(const btTransform& transform);
    void ComputeMassFromShapes(NxReal density, NxReal totalMass);
    /// The children and the body after the mass-local pose changed, the actor's pose kept.
    void PlaceMassLocalPose(const NxMat34& actorPose);
    void ApplyMassProperties();
    void ApplyFactors();
    void ApplySleepThresholds();
    void SetBodyFlags(NxU32 flags);
    void ReAddBody();
    btVector3 WorldInertiaTimes(const btVector3& value) const;
    /// False when the body takes no force now (static, kinematic, asleep and not to be woken).
    bool AcceptsForce(bool wake);
    void AddForceUnlocked(const btVector3& force, NxForceMode mode, bool wake);
    void AddTorqueUnlocked(const btVector3& torque, NxForceMode mode, bool wake);
    /// Runs the push; one that leaves the velocities or the step's forces beyond
    /// float's range is undone and reported once.
    template <class Push>
    void PushWithinRange(Push&& push);

    KitScene& m_Scene;
    bool m_Dynamic;
    btRigidBody* m_Body = nullptr;
    btCompoundShape* m_Compound = nullptr;
    KitMotionState m_Motion;
    std::vector<NxShape*> m_Shapes;
    std::vector<KitShapeCore*> m_Cores;
    NxU32 m_TriggerObjects = 0;
    /// A dynamic actor's centre of mass; a static actor's lone shape's pose
    /// (or the last one it had): the body's frame in the actor.
    NxMat34 m_MassLocalPose;
    /// The pose last given, read back by a static actor.
    NxMat34 m_StaticPose;
    NxReal m_Mass = 0.0f;
    NxVec3 m_Inertia;
    NxReal m_LinearDamping = 0.0f;
    NxReal m_AngularDamping = 0.05f;
    NxReal m_MaxAngularVelocity = -1.0f;
    NxReal m_SleepLinearVelocity = -1.0f;
    NxReal m_SleepAngularVelocity = -1.0f;
    NxReal m_CCDMotionThreshold = 0.0f;
    NxU32 m_Iterations = 4;
    NxU32 m_BodyFlags = 0;
    NxU32 m_ActorFlags = 0;
    NxU16 m_Group = 0;
    btVector3 m_SmoothForce = btVector3(0, 0, 0);
    /// The body's transform as its last step began.
    btTransform m_StepStart = btTransform::getIdentity();
    btVector3 m_SmoothTorque = btVector3(0, 0, 0);
    unsigned m_Refused = 0;
    bool m_LeftScene = false;
    btVector3 m_SolverVelocity = btVector3(0, 0, 0);
};

class KitMaterial : public NxMaterial
{
public:
    KitMaterial(NxU16 index, const NxMaterialDesc& desc) : m_Index(index), m_Desc(desc) {}

    NxU16 getMaterialIndex() const override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override;
    void saveToDesc(NxMaterialDesc& desc) const override { desc = m_Desc; }
    void setDynamicFriction(NxReal value) override;
    NxReal getDynamicFriction() const override { return m_Desc.dynamicFriction; }
    void setStaticFriction(NxReal value) override;
    NxReal getStaticFriction() const override { return m_Desc.staticFriction; }
    void setRestitution(NxReal value) override;
    NxReal getRestitution() const override { return m_Desc.restitution; }
    void setDynamicFrictionV(NxReal value) override;
    NxReal getDynamicFrictionV() const override { return m_Desc.dynamicFrictionV; }
    void setStaticFrictionV(NxReal value) override;
    NxReal getStaticFrictionV() const override { return m_Desc.staticFrictionV; }
    void setDirOfAnisotropy(const NxVec3& direction) override;
    NxVec3 getDirOfAnisotropy() const override { return m_Desc.dirOfAnisotropy; }
    void setFlags(NxU32 flags) override { m_Desc.flags = flags; }
    NxU32 getFlags() const override { return m_Desc.flags; }
    void setFrictionCombineMode(NxCombineMode mode) override;
    NxCombineMode getFrictionCombineMode() const override { return m_Desc.frictionCombineMode; }
    void setRestitutionCombineMode(NxCombineMode mode) override;
    NxCombineMode getRestitutionCombineMode() const override { return m_Desc.restitutionCombineMode; }

    const NxMaterialDesc& Desc() const { return m_Desc; }

private:
    NxU16 m_Index;
    NxMaterialDesc m_Desc;
};

/// The pairs a scene's groups, ignored pairs and actor flags leave out. A
/// pair Bullet keeps an algorithm for passed them when it was made, and every
/// change they read cleans the pairs it touches (KitScene::Refilter,
/// RefilterAll, KitActor::DropBodyPairs), so the step asks such a pair only
/// Bullet's own test.
class KitDispatcher : public btCollisionDispatcher
{
public:
    KitDispatcher(btCollisionConfiguration* configuration, const KitScene& scene);
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    const KitScene& m_Scene;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_PolyhedronOnField;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> m_RoundOnField;
    /// Set by the step for the one needsCollision its pair asks next.
    bool m_PairKept = false;
};

/// One contact point of a report: the middle of the two surface points, the
/// normal from actor 1 toward actor 0, Bullet's distance.
struct KitContactPoint
{
    NxVec3 point;
    NxVec3 normal;
    NxReal separation;
};

/// A stream's shape pair: one of Bullet's manifolds, turned to the pair's actors.
struct KitContactShapePair
{
    NxShape* shapes[2] = {nullptr, nullptr};
    NxU16 flags = 0;
    std::vector<KitContactPoint> points;
};

/// What NxConstContactStream points to.
struct KitContactStream
{
    std::vector<KitContactShapePair> pairs;
};

/// The contact and trigger reports of a scene. An actor pair touches while
/// Bullet holds a contact point for it (its manifolds; a point is kept while
/// closer than the contact distance); a trigger and a shape touch while they
/// overlap (a point at distance 0 or less). Each step is compared with the
/// last: a pair that begins reports start (with touch), one that goes on
/// touch, one that ends end; trigger pairs enter, stay and leave. Pairs of
/// actors that are both asleep or static say nothing while they go on.
/// Pairs report in the order they began, so the same world reports in the
/// same order.
class KitSceneReports
{
public:
    explicit KitSceneReports(KitScene& scene) : m_Scene(scene) {}

    /// During a step, before the solver: the poses are the step's start, the
    /// broadphase's pairs current.
    void CollectTriggers();
    /// After the step (dt 0 for a step of no time: no forces).
    void CollectContacts(NxReal dt);
    /// In fetchResults: tells the reports what was collected, then forgets it.
    void Deliver();
    /// The actor or shape goes: its pairs go silently, pending reports included.
    void ForgetActor(const KitActor& actor);
    void ForgetShape(const KitShapeCore& core);

    NxUserContactReport* contactReport = nullptr;
    NxUserTriggerReport* triggerReport = nullptr;

private:
    struct TouchingPair
    {
        KitActor* actors[2] = {nullptr, nullptr};
        bool touching = false;
        bool touchingNow = false;
        std::vector<const btPersistentManifold*> manifolds;
    };
    struct TriggerPair
    {
        KitShapeCore* trigger;
        KitShapeCore* other;
        bool overlapping = false;
        bool overlappingNow = false;
    };
    struct PendingContact
    {
        NxContactPair pair;
        NxU32 events;
        std::unique_ptr<KitContactStream> stream;
    };
    struct PendingTrigger
    {
        KitShapeCore* trigger;
        KitShapeCore* other;
        NxShapeFlag status;
    };
    using Key = std::pair<const void*, const void*>;
    struct KeyHash
    {
        size_t operator()(const Key& key) const
        {
            return std::hash<const void*>()(key.first) * 31u + std::hash<const void*>()(key.second);
        }
    };
    void TestTrigger(KitShapeCore& trigger, KitActor& other);
    void Report(TouchingPair& pair, NxU32 events, NxReal dt);
    /// Drops the pairs that no longer touch and renumbers the index.
    void CompactTouching();
    void CompactTriggers();

    KitScene& m_Scene;
    std::vector<TouchingPair> m_Touching;
    std::unordered_map<Key, size_t, KeyHash> m_TouchingIndex;
    std::vector<TriggerPair> m_Triggers;
    std::unordered_map<Key, size_t, KeyHash> m_TriggerIndex;
    std::vector<PendingContact> m_PendingContacts;
    std::vector<PendingTrigger> m_PendingTriggers;
    /// Streams delivered, kept with their lists' room for the next step's
    /// reports: a pair reporting every step takes no heap call.
    std::vector<std::unique_ptr<KitContactStream>> m_SpareStreams;
};

/// The scene's world: the reports' trigger tests and the velocities the
/// pairs met with are taken as the solver begins.
class KitDynamicsWorld : public btSoftRigidDynamicsWorld
{
public:
    KitDynamicsWorld(KitScene& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
             btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btSoftRigidDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene)
    {
    }
    void solveConstraints(btContactSolverInfo& info) override;
    /// After the rigid bodies moved and before the cloths are solved: the
    /// cloths' contact friction, and the rigid velocities kept when every
    /// cloth touches one way only.
    void integrateTransforms(btScalar timeStep) override;
    /// Puts the kept velocities back (the cloths' contacts pushed nothing).
    void RestoreRigidVelocities();
    bool keepRigidVelocities = false;

private:
    struct KeptVelocity
    {
        btRigidBody* body;
        btVector3 linear;
        btVector3 angular;
    };
    /// Continuous collision for the kit's bodies: Bullet clamps the motion of
    /// convex bodies only, and a kit body over a compound is none. Each such body whose
    /// step moved it past its motion threshold sweeps its swept sphere from
    /// where it was, and stops where the sphere first meets a surface it moves
    /// against (Bullet's own rule for convex bodies).
    void ClampSweptMotion(btScalar timeStep);

    struct SweepStart
    {
        btRigidBody* body;
        btTransform from;
    };
    KitScene& m_Scene;
    std::vector<KeptVelocity> m_Kept;
    std::vector<SweepStart> m_SweepStarts;
};

class KitScene : public NxScene
{
public:
    KitScene(KitSDK& sdk, const NxSceneDesc& desc);
    ~KitScene() override;

    void setGravity(const NxVec3& gravity) override;
    void getGravity(NxVec3& gravity) const override { gravity = m_Gravity; }
    void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) override;
    void setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool collide) override;
    bool getGroupCollisionFlag(NxU16 group1, NxU16 group2) const override;
    void setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags) override;
    NxU32 getShapePairFlags(NxShape& shape1, NxShape& shape2) const override;
    void setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags) override;
    NxU32 getActorGroupPairFlags(NxU16 group1, NxU16 group2) const override;
    NxMaterial* createMaterial(const NxMaterialDesc& desc) override;
    void releaseMaterial(NxMaterial& material) override;
    NxMaterial* getMaterialFromIndex(NxU16 index) override;
    NxActor* createActor(const NxActorDesc& desc) override;
    void releaseActor(NxActor& actor) override;
    NxU32 getNbActors() const override { return static_cast<NxU32>(m_Actors.size()); }
    NxActor** getActors() override { return m_Actors.data(); }
    NxU32 getNbStaticShapes() const override;
    NxU32 getNbDynamicShapes() const override;
    NxU32 getNbJoints() const override { return static_cast<NxU32>(m_Joints.size()); }
    NxJoint* createJoint(const NxJointDesc& desc) override;
    void releaseJoint(NxJoint& joint) override;
    void setUserNotify(NxUserNotify* notify) override { m_Notify = notify; }
    NxUserNotify* getUserNotify() const override { return m_Notify; }
    NxCloth* createCloth(const NxClothDesc& desc) override;
    void releaseCloth(NxCloth& cloth) override;
    NxU32 getNbCloths() const override { return static_cast<NxU32>(m_Cloths.size()); }
    void simulate(NxReal elapsedTime) override;
    void flushStream() override {}
    void flushCaches() override {}
    bool fetchResults(NxSimulationStatus status, bool block, NxU32* errorState) override;
    void setUserContactReport(NxUserContactReport* report) override;
    NxUserContactReport* getUserContactReport() const override { return m_Reports.contactReport; }
    void setUserTriggerReport(NxUserTriggerReport* report) override;
    NxUserTriggerReport* getUserTriggerReport() const override { return m_Reports.triggerReport; }
    bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups,
                         NxReal maxDistance) const override;
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit, NxU32 groups,
                                 NxReal maxDistance, NxU32 hintFlags) const override;
    NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType, NxU32 groups,
                           NxReal maxDistance, NxU32 hintFlags) const override;
    NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 capacity, NxShape** shapes,
                            NxU32 groups) const override;
    NxU32 linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags, void* userData,
                             NxU32 capacity, NxSweepQueryHit* hits, NxUserEntityReport<NxSweepQueryHit>* report,
                             NxU32 groups) const override;
    NxU32 overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 capacity, NxShape** shapes,
                              NxUserEntityReport<NxShape*>* report, NxU32 groups) const override;
    bool checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 groups) const override;
    bool checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType, NxU32 groups) const override;
    void lockQueries() const override { m_Lock.lock_shared(); }
    void unlockQueries() const override { m_Lock.unlock_shared(); }

    // For actors and shapes.
    KitSDK& SDK() const { return m_SDK; }
    btSoftRigidDynamicsWorld& World() const { return *m_World; }
    KitSceneLock& Lock() const { return m_Lock; }
    const KitMaterial* Material(NxU16 index) const;
    bool ShapesCollide(const KitShapeCore& a, const KitShapeCore& b) const;
    /// An actor filter (an actor without collision, an ignored actor group
    /// pair) or a shape filter (a shape without collision, two shape groups
    /// apart, an ignored shape pair) was ever set in this scene; until then
    /// the dispatcher's pair test skips reading them. Each stays set: a
    /// filter cleared again costs only the longer test.
    bool ActorFiltersSet() const { return m_ActorFiltersSet; }
    bool ShapeFiltersSet() const { return m_ShapeFiltersSet; }
    void NoteActorFilter() { m_ActorFiltersSet = true; }
    void NoteShapeFilter() { m_ShapeFiltersSet = true; }
    /// A shape goes: its ignored pairs go with it.
    void ForgetShape(const KitShapeCore& core);
    /// Pairs already made keep their contacts unless they are made again.
    void Refilter(const KitShapeCore& core);
    void RefilterAll();
    NxU32 MinimumIterations() const { return m_DefaultIterations; }
    KitDispatcher& Dispatcher() const { return *m_Dispatcher; }
    KitSceneReports& Reports() { return m_Reports; }
    /// Before the solver of a step: the actors' velocities, the trigger tests.
    void BeforeSolver();
    /// A shape's number for its contact points; the shape answers to it until it goes.
    int RegisterShape(KitShapeCore& core);
    void UnregisterShape(const KitShapeCore& core);
    KitShapeCore* ShapeOfSerial(int serial) const;
    /// The shapes of the kinds and groups asked whose world bounds touch the box.
    /// The actor left the simulation: its joints' constraints leave the world.
    void TakeJointsOutOfWorld(const KitActor& actor);
    /// A wheel's ray: the closest solid shape of another actor that the wheel collides with.
    NxShape* WheelRaycast(const KitShapeCore& wheel, const NxRay& ray, NxReal reach, NxRaycastHit& hit) const;
    void BoundsCandidates(const NxBounds3& bounds, NxShapesType shapeType, NxU32 groups,
                          std::vector<NxShape*>& shapes) const;
    /// linearCapsuleSweep leaving one actor's shapes out before their tests
    /// (none when null): a controller's sweeps start inside its own capsule.
    NxU32 SweepCapsuleApartFrom(const NxActor* ignored, const NxCapsule& worldCapsule, const NxVec3& motion,
                                NxU32 flags, void* userData, NxU32 capacity, NxSweepQueryHit* hits,
                                NxUserEntityReport<NxSweepQueryHit>* report, NxU32 groups) const;

private:
    bool QueryShape(const KitShapeCore& core, NxShapesType shapeType, NxU32 groups) const;
    /// False, reporting once, for a ray with a NaN or infinite part.
    bool RayValid(const NxRay& ray, NxReal maxDistance) const;
    /// False, reporting once, for a sphere or capsule with a NaN or infinite part.
    bool VolumeValid(const NxCapsule& capsule, const NxVec3& motion) const;
    /// Calls visit(core) for every shape whose broadphase box the ray meets,
    /// each once, until visit answers false.
    template <class Visit>
    void VisitRayCandidates(const NxRay& ray, NxReal maxDistance, NxShapesType shapeType, NxU32 groups,
                            Visit&& visit) const;

    KitSDK& m_SDK;
    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_Configuration;
    std::unique_ptr<KitDispatcher> m_Dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<KitDynamicsWorld> m_World;
    NxVec3 m_Gravity;
    NxReal m_MaxTimestep;
    NxU32 m_MaxIter;
    NxTimeStepMethod m_TimeStepMethod;
    NxU32 m_DefaultIterations = 4;
    std::vector<KitMaterial*> m_Materials;
    std::vector<NxActor*> m_Actors;
    NxU32 m_GroupCollision[32];
    struct PairHash
    {
        size_t operator()(const std::pair<const void*, const void*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31u + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_set<std::pair<const void*, const void*>, PairHash> m_IgnoredPairs;
    std::unordered_map<NxU32, NxU32> m_ActorGroupPairFlags;
    bool m_ActorFiltersSet = false;
    bool m_ShapeFiltersSet = false;
    mutable KitSceneLock m_Lock;
    mutable std::atomic<bool> m_RefusedRay{false};
    mutable std::atomic<bool> m_RefusedVolume{false};
    KitSceneReports m_Reports{*this};
    std::unordered_map<int, KitShapeCore*> m_ShapesBySerial;
    int m_NextSerial = 1;
    /// The step walks the actors for their wheels only while one exists.
    NxU32 m_WheelShapes = 0;
    std::vector<NxJoint*> m_Joints;
    std::vector<NxCloth*> m_Cloths;
    NxUserNotify* m_Notify = nullptr;
    struct BrokenJoint
    {
        NxJoint* joint;
        NxReal force;
    };
    /// Broken in the last step, told to the notify in fetchResults.
    std::vector<BrokenJoint> m_BrokenJoints;
};

class KitSDK : public NxPhysicsSDK
{
public:
    KitSDK(NxUserAllocator& allocator, NxUserOutputStream* output, const NxPhysicsSDKDesc& desc);

    bool setParameter(NxParameter parameter, NxReal value) override;
    NxReal getParameter(NxParameter parameter) const override;
    NxScene* createScene(const NxSceneDesc& desc) override;
    void releaseScene(NxScene& scene) override;
    NxConvexMesh* createConvexMesh(const NxStream& stream) override;
    void releaseConvexMesh(NxConvexMesh& mesh) override;
    NxTriangleMesh* createTriangleMesh(const NxStream& stream) override;
    void releaseTriangleMesh(NxTriangleMesh& mesh) override;
    NxClothMesh* createClothMesh(const NxStream& stream) override;
    void releaseClothMesh(NxClothMesh& mesh) override;
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc) override;
    void releaseHeightField(NxHeightField& heightField) override;
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override;
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton) override;
    void release() override;

    NxUserAllocator& Allocator() const { return m_Allocator; }
    NxUserOutputStream* Output() const { return m_Output; }
    const std::vector<KitScene*>& Scenes() const { return m_Scenes; }

private:
    NxUserAllocator& m_Allocator;
    NxUserOutputStream* m_Output;
    NxPhysicsSDKDesc m_Desc;
    NxReal m_Parameters[NX_PARAMS_NUM_VALUES];
    std::vector<KitScene*> m_Scenes;
};

/// The actor's sweep (KitSweeps.cpp), its motion checked.
NxU32 KitSweepActor(const KitActor& actor, const NxVec3& motion, NxU32 flags, void* userData, NxU32 capacity,
                    NxSweepQueryHit* hits, NxUserEntityReport<NxSweepQueryHit>* report);

/// Cloths (KitCloth.cpp): null for an invalid description.
NxCloth* KitMakeCloth(KitScene& scene, const NxClothDesc& desc);
void KitDeleteCloth(NxCloth* cloth);
/// Before the world's step: the external acceleration, gravity where switched off.
void KitPrepareCloth(NxCloth& cloth, NxReal dt, const btVector3& gravity);
/// After it: the write-back.
void KitFinishCloth(NxCloth& cloth);
/// Whether the cloth's contacts or attachments push rigid bodies (two-way).
bool KitClothPushesBodies(const NxCloth& cloth);
/// The actor goes: the cloth's anchors to it go first.
void KitClothForgetActor(NxCloth& cloth, const KitActor& actor);
KitClothMesh* KitReadClothMesh(const NxStream& stream);

/// Drops one reference; frees the mesh with the last.
void KitReleaseMesh(KitConvexMesh* mesh);
void KitReleaseMesh(KitTriangleMesh* mesh);

// The cooked format (KitCooking.cpp).
KitConvexMesh* KitReadConvexMesh(const NxStream& stream);
KitTriangleMesh* KitReadTriangleMesh(const NxStream& stream);

/// Jacobi diagonalisation of a symmetric tensor, as Bullet's compound does it:
/// the principal axes (columns of rotation) and the moments.
void KitPrincipalAxes(const btMatrix3x3& tensor, btMatrix3x3& rotation, btVector3& moments);

/// A contact on a height field's triangle (the field is side B) made again
/// from the triangle under the body's deepest point: its face normal, that
/// point, the depth below the face's plane (KitHeightField.cpp).
void KitFieldContact(btManifoldPoint& point, const btCollisionObjectWrapper& body,
                     const btCollisionObjectWrapper& triangle);

/// The dispatcher's algorithms for a box or hull and for a sphere or
/// capsule on a field (KitFieldContacts.cpp).
btCollisionAlgorithmCreateFunc* KitMakePolyhedronOnFieldCreateFunc();
btCollisionAlgorithmCreateFunc* KitMakeRoundOnFieldCreateFunc();

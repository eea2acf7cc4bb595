#pragma once
// The scene: materials, actors, group and pair filtering, the step, and the
// queries. One thread (the engine's main thread) changes and steps a scene;
// other threads may query it between lockQueries and unlockQueries, which
// every change and the step wait for.

#include "PhysicsKit/NxActor.h"
#include "PhysicsKit/NxCloth.h"
#include "PhysicsKit/NxJoint.h"

enum NxMaterialFlag : NxU32
{
    NX_MF_ANISOTROPIC = 1,
    /// No friction at all on contacts of this material.
    NX_MF_DISABLE_FRICTION = 16,
    NX_MF_DISABLE_STRONG_FRICTION = 32,
};

/// Of two contacts' modes the higher wins.
enum NxCombineMode
{
    NX_CM_AVERAGE = 0,
    NX_CM_MIN = 1,
    NX_CM_MULTIPLY = 2,
    NX_CM_MAX = 3,
};

class NxMaterialDesc
{
public:
    void setToDefault() { *this = NxMaterialDesc(); }
    /// Finite, frictions not negative, restitution in 0..1, known combine modes.
    bool isValid() const;

    NxReal dynamicFriction = 0.0f;
    NxReal staticFriction = 0.0f;
    NxReal restitution = 0.0f;
    NxReal dynamicFrictionV = 0.0f;
    NxReal staticFrictionV = 0.0f;
    NxVec3 dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
    NxU32 flags = 0;
    NxCombineMode frictionCombineMode = NX_CM_AVERAGE;
    NxCombineMode restitutionCombineMode = NX_CM_AVERAGE;
};

/// Contacts use the dynamic friction (the kit has one coefficient); the static
/// and second-axis values are kept and read back.
class NxMaterial
{
public:
    virtual NxU16 getMaterialIndex() const = 0;
    virtual void loadFromDesc(const NxMaterialDesc& desc) = 0;
    virtual void saveToDesc(NxMaterialDesc& desc) const = 0;
    virtual void setDynamicFriction(NxReal value) = 0;
    virtual NxReal getDynamicFriction() const = 0;
    virtual void setStaticFriction(NxReal value) = 0;
    virtual NxReal getStaticFriction() const = 0;
    virtual void setRestitution(NxReal value) = 0;
    virtual NxReal getRestitution() const = 0;
    virtual void setDynamicFrictionV(NxReal value) = 0;
    virtual NxReal getDynamicFrictionV() const = 0;
    virtual void setStaticFrictionV(NxReal value) = 0;
    virtual NxReal getStaticFrictionV() const = 0;
    virtual void setDirOfAnisotropy(const NxVec3& direction) = 0;
    virtual NxVec3 getDirOfAnisotropy() const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    virtual void setFrictionCombineMode(NxCombineMode mode) = 0;
    virtual NxCombineMode getFrictionCombineMode() const = 0;
    virtual void setRestitutionCombineMode(NxCombineMode mode) = 0;
    virtual NxCombineMode getRestitutionCombineMode() const = 0;

protected:
    virtual ~NxMaterial() = default;
};

enum NxTimeStepMethod
{
    NX_TIMESTEP_FIXED = 0,
    NX_TIMESTEP_VARIABLE = 1,
};

class NxSceneDesc
{
public:
    void setToDefault() { *this = NxSceneDesc(); }
    bool isValid() const;

    NxVec3 gravity;
    NxReal maxTimestep = 1.0f / 60.0f;
    NxU32 maxIter = 8;
    NxTimeStepMethod timeStepMethod = NX_TIMESTEP_FIXED;
    NxU32 flags = 0;
    void* userData = nullptr;
};

enum NxShapesType
{
    NX_STATIC_SHAPES = 1,
    NX_DYNAMIC_SHAPES = 2,
    NX_ALL_SHAPES = 3,
};

/// Contact report bits of actor group pairs.
enum NxContactPairFlag : NxU32
{
    NX_IGNORE_PAIR = 1,
    NX_NOTIFY_ON_START_TOUCH = 2,
    NX_NOTIFY_ON_END_TOUCH = 4,
    NX_NOTIFY_ON_TOUCH = 8,
};

enum NxSimulationStatus
{
    NX_RIGID_BODY_FINISHED = 1,
    NX_ALL_FINISHED = 0xFFFFFFFF,
};

/// A pair's contacts of one step, read through NxContactStreamIterator.
using NxConstContactStream = const void*;

/// Shape flags of a contact stream's shape pair.
enum NxContactStreamShapeFlag : NxU16
{
    NX_CSF_DELETED_SHAPE_0 = 1,
    NX_CSF_DELETED_SHAPE_1 = 2,
};

/// One actor pair's report of a step. Forces are on actor 0, from actor 1;
/// normals point from actor 1 toward actor 0.
class NxContactPair
{
public:
    NxActor* actors[2] = {nullptr, nullptr};
    NxConstContactStream stream = nullptr;
    NxVec3 sumNormalForce;
    NxVec3 sumFrictionForce;
    bool isDeletedActor[2] = {false, false};
    /// The layer's addition: actor 0's linear velocity minus actor 1's as the
    /// step's solver began, before the contacts acted (the step's gravity joins
    /// inside the solver; a static actor's is 0): the speed the pair met with.
    NxVec3 relativeVelocity;
};

/// Walks a contact stream: shape pairs, each with its patches (one normal
/// each), each with its points. Every patch of this kit holds one point.
class NxContactStreamIterator
{
public:
    explicit NxContactStreamIterator(NxConstContactStream stream) : m_Stream(stream) {}
    NxU32 getNumPairs() const;
    bool goNextPair();
    NxShape* getShape(NxU32 index) const;
    NxU16 getShapeFlags() const;
    NxU32 getNumPatches() const;
    bool goNextPatch();
    const NxVec3& getPatchNormal() const;
    NxU32 getNumPoints() const;
    bool goNextPoint();
    const NxVec3& getPoint() const;
    NxReal getSeparation() const;

private:
    NxConstContactStream m_Stream;
    int m_Pair = -1;
    int m_Patch = -1;
    int m_Point = -1;
};

/// Told each reported actor pair in fetchResults, events a mask of
/// NX_NOTIFY_ON_START_TOUCH, NX_NOTIFY_ON_END_TOUCH and NX_NOTIFY_ON_TOUCH.
class NxUserContactReport
{
public:
    virtual ~NxUserContactReport() = default;
    virtual void onContactNotify(NxContactPair& pair, NxU32 events) = 0;
};

/// Told each trigger event in fetchResults: status NX_TRIGGER_ON_ENTER,
/// NX_TRIGGER_ON_LEAVE or NX_TRIGGER_ON_STAY.
class NxUserTriggerReport
{
public:
    virtual ~NxUserTriggerReport() = default;
    virtual void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxShapeFlag status) = 0;
};

/// Told every hit of raycastAllShapes; false stops the query.
class NxUserRaycastReport
{
public:
    virtual ~NxUserRaycastReport() = default;
    virtual bool onHit(const NxRaycastHit& hit) = 0;
};

class NxScene
{
public:
    virtual void setGravity(const NxVec3& gravity) = 0;
    virtual void getGravity(NxVec3& gravity) const = 0;
    /// Kept; the step is always one step of the time simulate is given.
    virtual void setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) = 0;

    // Filtering: groups are the shapes' (0..31), actor groups the actors' (0..255).
    virtual void setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool collide) = 0;
    virtual bool getGroupCollisionFlag(NxU16 group1, NxU16 group2) const = 0;
    /// NX_IGNORE_PAIR or 0.
    virtual void setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags) = 0;
    virtual NxU32 getShapePairFlags(NxShape& shape1, NxShape& shape2) const = 0;
    virtual void setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags) = 0;
    virtual NxU32 getActorGroupPairFlags(NxU16 group1, NxU16 group2) const = 0;

    // Reports: told in fetchResults what the step found; null tells nothing.
    virtual void setUserContactReport(NxUserContactReport* report) = 0;
    virtual NxUserContactReport* getUserContactReport() const = 0;
    virtual void setUserTriggerReport(NxUserTriggerReport* report) = 0;
    virtual NxUserTriggerReport* getUserTriggerReport() const = 0;

    // Materials: index 0 exists from the start and is never released.
    virtual NxMaterial* createMaterial(const NxMaterialDesc& desc) = 0;
    virtual void releaseMaterial(NxMaterial& material) = 0;
    /// Null for an index that holds no material.
    virtual NxMaterial* getMaterialFromIndex(NxU16 index) = 0;

    // Actors.
    /// Null (reported) for an invalid description.
    virtual NxActor* createActor(const NxActorDesc& desc) = 0;
    virtual void releaseActor(NxActor& actor) = 0;
    virtual NxU32 getNbActors() const = 0;
    virtual NxActor** getActors() = 0;
    virtual NxU32 getNbStaticShapes() const = 0;
    virtual NxU32 getNbDynamicShapes() const = 0;
    virtual NxU32 getNbJoints() const = 0;

    // Joints: null (reported) for an invalid description. Releasing an actor
    // leaves its joints unbound; releasing the scene releases them.
    virtual NxJoint* createJoint(const NxJointDesc& desc) = 0;
    virtual void releaseJoint(NxJoint& joint) = 0;
    /// Cloths: null (reported) for an invalid description; stepped with the scene.
    virtual NxCloth* createCloth(const NxClothDesc& desc) = 0;
    virtual void releaseCloth(NxCloth& cloth) = 0;
    virtual NxU32 getNbCloths() const = 0;
    /// Told of broken joints in fetchResults; null tells nothing.
    virtual void setUserNotify(NxUserNotify* notify) = 0;
    virtual NxUserNotify* getUserNotify() const = 0;

    // The step: simulate runs it whole; fetchResults then tells the reports.
    virtual void simulate(NxReal elapsedTime) = 0;
    virtual void flushStream() = 0;
    virtual void flushCaches() = 0;
    virtual bool fetchResults(NxSimulationStatus status, bool block = false, NxU32* errorState = nullptr) = 0;

    // Queries; groups is a mask of shape groups.
    virtual bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups = 0xFFFFFFFF,
                                 NxReal maxDistance = NX_MAX_REAL) const = 0;
    /// The shape hit first, or null.
    virtual NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                         NxU32 groups = 0xFFFFFFFF, NxReal maxDistance = NX_MAX_REAL,
                                         NxU32 hintFlags = 0xFFFFFFFF) const = 0;
    /// One hit per shape hit (its nearest), in the kit's order; the number reported.
    virtual NxU32 raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapeType,
                                   NxU32 groups = 0xFFFFFFFF, NxReal maxDistance = NX_MAX_REAL,
                                   NxU32 hintFlags = 0xFFFFFFFF) const = 0;
    /// Writes at most capacity shapes whose world bounds touch the box and
    /// returns how many there are in all (call again with more room).
    virtual NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 capacity,
                                    NxShape** shapes, NxU32 groups = 0xFFFFFFFF) const = 0;

    /// Sweeps the capsule (a sphere when its ends meet) along motion; writes
    /// at most capacity hits, the closest first only without NX_SF_ALL_HITS,
    /// and tells them to the report when there is one. Shapes left out of ray
    /// casts are left out here too. Returns the hits written.
    virtual NxU32 linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags,
                                     void* userData, NxU32 capacity, NxSweepQueryHit* hits,
                                     NxUserEntityReport<NxSweepQueryHit>* report,
                                     NxU32 groups = 0xFFFFFFFF) const = 0;
    /// Writes at most capacity shapes (triggers too) that overlap the sphere,
    /// tells them to the report, and returns how many there are in all.
    virtual NxU32 overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 capacity,
                                      NxShape** shapes, NxUserEntityReport<NxShape*>* report,
                                      NxU32 groups = 0xFFFFFFFF) const = 0;
    virtual bool checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType = NX_ALL_SHAPES,
                                    NxU32 groups = 0xFFFFFFFF) const = 0;
    virtual bool checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType = NX_ALL_SHAPES,
                                     NxU32 groups = 0xFFFFFFFF) const = 0;

    /// Shared access for queries from other threads; changes and the step wait.
    virtual void lockQueries() const = 0;
    virtual void unlockQueries() const = 0;

    void* userData = nullptr;

protected:
    virtual ~NxScene() = default;
};

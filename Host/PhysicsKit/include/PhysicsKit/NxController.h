#pragma once
// Character controllers: upright capsules moved by sweep and slide, not by
// forces. A manager owns them; each has a kinematic actor in its scene so
// that queries and other bodies see it.

#include "PhysicsKit/NxScene.h"

/// A position in double precision, as controllers keep theirs.
struct NxExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
    NxExtendedVec3() = default;
    NxExtendedVec3(double px, double py, double pz) : x(px), y(py), z(pz) {}
};

/// 128 bits of group filtering; the kit's controllers filter by groups only and ignore it.
struct NxGroupsMask
{
    NxU32 bits0 = 0, bits1 = 0, bits2 = 0, bits3 = 0;
};

enum NxControllerType
{
    NX_CONTROLLER_BOX = 0,
    NX_CONTROLLER_CAPSULE = 1,
};

/// What a move touched.
enum NxControllerFlag : NxU32
{
    NXCF_COLLISION_SIDES = 1,
    NXCF_COLLISION_UP = 2,
    NXCF_COLLISION_DOWN = 4,
};

enum NxControllerAction
{
    NX_ACTION_NONE = 0,
    NX_ACTION_PUSH = 1,
};

enum NxHeightFieldAxis
{
    NX_X = 0,
    NX_Y = 1,
    NX_Z = 2,
};

enum NxCapsuleClimbingMode
{
    CLIMB_EASY = 0,
    CLIMB_CONSTRAINED = 1,
};

class NxController;

/// A shape a move touched: its first touch in the move.
struct NxControllerShapeHit
{
    NxController* controller = nullptr;
    NxShape* shape = nullptr;
    NxExtendedVec3 worldPos;
    NxVec3 worldNormal;
    NxU32 id = 0;
    /// The motion of the pass that touched it: unit direction and length.
    NxVec3 dir;
    NxReal length = 0.0f;
};

struct NxControllersHit
{
    NxController* controller = nullptr;
    NxController* other = nullptr;
};

class NxUserControllerHitReport
{
public:
    virtual ~NxUserControllerHitReport() = default;
    virtual NxControllerAction onShapeHit(const NxControllerShapeHit& hit) = 0;
    virtual NxControllerAction onControllerHit(const NxControllersHit& hit) = 0;
};

class NxControllerDesc
{
public:
    virtual ~NxControllerDesc() = default;
    NxControllerType getType() const { return m_Type; }
    /// Slope limit, step offset and skin width not negative, all finite.
    virtual bool isValid() const;

    NxExtendedVec3 position;
    NxHeightFieldAxis upDirection = NX_Y;
    /// The cosine of the steepest walkable slope.
    NxReal slopeLimit = 0.707f;
    NxReal skinWidth = 0.1f;
    NxReal stepOffset = 0.5f;
    NxUserControllerHitReport* callback = nullptr;
    NxU32 interactionFlag = 0;
    void* userData = nullptr;

protected:
    explicit NxControllerDesc(NxControllerType type) : m_Type(type) {}

private:
    NxControllerType m_Type;
};

class NxCapsuleControllerDesc : public NxControllerDesc
{
public:
    NxCapsuleControllerDesc() : NxControllerDesc(NX_CONTROLLER_CAPSULE) {}
    void setToDefault() { *this = NxCapsuleControllerDesc(); }
    /// The common rules, and a positive radius and height.
    bool isValid() const override;

    NxReal radius = 0.0f;
    /// The distance between the two sphere centres.
    NxReal height = 0.0f;
    NxCapsuleClimbingMode climbingMode = CLIMB_CONSTRAINED;
};

/// Moves sweep up by the step offset, sideways, then down by the step offset
/// and the fall, sliding at most ten times in each pass and keeping the skin
/// width from every surface.
class NxController
{
public:
    /// activeGroups: the shape groups it collides with. Moves shorter than
    /// minDist do nothing. collisionFlags gets NxControllerFlag bits.
    virtual void move(const NxVec3& displacement, NxU32 activeGroups, NxReal minDist, NxU32& collisionFlags,
                      NxReal sharpness = 1.0f, const NxGroupsMask* groupsMask = nullptr) = 0;
    virtual bool setPosition(const NxExtendedVec3& position) = 0;
    virtual const NxExtendedVec3& getPosition() const = 0;
    /// The position after the last move's smoothing (sharpness 1 smooths nothing).
    virtual const NxExtendedVec3& getFilteredPosition() const = 0;
    virtual NxActor* getActor() const = 0;
    virtual void setStepOffset(NxReal offset) = 0;
    /// Off: it moves through everything and nothing meets it.
    virtual void setCollision(bool enabled) = 0;
    /// Cached contacts are dropped; the next move looks at the scene afresh.
    virtual void reportSceneChanged() = 0;
    virtual NxControllerType getType() const = 0;
    virtual void* getUserData() const = 0;

protected:
    virtual ~NxController() = default;
};

class NxCapsuleController : public NxController
{
public:
    virtual bool setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    virtual bool setHeight(NxReal height) = 0;
    virtual NxReal getHeight() const = 0;
};

class NxControllerManager
{
public:
    /// Null (reported) for an invalid description.
    virtual NxController* createController(NxScene* scene, const NxControllerDesc& desc) = 0;
    virtual void releaseController(NxController& controller) = 0;
    virtual void purgeControllers() = 0;
    virtual NxU32 getNbControllers() const = 0;

protected:
    virtual ~NxControllerManager() = default;
};

/// The manager's own memory comes from allocator, which must outlive it.
NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator);
/// Releases its controllers, then the manager through its allocator.
void NxReleaseControllerManager(NxControllerManager* manager);

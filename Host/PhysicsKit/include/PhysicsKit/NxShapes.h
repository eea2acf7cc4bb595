#pragma once
// Shapes: their descriptions (each with setToDefault and isValid) and the
// live shapes an actor owns. A shape's pose is relative to its actor.

#include "PhysicsKit/NxFoundation.h"

class NxActor;
class NxConvexMesh;
class NxTriangleMesh;
class NxCCDSkeleton;

enum NxShapeType
{
    NX_SHAPE_PLANE = 0,
    NX_SHAPE_SPHERE = 1,
    NX_SHAPE_BOX = 2,
    NX_SHAPE_CAPSULE = 3,
    NX_SHAPE_WHEEL = 4,
    NX_SHAPE_CONVEX = 5,
    NX_SHAPE_MESH = 6,
    NX_SHAPE_HEIGHTFIELD = 7,
    NX_SHAPE_RAW_MESH = 8,
    NX_SHAPE_COMPOUND = 9,
};

enum NxShapeFlag : NxU32
{
    NX_TRIGGER_ON_ENTER = 1,
    NX_TRIGGER_ON_LEAVE = 2,
    NX_TRIGGER_ON_STAY = 4,
    /// Any of the three makes the shape a trigger: it reports, never collides.
    NX_TRIGGER_ENABLE = 7,
    NX_SF_VISUALIZATION = 8,
    NX_SF_DISABLE_COLLISION = 16,
    /// Left out of the scene's ray casts (its own raycast still answers).
    NX_SF_DISABLE_RAYCASTING = 0x40,
    /// Continuous collision also against other dynamic shapes.
    NX_SF_DYNAMIC_DYNAMIC_CCD = 0x2000,
    /// What a description starts with: visualisation and two bits the kit keeps as given.
    NX_SF_DEFAULT = 0x120008,
};

/// Mesh flags of convex and triangle-mesh shapes.
enum NxMeshShapeFlag : NxU32
{
    NX_MESH_SMOOTH_SPHERE_COLLISIONS = 1,
};

/// Capsule flags.
enum NxCapsuleShapeFlag : NxU32
{
    NX_SWEPT_SHAPE = 1,
};

/// What a hit reports (the kit fills every field whatever the hints).
enum NxRaycastBit : NxU32
{
    NX_RAYCAST_SHAPE = 1,
    NX_RAYCAST_IMPACT = 2,
    NX_RAYCAST_NORMAL = 4,
    NX_RAYCAST_FACE_INDEX = 8,
    NX_RAYCAST_DISTANCE = 16,
    NX_RAYCAST_UV = 32,
    NX_RAYCAST_FACE_NORMAL = 64,
    NX_RAYCAST_MATERIAL = 128,
};

struct NxRaycastHit
{
    class NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    /// The triangle of a mesh (in cooking order), the face of a hull; 0 for primitives.
    NxU32 faceID = 0;
    NxU32 internalFaceID = 0;
    NxReal distance = 0.0f;
    /// Barycentric: the impact is (1 - u - v) p0 + u p1 + v p2 of the face.
    NxReal u = 0.0f;
    NxReal v = 0.0f;
    NxU16 materialIndex = 0;
    NxU32 flags = 0;
};

class NxShapeDesc
{
public:
    virtual ~NxShapeDesc() = default;
    NxShapeType getType() const { return type; }
    /// The kit's defaults: identity pose, flags NX_SF_DEFAULT, group 0, material 0,
    /// no skeleton, density 1, mass -1 (from density), skin width -1 (the scene's).
    virtual void setToDefault();
    /// Finite pose, group below 32, a known type, material index not 0xFFFF,
    /// skin width -1 or not negative; the kinds add their own.
    virtual bool isValid() const;

    NxMat34 localPose;
    NxU32 shapeFlags = NX_SF_DEFAULT;
    NxU16 group = 0;
    NxU16 materialIndex = 0;
    NxCCDSkeleton* ccdSkeleton = nullptr;
    NxReal density = 1.0f;
    NxReal mass = -1.0f;
    NxReal skinWidth = -1.0f;
    void* userData = nullptr;
    const char* name = nullptr;

protected:
    explicit NxShapeDesc(NxShapeType shapeType) : type(shapeType) {}
    NxShapeType type;
};

class NxBoxShapeDesc : public NxShapeDesc
{
public:
    NxBoxShapeDesc() : NxShapeDesc(NX_SHAPE_BOX) {}
    void setToDefault() override;
    /// Half extents finite and not negative (a zero-thickness box is valid).
    bool isValid() const override;
    NxVec3 dimensions = NxVec3(1.0f, 1.0f, 1.0f);
};

class NxSphereShapeDesc : public NxShapeDesc
{
public:
    NxSphereShapeDesc() : NxShapeDesc(NX_SHAPE_SPHERE) {}
    void setToDefault() override;
    bool isValid() const override;
    NxReal radius = 1.0f;
};

/// Along the shape's y axis; height is the distance between the hemispheres' centres.
class NxCapsuleShapeDesc : public NxShapeDesc
{
public:
    NxCapsuleShapeDesc() : NxShapeDesc(NX_SHAPE_CAPSULE) {}
    void setToDefault() override;
    bool isValid() const override;
    NxReal radius = 1.0f;
    NxReal height = 1.0f;
    NxU32 flags = 0;
};

class NxConvexShapeDesc : public NxShapeDesc
{
public:
    NxConvexShapeDesc() : NxShapeDesc(NX_SHAPE_CONVEX) {}
    void setToDefault() override;
    bool isValid() const override;
    NxConvexMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
};

class NxTriangleMeshShapeDesc : public NxShapeDesc
{
public:
    NxTriangleMeshShapeDesc() : NxShapeDesc(NX_SHAPE_MESH) {}
    void setToDefault() override;
    bool isValid() const override;
    NxTriangleMesh* meshData = nullptr;
    NxU32 meshFlags = 0;
};

class NxBoxShape;
class NxSphereShape;
class NxCapsuleShape;
class NxConvexShape;
class NxTriangleMeshShape;
class NxHeightFieldShape;
class NxWheelShape;

/// A live shape. Its userData is the engine's (the collider).
class NxShape
{
public:
    virtual NxActor& getActor() const = 0;
    virtual NxShapeType getType() const = 0;
    virtual void setGroup(NxU16 group) = 0;
    virtual NxU16 getGroup() const = 0;
    virtual void setFlag(NxShapeFlag flag, bool value) = 0;
    virtual bool getFlag(NxShapeFlag flag) const = 0;
    virtual NxU32 getFlags() const = 0;
    virtual void setMaterial(NxU16 materialIndex) = 0;
    virtual NxU16 getMaterial() const = 0;
    /// Relative to the actor; a non-finite pose is refused.
    virtual void setLocalPose(const NxMat34& pose) = 0;
    virtual NxMat34 getLocalPose() const = 0;
    virtual void setGlobalPose(const NxMat34& pose) = 0;
    virtual NxMat34 getGlobalPose() const = 0;
    virtual void getWorldBounds(NxBounds3& bounds) const = 0;
    /// The shape's own exact ray test (back faces of meshes are not hit).
    virtual bool raycast(const NxRay& worldRay, NxReal maxDistance, NxU32 hintFlags, NxRaycastHit& hit,
                         bool firstHit) const = 0;
    /// Whether the shape and the sphere overlap (touching counts).
    virtual bool checkOverlapSphere(const NxSphere& worldSphere) const = 0;
    virtual void setCCDSkeleton(NxCCDSkeleton* skeleton) = 0;
    virtual NxCCDSkeleton* getCCDSkeleton() const = 0;
    virtual NxReal getSkinWidth() const = 0;

    virtual NxBoxShape* isBox() { return nullptr; }
    virtual NxSphereShape* isSphere() { return nullptr; }
    virtual NxCapsuleShape* isCapsule() { return nullptr; }
    virtual NxConvexShape* isConvexMesh() { return nullptr; }
    virtual NxTriangleMeshShape* isTriangleMesh() { return nullptr; }
    virtual NxHeightFieldShape* isHeightField() { return nullptr; }
    virtual NxWheelShape* isWheel() { return nullptr; }

    void* userData = nullptr;

protected:
    virtual ~NxShape() = default;
};

class NxBoxShape : public NxShape
{
public:
    /// Half extents; negative or non-finite values are refused.
    virtual void setDimensions(const NxVec3& dimensions) = 0;
    virtual NxVec3 getDimensions() const = 0;
    NxBoxShape* isBox() override { return this; }
};

class NxSphereShape : public NxShape
{
public:
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    NxSphereShape* isSphere() override { return this; }
};

class NxCapsuleShape : public NxShape
{
public:
    virtual void setRadius(NxReal radius) = 0;
    virtual NxReal getRadius() const = 0;
    virtual void setHeight(NxReal height) = 0;
    virtual NxReal getHeight() const = 0;
    NxCapsuleShape* isCapsule() override { return this; }
};

class NxConvexShape : public NxShape
{
public:
    virtual NxConvexMesh& getConvexMesh() const = 0;
    virtual void saveToDesc(NxConvexShapeDesc& desc) const = 0;
    NxConvexShape* isConvexMesh() override { return this; }
};

class NxTriangleMeshShape : public NxShape
{
public:
    virtual NxTriangleMesh& getTriangleMesh() const = 0;
    virtual void saveToDesc(NxTriangleMeshShapeDesc& desc) const = 0;
    NxTriangleMeshShape* isTriangleMesh() override { return this; }
};

/// Told the shapes an overlap query found, a batch at a time; false stops it.
template <class T>
class NxUserEntityReport
{
public:
    virtual ~NxUserEntityReport() = default;
    virtual bool onEvent(NxU32 count, T* entities) = 0;
};

/// What a sweep looks for.
enum NxSweepFlags : NxU32
{
    NX_SF_STATICS = 1,
    NX_SF_DYNAMICS = 2,
    NX_SF_ASYNC = 4,
    /// Every shape the sweep meets (its first touch each), else the closest only.
    NX_SF_ALL_HITS = 8,
};

struct NxSweepQueryHit
{
    /// The fraction of the motion at first touch (0 for a shape overlapped at the start).
    NxReal t = 0.0f;
    NxShape* hitShape = nullptr;
    NxShape* sweepShape = nullptr;
    void* userData = nullptr;
    NxU32 internalFaceID = 0;
    NxU32 faceID = 0;
    /// The touching point on the hit shape and its normal, toward the swept shape.
    NxVec3 point;
    NxVec3 normal;
};

#pragma once
// Cloth: a triangle mesh simulated as a sheet of particles in a scene, with
// stretching, bending, damping, friction, thickness, pressure, attachments to
// shapes and to points, and write-back of its positions and normals into
// the caller's buffers after each step.

#include "PhysicsKit/NxActor.h"
#include "PhysicsKit/NxMeshes.h"

class NxShape;
class NxScene;

enum NxClothFlag : NxU32
{
    NX_CLF_PRESSURE = 1,
    /// The cloth does not move.
    NX_CLF_STATIC = 2,
    NX_CLF_DISABLE_COLLISION = 4,
    NX_CLF_SELFCOLLISION = 8,
    NX_CLF_GRAVITY = 0x20,
    NX_CLF_BENDING = 0x40,
    NX_CLF_DAMPING = 0x100,
    /// Collisions push the rigid bodies too (off: the bodies do not feel the cloth).
    NX_CLF_COLLISION_TWOWAY = 0x200,
    NX_CLF_TEARABLE = 0x1000,
};

enum NxClothAttachmentFlag : NxU32
{
    NX_CLOTH_ATTACHMENT_TWOWAY = 1,
    NX_CLOTH_ATTACHMENT_TEARABLE = 2,
};

enum NxClothMeshFlag : NxU32
{
    NX_CLOTH_MESH_TEARABLE = 0x100,
};

/// The mesh to cook: 16-bit (flag 2) or 32-bit triangles; flag 0x100 tearable.
class NxClothMeshDesc : public NxSimpleTriangleMesh
{
public:
    void setToDefault() override { *this = NxClothMeshDesc(); }
};

class NxClothMesh
{
public:
    virtual NxU32 getNbVertices() const = 0;
    virtual NxU32 getNbTriangles() const = 0;
    virtual NxU32 getReferenceCount() const = 0;

protected:
    virtual ~NxClothMesh() = default;
};

bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream);

/// Where the kit writes the cloth after each step: positions and normals,
/// 16-bit indices, the parents of vertices made by tearing, and the counts.
struct NxMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    NxU32 verticesPosByteStride = 0;
    NxU32 verticesNormalByteStride = 0;
    NxU32 maxVertices = 0;
    NxU32* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    NxU32 indicesByteStride = 0;
    NxU32 maxIndices = 0;
    NxU32* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    NxU32 parentIndicesByteStride = 0;
    NxU32 maxParentIndices = 0;
    NxU32* numParentIndicesPtr = nullptr;
    /// 1: 16-bit indices.
    NxU32 flags = 0;
};

/// How far a vertex may leave its constraint position (a skinned cloth's
/// skinned place): within maxDistance of the position moved along its
/// constraint normal by maxDistanceBias x maxDistance, and outside a sphere
/// of collisionSphereRadius whose centre lies collisionSphereDistance plus
/// the radius behind the position, against the normal. A negative
/// maxDistance leaves the vertex free.
struct NxClothConstrainCoefficients
{
    NxReal maxDistance;
    NxReal maxDistanceBias;
    NxReal collisionSphereRadius;
    NxReal collisionSphereDistance;
};

class NxClothDesc
{
public:
    NxClothDesc() { setToDefault(); }
    void setToDefault();
    /// A mesh, a finite pose; thickness, density above 0; stiffnesses in (0, 1]
    /// (bending and stretching), damping, friction and attachment response in
    /// [0, 1]; pressure, collision response, tear factors not negative (a tear
    /// factor, when tearable, above 1); all finite.
    bool isValid() const;

    NxClothMesh* clothMesh;
    NxMat34 globalPose;
    NxReal thickness;
    NxReal selfCollisionThickness;
    NxReal density;
    NxReal bendingStiffness;
    NxReal stretchingStiffness;
    NxReal dampingCoefficient;
    NxReal friction;
    NxReal pressure;
    NxReal tearFactor;
    NxReal collisionResponseCoefficient;
    NxReal attachmentResponseCoefficient;
    NxReal attachmentTearFactor;
    NxU32 solverIterations;
    NxVec3 externalAcceleration;
    NxReal wakeUpCounter;
    NxU32 flags;
    NxU16 collisionGroup;
    NxMeshData meshData;
    void* userData;
};

class NxCloth
{
public:
    virtual NxScene& getScene() const = 0;
    virtual NxClothMesh* getClothMesh() const = 0;
    virtual NxU32 getNumberOfParticles() const = 0;
    /// Positions in world space, count entries.
    virtual void getPositions(NxVec3* positions) const = 0;
    virtual void setFlags(NxU32 flags) = 0;
    virtual NxU32 getFlags() const = 0;
    // Each setter refuses (with a report) a value the description's check would.
    virtual void setThickness(NxReal thickness) = 0;
    virtual NxReal getThickness() const = 0;
    virtual void setSelfCollisionThickness(NxReal thickness) = 0;
    virtual NxReal getDensity() const = 0;
    virtual void setBendingStiffness(NxReal stiffness) = 0;
    virtual NxReal getBendingStiffness() const = 0;
    virtual void setStretchingStiffness(NxReal stiffness) = 0;
    virtual NxReal getStretchingStiffness() const = 0;
    virtual void setDampingCoefficient(NxReal damping) = 0;
    virtual NxReal getDampingCoefficient() const = 0;
    virtual void setFriction(NxReal friction) = 0;
    virtual NxReal getFriction() const = 0;
    virtual void setPressure(NxReal pressure) = 0;
    virtual NxReal getPressure() const = 0;
    virtual void setTearFactor(NxReal factor) = 0;
    virtual void setCollisionResponseCoefficient(NxReal coefficient) = 0;
    virtual void setAttachmentResponseCoefficient(NxReal coefficient) = 0;
    virtual void setAttachmentTearFactor(NxReal factor) = 0;
    virtual void setExternalAcceleration(const NxVec3& acceleration) = 0;
    virtual NxVec3 getExternalAcceleration() const = 0;
    /// Every vertex within the shape (its thickness included) is held to it:
    /// two-way pulls the shape's body back.
    virtual void attachToShape(const NxShape* shape, NxU32 attachmentFlags) = 0;
    virtual void detachFromShape(const NxShape* shape) = 0;
    /// One vertex held at a world point.
    virtual void attachVertexToGlobalPosition(NxU32 vertex, const NxVec3& position) = 0;
    virtual void freeVertex(NxU32 vertex) = 0;
    /// A force spread over the vertices within the radius, falling off with distance.
    virtual void addDirectedForceAtPos(const NxVec3& position, const NxVec3& force, NxReal radius,
                                       NxForceMode mode) = 0;
    /// Places every particle (count entries at the stride), at rest.
    virtual void setPositions(const void* positions, NxU32 byteStride = sizeof(NxVec3)) = 0;
    /// The constraint positions and normals (count entries each) and the
    /// coefficients that hold the particles near them after every step.
    virtual void setConstrainPositions(const void* positions, NxU32 byteStride = sizeof(NxVec3)) = 0;
    virtual void setConstrainNormals(const void* normals, NxU32 byteStride = sizeof(NxVec3)) = 0;
    virtual void setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients,
                                          NxU32 byteStride = sizeof(NxClothConstrainCoefficients)) = 0;
    virtual void wakeUp(NxReal wakeCounter) = 0;
    virtual void putToSleep() = 0;
    virtual bool isSleeping() const = 0;

    void* userData = nullptr;

protected:
    virtual ~NxCloth() = default;
};

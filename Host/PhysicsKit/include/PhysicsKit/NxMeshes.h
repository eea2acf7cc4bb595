#pragma once
// Meshes: the descriptions cooking takes, the cooked meshes the SDK makes
// from a cooked stream, and the continuous-collision skeletons. Meshes are
// shared: each shape on one holds a reference, and a released mesh goes
// away with its last shape.

#include "PhysicsKit/NxFoundation.h"

enum NxMeshFlag : NxU32
{
    /// The triangles are wound the other way (a mirrored mesh): front faces flip.
    NX_MF_FLIPNORMALS = 1,
    NX_MF_16_BIT_INDICES = 2,
};

enum NxConvexFlag : NxU32
{
    NX_CF_FLIPNORMALS = 1,
    NX_CF_16_BIT_INDICES = 2,
    /// The hull of the points is computed; the triangles are not needed.
    NX_CF_COMPUTE_CONVEX = 4,
};

/// No height-field axis.
constexpr NxU32 NX_NOT_HEIGHTFIELD = 255;

class NxSimpleTriangleMesh
{
public:
    virtual ~NxSimpleTriangleMesh() = default;
    virtual void setToDefault() { *this = NxSimpleTriangleMesh(); }
    /// Points and triangles present with their strides, finite points, indices
    /// inside the vertices; at most 65535 vertices with 16-bit indices.
    virtual bool isValid() const;

    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
};

class NxTriangleMeshDesc : public NxSimpleTriangleMesh
{
public:
    void setToDefault() override { *this = NxTriangleMeshDesc(); }
    bool isValid() const override;

    NxU32 materialIndexStride = 0;
    const void* materialIndices = nullptr;
    NxU32 heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
    NxReal heightFieldVerticalExtent = 0.0f;
    NxReal convexEdgeThreshold = 0.001f;
};

class NxConvexMeshDesc
{
public:
    void setToDefault() { *this = NxConvexMeshDesc(); }
    /// At least 4 finite points (with NX_CF_COMPUTE_CONVEX the triangles are not read).
    bool isValid() const;

    NxU32 numVertices = 0;
    NxU32 numTriangles = 0;
    NxU32 pointStrideBytes = 0;
    NxU32 triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    NxU32 flags = 0;
};

class NxConvexMesh
{
public:
    virtual NxU32 getNbVertices() const = 0;
    virtual const NxVec3* getVertices() const = 0;
    virtual NxU32 getNbFaces() const = 0;
    /// Shapes plus the owner's own reference.
    virtual NxU32 getReferenceCount() const = 0;

protected:
    virtual ~NxConvexMesh() = default;
};

class NxTriangleMesh
{
public:
    virtual NxU32 getNbVertices() const = 0;
    virtual const NxVec3* getVertices() const = 0;
    virtual NxU32 getNbTriangles() const = 0;
    /// Three 16-bit indices a triangle, in cooking order.
    virtual const NxU16* getTriangles() const = 0;
    virtual bool isFlipped() const = 0;
    virtual NxU32 getReferenceCount() const = 0;

protected:
    virtual ~NxTriangleMesh() = default;
};

/// A coarse closed mesh in a shape's frame: continuous collision sweeps a
/// sphere inscribed in it.
class NxCCDSkeleton
{
public:
    virtual NxU32 getNbVertices() const = 0;
    /// The radius of the sphere continuous collision sweeps.
    virtual NxReal getSweptSphereRadius() const = 0;

protected:
    virtual ~NxCCDSkeleton() = default;
};

/// Cooking writes the kit's cooked format (versioned, sized, checksummed) into
/// the stream. Both need NxInitCooking first; false for an invalid description.
bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream);
void NxCloseCooking();
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);

// The kit's math types and the validity rules of its descriptions.

#include "KitInternal.h"

#include <algorithm>

// Takes a unit quaternion and does not normalise it: the terms built from squares hold only at
// length 1. A quarter turn about z, z = w = 0.7071, gives m[0][0] = 0, m[0][1] = -1 and m[1][0] =
// 1, so the matrix turns column vectors.
NxMat33 NxMat33::fromQuat(const NxQuat& q)
{
    const NxReal x = q.x, y = q.y, z = q.z, w = q.w;
    NxMat33 r;
    r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    r.m[0][1] = 2.0f * (x * y - w * z);
    r.m[0][2] = 2.0f * (x * z + w * y);
    r.m[1][0] = 2.0f * (x * y + w * z);
    r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    r.m[1][2] = 2.0f * (y * z - w * x);
    r.m[2][0] = 2.0f * (x * z - w * y);
    r.m[2][1] = 2.0f * (y * z + w * x);
    r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    return r;
}

// Expects a pure rotation. Each branch first finds a component that is well away from zero, with s
// four times that component, and divides by s to get the rest; always starting from w would divide
// by nearly zero near a half turn.
NxQuat NxMat33::toQuat() const
{
    NxQuat q;
    const NxReal trace = m[0][0] + m[1][1] + m[2][2];
    // The trace is 4w² - 1, so a positive one means |w| is above one half. The identity has trace
    // 3, s = 4 and w = 1.
    if (trace > 0.0f)
    {
        const NxReal s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m[2][1] - m[1][2]) / s;
        q.y = (m[0][2] - m[2][0]) / s;
        q.z = (m[1][0] - m[0][1]) / s;
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        // A half turn about x has the diagonal (1, -1, -1): its trace of -1 leads here, s is 4,
        // and x = 1 with w = 0.
        const NxReal s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q.w = (m[2][1] - m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (m[0][1] + m[1][0]) / s;
        q.z = (m[0][2] + m[2][0]) / s;
    }
    else if (m[1][1] > m[2][2])
    {
        const NxReal s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q.w = (m[0][2] - m[2][0]) / s;
        q.x = (m[0][1] + m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (m[1][2] + m[2][1]) / s;
    }
    else
    {
        const NxReal s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q.w = (m[1][0] - m[0][1]) / s;
        q.x = (m[0][2] + m[2][0]) / s;
        q.y = (m[1][2] + m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

// The product applies b first and this matrix second. It is built apart from both operands, so m =
// m * m reads no half-written rows.
NxMat33 NxMat33::operator*(const NxMat33& b) const
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return r;
}

// For a pure rotation this is also the inverse.
NxMat33 NxMat33::transpose() const
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[j][i];
    return r;
}

bool NxMat33::isFinite() const
{
    for (const auto& row : m)
        for (NxReal value : row)
            if (!NxIsFinite(value))
                return false;
    return true;
}

// The stored bound comes first in each std::min and std::max, so a NaN coordinate compares false
// and leaves that bound as it was.
void NxBounds3::include(const NxVec3& p)
{
    min = NxVec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = NxVec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

// Moves each face out by the distance, so a side grows by twice that; a negative distance shrinks
// the box and can turn it inside out.
void NxBounds3::fatten(NxReal distance)
{
    min = min - NxVec3(distance, distance, distance);
    max = max + NxVec3(distance, distance, distance);
}

// Shape descriptions.

void NxShapeDesc::setToDefault()
{
    localPose = NxMat34();
    shapeFlags = NX_SF_DEFAULT;
    group = 0;
    materialIndex = 0;
    ccdSkeleton = nullptr;
    density = 1.0f;
    mass = -1.0f;
    // The one negative width isValid accepts: the shape then takes the SDK's skin width.
    skinWidth = -1.0f;
    userData = nullptr;
    name = nullptr;
}

bool NxShapeDesc::isValid() const
{
    // Groups stop at 31 because the scene keeps its group collision table in 32 entries.
    if (!localPose.isFinite() || !WithinWorldLimit(localPose.t) || group >= 32 || materialIndex == 0xFFFF)
        return false;
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > NX_SHAPE_COMPOUND)
        return false;
    if (!NxIsFinite(skinWidth) || (skinWidth < 0.0f && skinWidth != -1.0f))
        return false;
    // Sign is not checked here, since the default mass is itself -1.
    return NxIsFinite(density) && NxIsFinite(mass);
}

void NxBoxShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    dimensions = NxVec3(1.0f, 1.0f, 1.0f);
}

// A side of zero passes, unlike a sphere's radius; NaN is refused by the finite test.
bool NxBoxShapeDesc::isValid() const
{
    return dimensions.isFinite() && dimensions.x >= 0.0f && dimensions.y >= 0.0f && dimensions.z >= 0.0f &&
           NxShapeDesc::isValid();
}

void NxSphereShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
}

bool NxSphereShapeDesc::isValid() const
{
    return NxIsFinite(radius) && radius > 0.0f && NxShapeDesc::isValid();
}

void NxCapsuleShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    radius = 1.0f;
    height = 1.0f;
    flags = 0;
}

// A height of zero passes, but the radius must be positive.
bool NxCapsuleShapeDesc::isValid() const
{
    return NxIsFinite(radius) && radius > 0.0f && NxIsFinite(height) && height >= 0.0f && NxShapeDesc::isValid();
}

void NxConvexShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
}

bool NxConvexShapeDesc::isValid() const
{
    return meshData != nullptr && NxShapeDesc::isValid();
}

void NxTriangleMeshShapeDesc::setToDefault()
{
    NxShapeDesc::setToDefault();
    meshData = nullptr;
    meshFlags = 0;
}

bool NxTriangleMeshShapeDesc::isValid() const
{
    return meshData != nullptr && NxShapeDesc::isValid();
}

// Bodies, actors, materials, scenes.

bool NxBodyDesc::isValid() const
{
    if (!massLocalPose.isFinite() || !massSpaceInertia.isFinite() || !linearVelocity.isFinite() ||
        !angularVelocity.isFinite())
        return false;
    for (NxReal value : {mass, wakeUpCounter, linearDamping, angularDamping, maxAngularVelocity, CCDMotionThreshold,
                         sleepLinearVelocity, sleepAngularVelocity})
        if (!NxIsFinite(value))
            return false;
    if (mass < 0.0f || massSpaceInertia.x < 0.0f || massSpaceInertia.y < 0.0f || massSpaceInertia.z < 0.0f)
        return false;
    return linearDamping >= 0.0f && angularDamping >= 0.0f && solverIterationCount >= 1;
}

// Without a body the shapes, pose and finite density are enough. With one, there must be a source
// of mass: mass 0 and density 0 pass with one shape and fail with none.
bool NxActorDesc::isValid() const
{
    if (shapeCount > 256 || (shapeCount > 0 && shapes == nullptr) || !globalPose.isFinite() || !NxIsFinite(density))
        return false;
    for (NxU32 i = 0; i < shapeCount; ++i)
        if (shapes[i] == nullptr || !shapes[i]->isValid())
            return false;
    if (body == nullptr)
        return true;
    if (!body->isValid())
        return false;
    // A body takes its mass from the description, the density or its shapes.
    return body->mass > 0.0f || density > 0.0f || shapeCount > 0;
}

bool NxMaterialDesc::isValid() const
{
    for (NxReal value : {dynamicFriction, staticFriction, restitution, dynamicFrictionV, staticFrictionV})
        if (!NxIsFinite(value))
            return false;
    if (dynamicFriction < 0.0f || staticFriction < 0.0f || dynamicFrictionV < 0.0f || staticFrictionV < 0.0f)
        return false;
    if (restitution < 0.0f || restitution > 1.0f || !dirOfAnisotropy.isFinite())
        return false;
    // Relies on the combine modes being numbered without gaps from NX_CM_AVERAGE to NX_CM_MAX.
    const auto known = [](NxCombineMode mode) { return mode >= NX_CM_AVERAGE && mode <= NX_CM_MAX; };
    return known(frictionCombineMode) && known(restitutionCombineMode);
}

bool NxSceneDesc::isValid() const
{
    return gravity.isFinite() && NxIsFinite(maxTimestep) && maxTimestep > 0.0f && maxIter >= 1;
}

namespace
{
// Walks all the caller's points and, when asked, all the indices, so its cost grows with the mesh.
// The strides and pointers are checked before anything is read through them.
bool TriangleDataValid(NxU32 numVertices, NxU32 numTriangles, NxU32 pointStride, NxU32 triangleStride,
                       const void* points, const void* triangles, bool sixteenBit, bool needTriangles)
{
    // Twelve bytes are three floats; a larger stride lets points sit among other vertex data.
    if (numVertices == 0 || points == nullptr || pointStride < 12)
        return false;
    // Sixteen-bit indices reach 65535, so 65536 vertices are the most they can name.
    if (sixteenBit && numVertices > 65536)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(points);
    for (NxU32 i = 0; i < numVertices; ++i)
    {
        // Widened before multiplying: 65536 points at a stride of 65536 would wrap to 0 in 32
        // bits.
        const auto* p = reinterpret_cast<const float*>(bytes + static_cast<size_t>(i) * pointStride);
        if (!NxIsFinite(p[0]) || !NxIsFinite(p[1]) || !NxIsFinite(p[2]))
            return false;
    }
    if (!needTriangles)
        return true;
    const NxU32 indexSize = sixteenBit ? 2u : 4u;
    // Three indices take 6 bytes at sixteen bits and 12 at thirty-two, the smallest strides
    // allowed.
    if (numTriangles == 0 || triangles == nullptr || triangleStride < 3 * indexSize)
        return false;
    const auto* tri = static_cast<const unsigned char*>(triangles);
    for (NxU32 t = 0; t < numTriangles; ++t)
    {
        const unsigned char* base = tri + static_cast<size_t>(t) * triangleStride;
        for (int k = 0; k < 3; ++k)
        {
            const NxU32 index = sixteenBit ? reinterpret_cast<const NxU16*>(base)[k] : reinterpret_cast<const NxU32*>(base)[k];
            // With 8 vertices, index 7 passes and 8 fails. A triangle that repeats a vertex is not
            // refused.
            if (index >= numVertices)
                return false;
        }
    }
    return true;
}
} // namespace

bool NxSimpleTriangleMesh::isValid() const
{
    return TriangleDataValid(numVertices, numTriangles, pointStrideBytes, triangleStrideBytes, points, triangles,
                             (flags & NX_MF_16_BIT_INDICES) != 0, true);
}

bool NxTriangleMeshDesc::isValid() const
{
    return NxSimpleTriangleMesh::isValid() && NxIsFinite(convexEdgeThreshold);
}

// When the hull is to be computed, the points alone are enough and the triangle fields go unread.
// The sixteen-bit flag still caps the vertex count in that case.
bool NxConvexMeshDesc::isValid() const
{
    const bool compute = (flags & NX_CF_COMPUTE_CONVEX) != 0;
    return numVertices >= 3 && TriangleDataValid(numVertices, numTriangles, pointStrideBytes, triangleStrideBytes,
                                                 points, triangles, (flags & NX_CF_16_BIT_INDICES) != 0, !compute);
}

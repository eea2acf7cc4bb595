/*
 * Turns a collider's size and scale into kit dimensions, and builds coarse closed meshes for
 * continuous collision. Nothing here keeps state. Scales count by absolute value, so a mirrored
 * Transform gives the same size. Each skeleton builder pairs a vertex list with an index table and
 * hands both to CreateSkeleton, which makes the kit object.
 */
#include "Runtime/physics/colliders/PrimitiveGeometry.h"

#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinDimension = 1e-5f;

NxCCDSkeleton* CreateSkeleton(const Vector3f* vertices, NxU32 vertexCount, const NxU32* triangles,
                              NxU32 triangleCount)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    NxSimpleTriangleMesh mesh;
    mesh.numVertices = vertexCount;
    mesh.numTriangles = triangleCount;
    mesh.pointStrideBytes = sizeof(Vector3f);
    mesh.triangleStrideBytes = 3 * sizeof(NxU32);
    // The mesh only borrows these arrays. The builders keep their vertices on the stack, so the
    // pointers are good just until the builder returns.
    mesh.points = vertices;
    mesh.triangles = triangles;
    mesh.flags = 0;
    return sdk->createCCDSkeleton(mesh);
}
} // namespace

Vector3f BoxHalfExtents(const Vector3f& size, const Vector3f& scale)
{
    return Vector3f(std::fabs(scale.x * size.x * 0.5f), std::fabs(scale.y * size.y * 0.5f),
                    std::fabs(scale.z * size.z * 0.5f));
}

float SphereRadius(float radius, const Vector3f& scale)
{
    const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Radius 0.5 under scale (1, -3, 2) gives 1.5. The floor keeps a zero radius or scale from
    // producing an empty sphere.
    return std::max(kMinDimension, std::fabs(radius * largest));
}

CapsuleDimensions CapsuleKitDimensions(float radius, float height, const Vector3f& scale)
{
    const float s = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float r = radius * s;
    CapsuleDimensions dimensions;
    dimensions.radius = std::max(kMinDimension, r);
    // Radius 0.5 and height 2 under scale (2, 3, 1) give r = 1 and 6 - 2 = 4. When the caps use up
    // the height, as with radius 1 and height 1, the floor leaves almost a sphere.
    dimensions.height = std::max(kMinDimension, std::max(kMinDimension, std::fabs(height * scale.y)) - 2.0f * r);
    return dimensions;
}

Quaternionf CapsuleDirectionRotation(int direction)
{
    // A quarter turn about z, which takes the y axis to -x; direction 2 uses a quarter turn about
    // x, which takes y to z.
    if (direction == 0)
        return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    if (direction == 2)
        return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    // A half turn about x leaves a y-axis capsule as it is.
    return Quaternionf(1.0f, 0.0f, 0.0f, -4.37114e-08f);
}

NxCCDSkeleton* CreateBoxSkeleton(const Vector3f& halfExtents, float factor)
{
    const float a = factor * halfExtents.x;
    const float b = factor * halfExtents.y;
    const float c = factor * halfExtents.z;
    // The index encodes the corner: 4 selects -x, 2 selects +y and 1 selects +z. The triangle
    // table depends on this order.
    const Vector3f vertices[8] = {
        Vector3f(a, -b, -c), Vector3f(a, -b, c), Vector3f(a, b, -c), Vector3f(a, b, c),
        Vector3f(-a, -b, -c), Vector3f(-a, -b, c), Vector3f(-a, b, -c), Vector3f(-a, b, c),
    };
    static constexpr NxU32 kTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                             4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateSkeleton(vertices, 8, kTriangles, 12);
}

NxCCDSkeleton* CreateSphereSkeleton(float radius, float factor)
{
    const float q = factor * radius;
    // An octahedron: bottom tip 0, equator 1 to 4, top tip 5.
    const Vector3f vertices[6] = {
        Vector3f(0.0f, -q, 0.0f), Vector3f(-q, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, -q),
        Vector3f(q, 0.0f, 0.0f),  Vector3f(0.0f, 0.0f, q),  Vector3f(0.0f, q, 0.0f),
    };
    static constexpr NxU32 kTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,
                                             5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateSkeleton(vertices, 6, kTriangles, 8);
}

NxCCDSkeleton* CreateCapsuleSkeleton(float radius, float height, float factor)
{
    const float q = factor * radius;
    const float p = factor * height;
    // Two rings of four between two tips: radius 0.5, height 1 and factor 0.5 put the rings at y =
    // -0.5 and 0.5 and the tips at -0.75 and 0.75.
    const Vector3f vertices[10] = {
        Vector3f(0.0f, -(q + p), 0.0f),
        Vector3f(-q, -p, 0.0f), Vector3f(0.0f, -p, -q), Vector3f(q, -p, 0.0f), Vector3f(0.0f, -p, q),
        Vector3f(-q, p, 0.0f),  Vector3f(0.0f, p, -q),  Vector3f(q, p, 0.0f),  Vector3f(0.0f, p, q),
        Vector3f(0.0f, q + p, 0.0f),
    };
    static constexpr NxU32 kTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2,
                                             2, 6, 7, 2, 7, 3, 3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1,
                                             9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateSkeleton(vertices, 10, kTriangles, 16);
}

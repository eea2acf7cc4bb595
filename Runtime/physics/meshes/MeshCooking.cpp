/*
 * Leads from a render mesh to a kit mesh in three steps: ExtractCollisionData gathers positions
 * and triangles, CookMesh turns them into the kit's byte format, and CreateMeshFromStream has the
 * SDK read those bytes back. CookAndCreateMesh runs all three over a temporary MemoryStream, while
 * CookMeshToStream stops at the bytes. Kit meshes travel as void pointers without a tag, so the
 * same convex value must go with a mesh from creation to release.
 */
#include "Runtime/physics/meshes/MeshCooking.h"

#include "Runtime/core/geometry/WeldVertices.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/meshes/MemoryStream.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <vector>

namespace
{
// A bit to mask with, not a value to compare: a type of 5 or 6 counts as mirrored too.
constexpr int kMirroredTransform = 4;

void ReleaseShared(Mesh::SharedCollisionMeshes& meshes)
{
    ReleaseKitMesh(true, meshes.convex);
    ReleaseKitMesh(false, meshes.triangles);
}
} // namespace

bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& indices)
{
    dynamic_array<UInt16> remap;
    return ExtractCollisionData(mesh, vertices, indices, remap);
}

bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& indices,
                          dynamic_array<UInt16>& remap)
{
    remap.clear();
    vertices.clear();
    indices.clear();
    if (mesh.GetVertexCount() == 0)
        return false;
    if (!mesh.IsReadable())
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.GetInstanceID());
        return false;
    }
    vertices.resize_uninitialized(mesh.GetVertexCount());
    if (!mesh.GetVertices(vertices.data()))
    {
        vertices.clear();
        return false;
    }
    std::vector<int> triangles;
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const int topology = mesh.GetSubMesh(s).topology;
        if (topology != kPrimitiveTopologyTriangles && topology != kPrimitiveTopologyTriangleStrip)
        {
            ErrorString("Failed to extract collision data: non-triangle mesh.");
            // Earlier sub-meshes may already have added indices, so both arrays are emptied to
            // leave no half result.
            vertices.clear();
            indices.clear();
            return false;
        }
        mesh.GetTrianglesOfSubMesh(triangles, s);
        // Appended without an offset, so the indices must already count from the start of the
        // whole mesh's vertices.
        for (int index : triangles)
            indices.push_back(static_cast<UInt16>(index));
    }
    if (!WeldVertices(vertices, indices, remap))
        remap.clear();
    return true;
}

bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream)
{
    dynamic_array<Vector3f> vertices;
    dynamic_array<UInt16> indices;
    if (!ExtractCollisionData(mesh, vertices, indices))
        return false;
    if (transformType != 0)
    {
        for (Vector3f& vertex : vertices)
            vertex = scale.MultiplyVector3(vertex);
    }
    // The kit's meshes need two triangles; one is cooked twice.
    if (indices.size() == 3)
    {
        // Copied out first, because push_back may move the array it would be reading from. Three
        // indices become six, so numTriangles below is 2.
        const UInt16 first[3] = {indices[0], indices[1], indices[2]};
        for (UInt16 index : first)
            indices.push_back(index);
    }
    if (convex)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(vertices.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = vertices.data();
        desc.flags = NX_CF_COMPUTE_CONVEX;
        return NxCookConvexMesh(desc, stream);
    }
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<NxU32>(vertices.size());
    desc.numTriangles = static_cast<NxU32>(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    desc.triangleStrideBytes = 3 * sizeof(UInt16);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    // Mirroring reverses the winding. The triangle (0,0,0), (1,0,0), (0,1,0) faces +z; with x
    // negated its edges are (-1,0,0) and (0,1,0), whose cross product points to -z, so the flag
    // turns the normals back.
    desc.flags = NX_MF_16_BIT_INDICES | ((transformType & kMirroredTransform) != 0 ? NX_MF_FLIPNORMALS : 0u);
    desc.heightFieldVerticalAxis = NX_NOT_HEIGHTFIELD;
    desc.convexEdgeThreshold = 0.001f;
    return NxCookTriangleMesh(desc, stream);
}

void* CreateMeshFromStream(bool convex, const NxStream& stream)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void ReleaseKitMesh(bool convex, void* mesh)
{
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || mesh == nullptr)
        return;
    if (convex)
        sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(mesh));
    else
        sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(mesh));
}

void* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType)
{
    // Asked first to spare the cooking when no mesh could be made from it.
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    MemoryStream stream;
    // A refused write only marks the stream, and CookMesh does not look at that mark, hence the
    // second test.
    if (!CookMesh(mesh, convex, scale, transformType, stream) || !stream.IsGood())
        return nullptr;
    return CreateMeshFromStream(convex, stream);
}

MemoryStream* CookMeshToStream(const Mesh& mesh, bool convex)
{
    MemoryStream* stream = VELTO_NEW(MemoryStream, kMemPhysics)();
    // When extraction fails nothing has been written, so the caller gets a stream of size 0 rather
    // than null.
    CookMesh(mesh, convex, Matrix4x4f::identity, 0, *stream);
    return stream;
}

void ReleaseCookedStream(MemoryStream* stream)
{
    if (stream != nullptr)
        VELTO_DELETE(stream, kMemPhysics);
}

void* GetSharedCollisionMesh(Mesh& mesh, bool convex)
{
    Mesh::SharedCollisionMeshes& shared = mesh.GetSharedCollisionMeshes();
    // A reference into the Mesh, so the assignment below is what shares the result with later
    // callers. A failed cook leaves null there, and the next request tries again.
    void*& slot = convex ? shared.convex : shared.triangles;
    if (slot == nullptr)
        slot = CookAndCreateMesh(mesh, convex, Matrix4x4f::identity, 0);
    return slot;
}

void InstallSharedCollisionMeshRelease()
{
    Mesh::SetReleaseSharedCollisionMeshesFunction(&ReleaseShared);
}

/*
 * Turns a Mesh into a physics shape and rebuilds it when the mesh, the flags or the scale change.
 * Create drops the old shape, picks a shared or an own kit mesh, joins the mesh's users and hands
 * over to FinishMeshShape. ReCreate renews only the shape around the same kit mesh, and Cleanup
 * undoes Create. m_UsesSharedMesh carries the ownership between them: an own kit mesh is released
 * after its shape, a shared one stays with the Mesh.
 */
#include "Runtime/physics/meshes/MeshCollider.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/meshes/MeshCooking.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(MeshCollider, &MeshCollider::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

namespace
{
bool HasPrimitives(const Mesh& mesh)
{
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        if (mesh.GetSubMesh(s).indexCount > 0)
            return true;
    }
    return false;
}

// The kind is read from the shape and not from m_Convex, since SetConvex changes the field before
// the old shape is released. Going by the field would then release a hull as a triangle mesh, or
// the reverse.
void* KitMeshOf(NxShape& shape, bool& convex)
{
    if (NxConvexShape* hull = shape.isConvexMesh())
    {
        convex = true;
        return &hull->getConvexMesh();
    }
    convex = false;
    if (NxTriangleMeshShape* triangles = shape.isTriangleMesh())
        return &triangles->getTriangleMesh();
    return nullptr;
}

NxU32 MeshFlagsOf(NxShape& shape)
{
    if (NxConvexShape* hull = shape.isConvexMesh())
    {
        NxConvexShapeDesc desc;
        hull->saveToDesc(desc);
        return desc.meshFlags;
    }
    if (NxTriangleMeshShape* triangles = shape.isTriangleMesh())
    {
        NxTriangleMeshShapeDesc desc;
        triangles->saveToDesc(desc);
        return desc.meshFlags;
    }
    return 0;
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_SmoothSphereCollisions(false), m_Convex(false)
{
}

MeshCollider::~MeshCollider()
{
    // This class has to release here, while its members still exist; the base destructor can no
    // longer reach the override.
    MeshCollider::Cleanup();
}

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler<MeshCollider, &MeshCollider::OnMeshDeleted>(kOnDidModifyMeshDelete, 0);
}

void MeshCollider::Reset()
{
    Super::Reset();
    GameObject* gameObject = GetGameObjectPtr();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    if (filter != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        const PPtr<Mesh> mesh = filter->GetSharedMesh();
        if (mesh != m_Mesh)
        {
            m_Mesh = mesh;
            if (gameObject->IsActive())
                Create(nullptr);
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading writes the fields directly, past the setters, so the live shape is compared with
    // them and rebuilt where they differ.
    if (m_Shape != nullptr && (m_Shape->isConvexMesh() != nullptr) != m_Convex)
        Create(nullptr);
    if (m_Shape != nullptr && ((MeshFlagsOf(*m_Shape) & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0) != m_SmoothSphereCollisions)
        Create(nullptr);
    if (m_Mesh.GetInstanceID() != m_MeshInstanceID)
    {
        m_MeshInstanceID = m_Mesh.GetInstanceID();
        GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->IsActive() && GetEnabled())
            Create(nullptr);
    }
    Super::AwakeAfterLoad(mode);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    // Without a rebuild the ID is recorded here, so that the next AwakeAfterLoad does not take
    // this assignment for a changed mesh.
    if (IsActiveAndEnabled())
        Create(nullptr);
    else
        m_MeshInstanceID = mesh.GetInstanceID();
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::LeaveMeshUsers()
{
    if (m_UserOf == nullptr)
        return;
    m_UserOf->RemoveMeshUser(*this);
    m_UserOf = nullptr;
}

void MeshCollider::Create(const Rigidbody* ignore)
{
    // Must come before m_UsesSharedMesh is set below: Cleanup reads the old value to decide
    // whether the old kit mesh is released.
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
    {
        m_MeshInstanceID = 0;
        return;
    }
    m_MeshInstanceID = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || !HasPrimitives(*mesh))
        return;
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    Matrix4x4f scale;
    const int transformType = transform->GetWorldScaleMatrix(scale);
    void* kitMesh = nullptr;
    if (transformType != 0 || mesh->IsCollisionMeshDirty())
    {
        kitMesh = CookAndCreateMesh(*mesh, m_Convex, scale, transformType);
        m_UsesSharedMesh = false;
    }
    else
    {
        kitMesh = GetSharedCollisionMesh(*mesh, m_Convex);
        m_UsesSharedMesh = true;
    }
    if (kitMesh == nullptr)
        return;
    mesh->AddMeshUser(*this);
    m_UserOf = mesh;
    FinishMeshShape(kitMesh, m_Convex, ignore);
    // A shape that could not be made leaves no own mesh behind.
    if (m_Shape == nullptr && !m_UsesSharedMesh)
        ReleaseKitMesh(m_Convex, kitMesh);
}

void MeshCollider::FinishMeshShape(void* kitMesh, bool convex, const Rigidbody* ignore)
{
    const NxU32 meshFlags = m_SmoothSphereCollisions ? NX_MESH_SMOOTH_SPHERE_COLLISIONS : 0u;
    // The void pointer has lost its type, so convex must name the kind the kit mesh was created
    // as.
    if (convex)
    {
        NxConvexShapeDesc desc;
        desc.meshData = static_cast<NxConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinishCreate(desc, true, ignore);
        return;
    }
    NxTriangleMeshShapeDesc desc;
    desc.meshData = static_cast<NxTriangleMesh*>(kitMesh);
    desc.meshFlags = meshFlags;
    FinishCreate(desc, true, ignore);
}

void MeshCollider::Cleanup()
{
    LeaveMeshUsers();
    if (m_Shape == nullptr)
        return;
    bool convex = false;
    // Fetched while the shape still exists; the kit mesh itself is released only after the shape
    // that uses it is gone.
    void* kitMesh = KitMeshOf(*m_Shape, convex);
    Collider::Cleanup();
    if (!m_UsesSharedMesh)
        ReleaseKitMesh(convex, kitMesh);
}

// Takes the kind of the existing kit mesh rather than m_Convex, and calls the base Cleanup
// directly, so nothing is cooked again and the collider stays among the mesh's users.
void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    bool convex = false;
    void* kitMesh = KitMeshOf(*m_Shape, convex);
    // The base release keeps the kit mesh: only its shape goes.
    Collider::Cleanup();
    FinishMeshShape(kitMesh, convex, nullptr);
    if (m_Shape == nullptr && !m_UsesSharedMesh)
        ReleaseKitMesh(convex, kitMesh);
}

void MeshCollider::ScaleChanged()
{
    // The scale is baked into the cooked vertices, so a new scale needs a new kit mesh and not
    // just a new pose.
    Create(nullptr);
}

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Shape != nullptr)
    {
        ApplyPoseChange(changeMask);
        return;
    }
    // A collider whose earlier Create gave no shape, say for a mesh that had no triangles yet,
    // gets another try here.
    if (IsActiveAndEnabled())
        Create(nullptr);
}

void MeshCollider::OnMeshDeleted(MessageData&)
{
    // Also clears m_UserOf, which would otherwise point at the deleted mesh; the m_Mesh reference
    // is left as it is.
    Cleanup();
}

#pragma once
// A collider made from a Mesh: its convex hull or its triangles. Unscaled,
// it shares the kit mesh the Mesh keeps for all its colliders; under a scale
// (or for a mesh changed at run time) it cooks its own from the scaled
// vertices and releases it with its shape.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics/colliders/Collider.h"

class Mesh;
class NxShapeDesc;

class MeshCollider : public Collider
{
    REGISTER_DERIVED_CLASS(MeshCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the shape and an own kit mesh and leaves the mesh's users.
    ~MeshCollider() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    /// Whether the current kit mesh is the Mesh's shared one.
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void ReCreate() override;
    void TransformChanged(int changeMask) override;

    static void InitializeClass();

private:
    void FinishMeshShape(void* kitMesh, bool convex, const Rigidbody* ignore);
    void LeaveMeshUsers();
    void OnMeshDeleted(MessageData& data);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_UsesSharedMesh = false;
    PPtr<Mesh> m_Mesh;
    int m_MeshInstanceID = 0;
    Mesh* m_UserOf = nullptr;
};

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if (!transfer.IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
        transfer.Transfer(m_Convex, "m_Convex");
        transfer.Align();
    }
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshCollider();

#pragma once
// The component that names the mesh its game object shows. It keeps the
// serialized reference and hands it to the mesh renderer of the same game
// object, now and whenever a renderer joins later.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/renderers/mesh/Mesh.h"

struct MessageData;

class MeshFilter : public Component
{
    REGISTER_DERIVED_CLASS(MeshFilter, Component)
    DECLARE_OBJECT_SERIALIZE()

    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override = default;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Stores the reference and always passes it on to the mesh renderer.
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    /// The filter's own copy of its mesh, made on first use; the filter and
    /// its renderer switch to it.
    Mesh* GetInstantiatedMesh();
    /// Gives the renderer the reference when its own differs.
    void PropagateMesh();

    void OnDidAddComponent(MessageData& data);

    static void InitializeClass();

private:
    PPtr<Mesh> m_Mesh;
};

/// A module above the renderers that follows the filter's mesh (the legacy
/// mesh particle emitter of the same game object): told whenever the filter
/// is given a mesh and after it loads.
using MeshFilterMeshFollower = void (*)(GameObject& gameObject, PPtr<Mesh> mesh);
void SetMeshFilterMeshFollower(MeshFilterMeshFollower follower);

/// The meta flag files give the mesh reference.
constexpr TransferMetaFlags kMeshFilterMeshMetaFlags = 0x800;

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMeshFilterMeshMetaFlags);
}

void RegisterClass_MeshFilter();

/*
 * Holds a game object's mesh reference and pushes it to the MeshRenderer beside it after loading,
 * on a new mesh and when a component is added. The renderer keeps its own reference, so a change
 * here has to go through SetSharedMesh or PropagateMesh to be seen. One follower callback, shared
 * by all filters, hears of loads and new meshes, but not of added components.
 */
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(MeshFilter, &MeshFilter::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

void MeshFilter::InitializeClass()
{
    // Older files name the field after the mesh class it once held.
    AddAllowedFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    AddCompatibleTypeName("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterMessageHandler<MeshFilter, &MeshFilter::OnDidAddComponent>(kOnDidAddComponent, ClassID(Component));
}

namespace
{
MeshFilterMeshFollower g_MeshFollower = nullptr;

void TellFollower(const MeshFilter& filter)
{
    // Without a follower, or on a filter without a game object, nothing is told.
    if (g_MeshFollower == nullptr)
        return;
    if (GameObject* gameObject = filter.GetGameObjectPtr())
        g_MeshFollower(*gameObject, filter.GetSharedMesh());
}

MeshRenderer* RendererOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExact<MeshRenderer>() : nullptr;
}
} // namespace

void MeshFilter::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // The renderer gets the mesh first, so a follower that looks at it finds the new reference.
    PropagateMesh();
    TellFollower(*this);
}

void SetMeshFilterMeshFollower(MeshFilterMeshFollower follower)
{
    g_MeshFollower = follower;
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = RendererOf(*this))
        renderer->SetSharedMesh(m_Mesh);
    TellFollower(*this);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    // When the returned mesh has the ID already stored, the filter holds its own copy and nothing
    // is passed on again.
    Mesh* instance = InstantiateMeshForOwner(m_Mesh.Resolve(), *this);
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMesh(PPtr<Mesh>(instance));
    return instance;
}

void MeshFilter::PropagateMesh()
{
    if (MeshRenderer* renderer = RendererOf(*this))
    {
        if (renderer->GetSharedMesh() != m_Mesh)
            renderer->SetSharedMesh(m_Mesh);
    }
}

void MeshFilter::OnDidAddComponent(MessageData&)
{
    PropagateMesh();
}

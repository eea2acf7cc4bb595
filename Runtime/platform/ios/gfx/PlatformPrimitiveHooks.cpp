#include "Runtime/platform/ios/gfx/PlatformPrimitiveHooks.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/PrimitiveObjects.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/shaders/material/Material.h"

void DressPrimitive(GameObject& primitive, const char* meshFileName)
{
    // Components this build cannot make were left out, and said so, when the
    // primitive was made: each step only dresses what is there. The filter
    // hands the mesh on to the renderer; a missing resource sets no mesh.
    if (auto* filter = static_cast<MeshFilter*>(primitive.FindComponentOfExactClass(ClassID(MeshFilter))))
    {
        Object* mesh = GetBuiltinResourceManager().FindResource(ClassID(Mesh), meshFileName);
        filter->SetSharedMesh(PPtr<Mesh>(static_cast<Mesh*>(mesh)));
    }
    // The capsule and the cylinder stand 2 high; the box and the mesh
    // colliders are set up again now that the mesh is there; the sphere keeps
    // its own defaults.
    if (Object* capsule = primitive.FindComponentOfExactClass(ClassID(CapsuleCollider)))
    {
        if (IPhysics* physics = GetIPhysics())
            physics->SetCapsuleColliderHeight(*capsule, 2.0f);
    }
    else if (Object* collider = primitive.FindComponentOfExactClass(ClassID(BoxCollider)))
        InitializeCreatedObject(*collider);
    else if (Object* mesh = primitive.FindComponentOfExactClass(ClassID(MeshCollider)))
        InitializeCreatedObject(*mesh);
    Renderer* renderer = primitive.QueryComponent<Renderer>();
    if (renderer == nullptr)
        return;
    if (renderer->GetMaterialCount() < 1)
        renderer->SetMaterialCount(1);
    // Every primitive shares the one default material; null leaves the slot empty.
    Material* material = Material::GetDefault();
    renderer->SetMaterial(PPtr<Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0), 0);
}

void InstallPrimitiveHooks()
{
    SetPrimitiveDressingHook(&DressPrimitive);
}

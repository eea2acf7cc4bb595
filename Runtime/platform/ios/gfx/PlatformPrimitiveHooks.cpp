#include "Runtime/platform/ios/gfx/PlatformPrimitiveHooks.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/components/PrimitiveObjects.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/shaders/material/Material.h"

void DressPrimitive(GameObject& primitive, const char* meshFileName)
{
    (void)meshFileName;
    // A build without mesh renderers left the component out and said so.
    Renderer* renderer = primitive.QueryComponent<Renderer>();
    if (renderer == nullptr)
        return;
    if (renderer->GetMaterialCount() < 1)
        renderer->SetMaterialCount(1);
    // Every primitive shares the one default material; null leaves the slot empty.
    Material* material = Material::GetDefault();
    renderer->SetMaterial(MaterialReference::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0), 0);
}

void InstallPrimitiveHooks()
{
    SetPrimitiveDressingHook(&DressPrimitive);
}

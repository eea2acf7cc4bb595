#include "Runtime/renderers/RendererClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"

void RegisterRendererClasses()
{
    AddModuleNativeClass(ClassID(Renderer), &RegisterClass_Renderer, &Renderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Mesh), &RegisterClass_Mesh, &Mesh::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MeshFilter), &RegisterClass_MeshFilter, &MeshFilter::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MeshRenderer), &RegisterClass_MeshRenderer, &MeshRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(SkinnedMeshRenderer), &RegisterClass_SkinnedMeshRenderer,
                         &SkinnedMeshRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(SpriteRenderer), &RegisterClass_SpriteRenderer, &SpriteRenderer::RegisterClassInfo);
}

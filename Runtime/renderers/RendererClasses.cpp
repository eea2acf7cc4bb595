#include "Runtime/renderers/RendererClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

void RegisterRendererClasses()
{
    AddModuleNativeClass(ClassID(Renderer), &RegisterClass_Renderer, &Renderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Mesh), &RegisterClass_Mesh, &Mesh::RegisterClassInfo);
}

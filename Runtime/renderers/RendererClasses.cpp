#include "Runtime/renderers/RendererClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"

void RegisterRendererClasses()
{
    AddModuleNativeClass(ClassID(Mesh), &RegisterClass_Mesh, &Mesh::RegisterClassInfo);
}

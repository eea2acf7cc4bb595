#include "Runtime/physics/manager/PhysicsClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/cloth/ClothRenderer.h"

void RegisterPhysicsRendererClasses()
{
    AddModuleNativeClass(ClassID(ClothRenderer), &RegisterClass_ClothRenderer, &ClothRenderer::RegisterClassInfo);
}

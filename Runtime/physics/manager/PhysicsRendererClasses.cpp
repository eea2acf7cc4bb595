/*
 * Hands AddModuleNativeClass the class ID and the two registration functions of SkinnedCloth and
 * of ClothRenderer, apart from any other physics class.
 */
#include "Runtime/physics/manager/PhysicsClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/cloth/ClothRenderer.h"
#include "Runtime/physics/cloth/SkinnedCloth.h"

void RegisterPhysicsRendererClasses()
{
    AddModuleNativeClass(ClassID(SkinnedCloth), &RegisterClass_SkinnedCloth, &SkinnedCloth::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ClothRenderer), &RegisterClass_ClothRenderer, &ClothRenderer::RegisterClassInfo);
}

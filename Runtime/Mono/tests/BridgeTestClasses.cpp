#include "Runtime/Mono/tests/BridgeTestClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"

IMPLEMENT_CLASS(Camera)

void RegisterBridgeTestClasses()
{
    AddModuleNativeClass(ClassID(Camera), &RegisterClass_Camera, &Camera::RegisterClassInfo);
}

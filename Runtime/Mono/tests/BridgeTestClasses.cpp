#include "Runtime/Mono/tests/BridgeTestClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"

IMPLEMENT_CLASS(Camera)
IMPLEMENT_CLASS(MonoBehaviour)

void RegisterBridgeTestClasses()
{
    AddModuleNativeClass(ClassID(Camera), &RegisterClass_Camera, &Camera::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MonoBehaviour), &RegisterClass_MonoBehaviour, &MonoBehaviour::RegisterClassInfo);
}

#include "Runtime/Mono/tests/BridgeTestClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"

namespace bridgetest
{
IMPLEMENT_CLASS(Camera)
} // namespace bridgetest

void RegisterBridgeTestClasses()
{
    AddModuleNativeClass(ClassID(Camera), &RegisterClass_Camera, &Camera::RegisterClassInfo);
}

#include "Runtime/camera/RegisterCamera.h"

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/grab/CameraGrabPass.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"

namespace
{
// Passes that leave fog to the scene follow the render settings.
const Tintora::PassRenderHooks kPassRenderHooks = {&GetCurrentFogMode, nullptr};
} // namespace

void InitializeCamera()
{
    RegisterCameraClasses();
    CreateRenderManager();
    InstallCameraRenderer();
    CreateLODGroupManager();
    CreateLightManager();
    Tintora::SetPassRenderHooks(&kPassRenderHooks);
    InstallCameraGrabPassHooks();
}

void CleanupCamera()
{
    // Classes stay registered until the registry itself is freed.
    DestroyLODGroupManager();
    DestroyRenderManager();
    DestroyLightManager();
    Tintora::SetPassRenderHooks(nullptr);
    RemoveCameraGrabPassHooks();
}

#include "Runtime/camera/RegisterCamera.h"

#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/manager/RenderManager.h"

void InitializeCamera()
{
    RegisterCameraClasses();
    CreateRenderManager();
    InstallCameraRenderer();
    CreateLODGroupManager();
}

void CleanupCamera()
{
    // Classes stay registered until the registry itself is freed.
    DestroyLODGroupManager();
    DestroyRenderManager();
}

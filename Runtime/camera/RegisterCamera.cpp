#include "Runtime/camera/RegisterCamera.h"

#include "Runtime/camera/CameraClasses.h"

void InitializeCamera()
{
    RegisterCameraClasses();
}

void CleanupCamera()
{
    // Classes stay registered until the registry itself is freed.
}

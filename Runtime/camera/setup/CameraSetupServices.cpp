/*
 * Keeps one table by value, so a reference taken earlier reads whatever is set later.
 */
#include "Runtime/camera/setup/CameraSetupServices.h"

namespace
{
CameraSetupServices g_Services;
}

void SetCameraSetupServices(const CameraSetupServices* services)
{
    g_Services = services != nullptr ? *services : CameraSetupServices();
}

const CameraSetupServices& GetCameraSetupServices()
{
    return g_Services;
}

/*
 * Keeps one process-wide pointer to the rendering services and falls back on a built-in object
 * whose methods do nothing or return fixed answers. Callers therefore get a usable reference even
 * before a services object is installed.
 */
#include "Runtime/player/managers/RenderingServicesInterface.h"

namespace
{
RenderingServicesInterface g_DefaultRenderingServices;
RenderingServicesInterface* g_RenderingServices;
} // namespace

bool RenderingServicesInterface::IsGraphicsDeviceCreated()
{
    return false;
}

bool RenderingServicesInterface::SupportsLinearRendering()
{
    return false;
}

void RenderingServicesInterface::SetAnisoLimit(int)
{
}

void RenderingServicesInterface::SetMasterTextureLimit(int, bool)
{
}

bool RenderingServicesInterface::HasLODGroupManager()
{
    return false;
}

void RenderingServicesInterface::SetLODBias(float)
{
}

void RenderingServicesInterface::SetMaximumLODLevel(int)
{
}

ScreenResolutionRequest RenderingServicesInterface::GetPendingScreenResolution()
{
    return ScreenResolutionRequest();
}

ScreenResolutionRequest RenderingServicesInterface::GetCurrentScreenResolution()
{
    // Unlike the pending request, nothing here is -1: the size reads as 0 by 0, full screen.
    return ScreenResolutionRequest{0, 0, 1, 0};
}

void RenderingServicesInterface::RequestScreenResolution(const ScreenResolutionRequest&)
{
}

void SetRenderingServices(RenderingServicesInterface* services)
{
    // Only the address is kept, so the object must outlive its time as the installed one.
    g_RenderingServices = services;
}

RenderingServicesInterface& GetRenderingServices()
{
    return g_RenderingServices ? *g_RenderingServices : g_DefaultRenderingServices;
}

#include "Runtime/platform/ios/gfx/PlatformCameraHooks.h"

#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"

namespace
{
double ShaderTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0;
}

float DeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float SmoothDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetSmoothDeltaTime() : 0.0f;
}

int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentLevel().antiAliasing : 0;
}

int ScreenHeight()
{
    int width = 0, height = 0;
    if (GetPlayerSubsystemHooks().getScreenSize != nullptr)
        GetPlayerSubsystemHooks().getScreenSize(width, height);
    return height;
}
} // namespace

void InstallCameraHooks()
{
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.createRenderBufferManager = &InitializeRenderBufferManager;
    subsystems.destroyRenderBufferManager = &CleanupRenderBufferManager;
    subsystems.collectTemporaryRenderTextures = &CollectTemporaryRenderTextures;
    CameraSetupServices services;
    services.shaderTime = &ShaderTime;
    services.deltaTime = &DeltaTime;
    services.smoothDeltaTime = &SmoothDeltaTime;
    services.qualityAntiAliasing = &QualityAntiAliasing;
    services.screenHeight = &ScreenHeight;
    SetCameraSetupServices(&services);
}

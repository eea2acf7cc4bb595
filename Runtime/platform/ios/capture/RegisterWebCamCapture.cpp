#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InitializeWebCamCapture()
{
    AddModuleNativeClass(ClassID(WebCamTexture), &RegisterClass_WebCamTexture, &WebCamTexture::RegisterClassInfo);
    GetPlayerLoopHooks().VideoTexturesUpdate = &BaseVideoTexture::UpdateVideoTextures;
    GetPlayerLoopHooks().StopVideoTextures = &BaseVideoTexture::StopVideoTextures;
    GetPlayerLoopHooks().PauseVideoTextures = &BaseVideoTexture::PauseVideoTextures;
}

void CleanupWebCamCapture()
{
    GetPlayerLoopHooks().VideoTexturesUpdate = nullptr;
    GetPlayerLoopHooks().StopVideoTextures = nullptr;
    GetPlayerLoopHooks().PauseVideoTextures = nullptr;
}

/*
 * Connects the camera textures to the engine by registering their class and pointing three
 * player-loop hooks at their static functions.
 */
#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InitializeWebCamCapture()
{
    AddModuleNativeClass(ClassID(WebCamTexture), &RegisterClass_WebCamTexture, &WebCamTexture::RegisterClassInfo);
    GetPlayerLoopHooks().VideoTexturesUpdate = &WebCamTexture::UpdateAll;
    GetPlayerLoopHooks().StopVideoTextures = &WebCamTexture::StopAll;
    GetPlayerLoopHooks().PauseVideoTextures = &WebCamTexture::PauseAll;
}

// Clears just the hooks, so the loop no longer calls into the camera textures; the class
// registration is not undone here.
void CleanupWebCamCapture()
{
    GetPlayerLoopHooks().VideoTexturesUpdate = nullptr;
    GetPlayerLoopHooks().StopVideoTextures = nullptr;
    GetPlayerLoopHooks().PauseVideoTextures = nullptr;
}

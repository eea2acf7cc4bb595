#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"

void InitializeWebCamCapture()
{
    AddModuleNativeClass(ClassID(WebCamTexture), &RegisterClass_WebCamTexture, &WebCamTexture::RegisterClassInfo);
}

void CleanupWebCamCapture()
{
}

#include "Runtime/platform/ios/capture/WebCamTexture.h"

#include "Host/CoreVideo/TextureCache.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/capture/MyAVController.h"
#include "Runtime/platform/ios/capture/WebCamDevices.h"

IMPLEMENT_CLASS(WebCamTexture)

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode)
{
}

WebCamTexture::~WebCamTexture()
{
    if (m_Controller != nullptr)
    {
        delete *m_Controller;
        delete m_Controller;
        m_Controller = nullptr;
    }
}

void WebCamTexture::Update()
{
    MyAVController* controller = GetController();
    if (controller == nullptr || !controller->IsUpdated())
        return;
    if (controller->NeedInitTexture())
    {
        InitVideoMemory(controller->GetWidth(), controller->GetHeight());
        controller->InitTexture(m_ImageData, m_BufferWidth, m_BufferHeight);
    }
    controller->UpdateTexture(GetTextureID());
    UploadTextureData();
    controller->ClearUpdated();
}

void WebCamTexture::CreateCapture()
{
    const int index = GetWebCamDeviceIndex(m_DeviceName);
    if (index < 0)
        return;
    m_Controller = new MyAVController*(new MyAVController());
    m_IsCreated = (*m_Controller)->InitCapture(index, m_RequestedWidth, m_RequestedHeight,
                                               static_cast<int>(m_RequestedFPS), m_IsReadable);
    if (!m_IsCreated)
        Stop();
}

bool WebCamTexture::Play()
{
    if (!m_IsCreated)
        CreateCapture();
    if (m_IsCreated)
        GetController()->Start();
    m_IsPlaying = true;
    return true;
}

bool WebCamTexture::Pause()
{
    if (m_IsCreated)
        GetController()->Pause();
    m_IsPlaying = false;
    return false;
}

bool WebCamTexture::Stop()
{
    if (m_Controller != nullptr)
    {
        (*m_Controller)->Stop();
        delete *m_Controller;
        delete m_Controller;
        m_Controller = nullptr;
        m_IsCreated = false;
        ReleaseVideoMemory();
    }
    m_IsPlaying = false;
    return false;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const MyAVController* controller = GetController();
    switch (screen != nullptr ? screen->GetScreenOrientation() : 0)
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return controller != nullptr && controller->IsFrontFacing() ? 180 : 0;
    case 4:
        return controller != nullptr && controller->IsFrontFacing() ? 0 : 180;
    default:
        return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    const MyAVController* controller = GetController();
    if (controller == nullptr || controller->GetCacheTexture() == nullptr)
        return false;
    return HostCoreVideo::IsTextureFlipped(controller->GetCacheTexture());
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (IsPlaying())
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    if (readable || HostCoreVideo::IsTextureCacheAvailable())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

/*
 * Runs a capture session per camera texture: Play creates or restarts it, Update polls it for a
 * frame, and the size and pixel getters read straight from it. Pause keeps the session and Stop
 * destroys it, so changed requests count only once a new session is made. The constructor and
 * destructor keep a list of living textures, which the static calls walk.
 */
#include "Runtime/platform/ios/capture/WebCamTexture.h"

#include "Host/AVFoundation/CaptureSession.h"
#include "Runtime/platform/ios/capture/VideoTextureFactories.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <vector>

IMPLEMENT_CLASS(WebCamTexture)

namespace
{
/// Every living camera texture, in creation order; main thread.
std::vector<WebCamTexture*>& LivingCameraTextures()
{
    // Built on the first call, so the list exists before the first constructor adds to it.
    static std::vector<WebCamTexture*> textures;
    return textures;
}
} // namespace

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    LivingCameraTextures().push_back(this);
}

WebCamTexture::~WebCamTexture()
{
    std::vector<WebCamTexture*>& textures = LivingCameraTextures();
    const auto it = std::find(textures.begin(), textures.end(), this);
    if (it != textures.end())
        textures.erase(it);
}

void WebCamTexture::UpdateAll()
{
    // Indexed, and the size read again each time: an update may make or
    // destroy camera textures.
    std::vector<WebCamTexture*>& textures = LivingCameraTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        WebCamTexture* texture = textures[i];
        // Cleared for paused textures as well, which otherwise would go on reporting their last
        // frame as new.
        texture->m_DidUpdateThisFrame = false;
        if (texture->m_IsPlaying)
            texture->Update();
    }
}

void WebCamTexture::StopAll()
{
    std::vector<WebCamTexture*>& textures = LivingCameraTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Stop();
}

void WebCamTexture::PauseAll()
{
    std::vector<WebCamTexture*>& textures = LivingCameraTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

int WebCamTexture::GetDataWidth() const
{
    return m_Session != nullptr ? m_Session->GetWidth() : m_RequestedWidth;
}

int WebCamTexture::GetDataHeight() const
{
    return m_Session != nullptr ? m_Session->GetHeight() : m_RequestedHeight;
}

void WebCamTexture::Play()
{
    // A paused session is reused with its old device, size and rate; only Stop followed by Play
    // applies changed requests.
    if (m_Session == nullptr)
    {
        // The cast drops the fraction of the rate: 29.97 is passed as 29.
        m_Session = HostAVFoundation::CaptureSession::Create(GetDefaultDeviceName(), m_RequestedWidth,
                                                             m_RequestedHeight, static_cast<int>(m_RequestedFPS));
        if (m_Session == nullptr)
        {
            ErrorStringObject(FormatString("Could not find the camera '%s'", GetDefaultDeviceName().c_str()),
                              GetInstanceID());
            // Leaves m_IsPlaying untouched and the session null, so a later Play tries to create
            // it again.
            return;
        }
    }
    m_Session->StartRunning();
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_Session != nullptr)
        m_Session->StopRunning();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    // This texture is the session's only owner, so the reset destroys it; the sizes then fall back
    // to the requested ones and GetFrameData to null.
    m_Session.reset();
    m_IsPlaying = false;
    m_DidUpdateThisFrame = false;
}

void WebCamTexture::Update()
{
    if (m_Session != nullptr && m_Session->CaptureNextFrame())
        m_DidUpdateThisFrame = true;
}

bool WebCamTexture::SetReadable(bool readable)
{
    // Tests playing, not the session: a paused texture may still change.
    if (m_IsPlaying)
    {
        ErrorStringObject("Can't change readable state while already playing.", GetInstanceID());
        return false;
    }
    // The stand-in keeps every frame on the CPU, as the texture cache would not.
    m_IsReadable = readable;
    return true;
}

const UInt8* WebCamTexture::GetFrameData() const
{
    return m_Session != nullptr ? m_Session->GetFrame() : nullptr;
}

int WebCamTexture::GetFrameRowBytes() const
{
    return m_Session != nullptr ? m_Session->GetRowBytes() : 0;
}

bool WebCamTexture::IsFrontFacing() const
{
    // The session's own device comes first because SetDeviceName may have changed the stored name
    // since the session was made.
    if (m_Session != nullptr)
        return m_Session->GetDevice().frontFacing;
    const std::string name = GetDefaultDeviceName();
    for (const HostAVFoundation::CaptureDevice& device : HostAVFoundation::GetVideoCaptureDevices())
        if (device.localizedName == name)
            return device.frontFacing;
    return false;
}

int WebCamTexture::GetVideoRotationAngle(int screenOrientation) const
{
    // The camera's side matters only for 3 and 4, where it turns the angle by half: at 3 a front
    // camera gives 180 and a back one 0.
    switch (screenOrientation)
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return IsFrontFacing() ? 180 : 0;
    case 4:
        return IsFrontFacing() ? 0 : 180;
    default:
        return 0;
    }
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    // False until a frame has arrived, even with a session running.
    return m_Session != nullptr && m_Session->GetFrame() != nullptr && m_Session->IsFrameFlipped();
}

std::string WebCamTexture::GetDefaultDeviceName() const
{
    if (!m_DeviceName.empty())
        return m_DeviceName;
    const std::vector<HostAVFoundation::CaptureDevice>& devices = HostAVFoundation::GetVideoCaptureDevices();
    // With no devices Play hands this text to the session as the device name, and its error
    // message shows it.
    return devices.empty() ? "no camera available." : devices.front().localizedName;
}

std::vector<WebCamDeviceInfo> WebCamTexture::GetDevices()
{
    std::vector<WebCamDeviceInfo> devices;
    for (const HostAVFoundation::CaptureDevice& device : HostAVFoundation::GetVideoCaptureDevices())
        devices.push_back({device.localizedName, device.frontFacing});
    for (const VideoTextureFactoryRecord& record : GetVideoTextureFactories())
    {
        // Searches the growing list, so a factory sharing a capture device's name adds no entry
        // and the device's own frontFacing value stands.
        const bool listed = std::any_of(devices.begin(), devices.end(),
                                        [&](const WebCamDeviceInfo& device) { return device.name == record.deviceName; });
        if (!listed)
            devices.push_back({record.deviceName, record.frontFacing});
    }
    return devices;
}

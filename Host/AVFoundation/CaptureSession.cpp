#include "Host/AVFoundation/CaptureSession.h"

#include <algorithm>

namespace HostAVFoundation
{
const std::vector<CaptureDevice>& GetVideoCaptureDevices()
{
    static const std::vector<CaptureDevice> devices = {{"Back Camera", false}, {"Front Camera", true}};
    return devices;
}

void CapturePatternPixel(int x, int width, std::uint8_t bgra[4])
{
    const int bar = width > 0 ? std::clamp(x * 8 / width, 0, 7) : 0;
    bgra[0] = (bar & 1) != 0 ? 255 : 0;
    bgra[1] = (bar & 2) != 0 ? 255 : 0;
    bgra[2] = (bar & 4) != 0 ? 255 : 0;
    bgra[3] = 255;
}

std::unique_ptr<CaptureSession> CaptureSession::Create(const std::string& deviceName, int width, int height,
                                                       int frameRate)
{
    const std::vector<CaptureDevice>& devices = GetVideoCaptureDevices();
    const auto device = std::find_if(devices.begin(), devices.end(),
                                     [&](const CaptureDevice& d) { return d.localizedName == deviceName; });
    if (device == devices.end())
        return nullptr;
    std::unique_ptr<CaptureSession> session(new CaptureSession());
    session->m_Device = *device;
    // A preset the camera lacks falls back to the default one, as the platform's does.
    const bool usable = width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
    session->m_Width = usable ? width : kDefaultWidth;
    session->m_Height = usable ? height : kDefaultHeight;
    session->m_FrameRate = frameRate > 0 ? frameRate : 30;
    return session;
}

void CaptureSession::StartRunning()
{
    if (m_Running)
        return;
    m_Running = true;
    FillFrame();
}

void CaptureSession::StopRunning()
{
    m_Running = false;
}

bool CaptureSession::CaptureNextFrame()
{
    if (!m_Running)
        return false;
    FillFrame();
    return true;
}

void CaptureSession::FillFrame()
{
    m_Frame.resize(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4);
    for (int x = 0; x < m_Width; ++x)
        CapturePatternPixel(x, m_Width, &m_Frame[static_cast<size_t>(x) * 4]);
    const size_t row = static_cast<size_t>(GetRowBytes());
    for (int y = 1; y < m_Height; ++y)
        std::copy_n(m_Frame.begin(), row, m_Frame.begin() + static_cast<std::ptrdiff_t>(row * y));
    ++m_FrameCount;
}
} // namespace HostAVFoundation

#include "Host/AVFoundation/CaptureSession.h"

#include "Host/UIKit/RunLoop.h"

#include <algorithm>

namespace HostAVFoundation
{
namespace
{
// The clock's ticks are whole nanoseconds: a frame due at a period's end
// arrives on the tick that rounds to it.
constexpr double kClockSlackSeconds = 1e-6;
} // namespace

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
    m_FramePending = true;
    m_NextFrameDue = HostUIKit::RunLoop::Main().Now() + 1.0 / m_FrameRate;
}

void CaptureSession::StopRunning()
{
    m_Running = false;
}

bool CaptureSession::CaptureNextFrame()
{
    if (!m_Running)
        return false;
    const double now = HostUIKit::RunLoop::Main().Now();
    if (now + kClockSlackSeconds >= m_NextFrameDue)
    {
        FillFrame();
        m_FramePending = true;
        const double period = 1.0 / m_FrameRate;
        m_NextFrameDue += period;
        if (m_NextFrameDue <= now + kClockSlackSeconds)
            m_NextFrameDue = now + period;
    }
    const bool arrived = m_FramePending;
    m_FramePending = false;
    return arrived;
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

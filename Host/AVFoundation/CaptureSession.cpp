/*
 * Simulates a camera session driven by the main run loop. StartRunning puts the session in a
 * shared list and hooks a pump into the loop; each pump asks the listed sessions for the frame due
 * at the current time, which goes to the output's delegate, through its queue if it has one. Frame
 * numbers come from elapsed time and not from a counter, so slow pumping skips frames instead of
 * delaying them.
 */
#include "Host/AVFoundation/CaptureSession.h"

#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace HostAVFoundation
{
const char* const kCaptureSessionPresetLow = "Low";
const char* const kCaptureSessionPresetMedium = "Medium";
const char* const kCaptureSessionPreset640x480 = "640x480";
const char* const kCaptureSessionPreset1280x720 = "1280x720";
const char* const kCaptureSessionPreset1920x1080 = "1920x1080";

namespace
{
// The clock's ticks are whole nanoseconds: a frame due at a period's end
// arrives on the tick that rounds to it.
constexpr double kClockSlackSeconds = 1e-6;
constexpr std::uint32_t kPixelFormatBGRA = 0x42475241;

struct PresetSize
{
    const char* preset;
    int width;
    int height;
};

const PresetSize kPresetSizes[] = {
    {kCaptureSessionPresetLow, 192, 144},        {kCaptureSessionPresetMedium, 480, 360},
    {kCaptureSessionPreset640x480, 640, 480},    {kCaptureSessionPreset1280x720, 1280, 720},
    {kCaptureSessionPreset1920x1080, 1920, 1080},
};

const PresetSize* FindPreset(const std::string& preset)
{
    for (const PresetSize& entry : kPresetSizes)
        if (preset == entry.preset)
            return &entry;
    return nullptr;
}

// Holds plain pointers without owning them; a session must leave the list before it is destroyed.
std::vector<CaptureSession*>& RunningSessions()
{
    static std::vector<CaptureSession*> sessions;
    return sessions;
}

class CaptureFramePump : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t) override { DeliverDueCaptureFrames(); }
};

// The pump is static, so the pointer given to the run loop stays valid, and the flag keeps later
// starts from adding it again, which would pump each session twice per turn.
void JoinRunLoopOnce()
{
    static CaptureFramePump pump;
    static bool joined = false;
    if (joined)
        return;
    joined = true;
    HostUIKit::RunLoop::Main().AddEventSource(&pump);
}
} // namespace

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::Create(int deviceIndex)
{
    std::vector<CaptureDevice> devices = GetVideoCaptureDevices();
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= devices.size())
        return nullptr;
    auto input = std::make_shared<CaptureDeviceInput>();
    // The input keeps its own copy of the device, because the list it came from is gone after this
    // call.
    input->m_Device = devices[static_cast<size_t>(deviceIndex)];
    return input;
}

void CaptureVideoDataOutput::SetSampleBufferDelegate(SampleBufferDelegate* delegate,
                                                     std::shared_ptr<DispatchQueue> queue)
{
    m_Delegate = delegate;
    m_Queue = std::move(queue);
}

void CaptureVideoDataOutput::SetPixelFormatType(std::uint32_t format)
{
    // Another format is only reported; frames stay BGRA.
    if (format != kPixelFormatBGRA)
        ErrorString(FormatString("The capture stand-in makes BGRA frames only (asked for 0x%08x)", format));
}

CaptureSession::CaptureSession() : m_Preset(kCaptureSessionPreset640x480)
{
}

CaptureSession::~CaptureSession()
{
    // Stopping comes first, as it takes this pointer out of the shared list.
    StopRunning();
    RemoveOutput();
}

void CaptureSession::RemoveOutput()
{
    // Delivery runs on the main thread and waits for its delegate, so no
    // frame is in flight here; the queue is drained all the same.
    if (m_Output != nullptr && m_Output->GetQueue() != nullptr)
        m_Output->GetQueue()->Sync([] {});
    m_Output.reset();
}

bool CaptureSession::CanSetSessionPreset(const char* preset) const
{
    if (preset == nullptr || FindPreset(preset) == nullptr)
        return false;
    const char* refused = std::getenv("VELTO_STANDIN_REFUSED_PRESETS");
    if (refused == nullptr)
        return true;
    // Commas around both sides make only whole entries match: "Low" is found in "Low,Medium", but
    // "1280x720" is not found in "1280x720p". Spaces count, so "Low, Medium" does not refuse
    // Medium.
    const std::string list = std::string(",") + refused + ",";
    return list.find(std::string(",") + preset + ",") == std::string::npos;
}

void CaptureSession::SetSessionPreset(const char* preset)
{
    // A refused preset leaves the earlier one in force.
    if (CanSetSessionPreset(preset))
        m_Preset = preset;
}

int CaptureSession::GetFrameWidth() const
{
    const PresetSize* size = FindPreset(m_Preset);
    return size != nullptr ? size->width : 640;
}

int CaptureSession::GetFrameHeight() const
{
    const PresetSize* size = FindPreset(m_Preset);
    return size != nullptr ? size->height : 480;
}

double CaptureSession::GetFramePeriod() const
{
    // The output's minimum duration wins over the device's, and without either the session runs at
    // 30 fps.
    if (m_Output != nullptr && m_Output->GetMinFrameDuration().IsValid())
        return m_Output->GetMinFrameDuration().Seconds();
    if (m_Input != nullptr && m_Input->GetDevice().activeMinFrameDuration.IsValid())
        return m_Input->GetDevice().activeMinFrameDuration.Seconds();
    return 1.0 / 30.0;
}

void CaptureSession::StartRunning()
{
    if (m_Running)
        return;
    m_Running = true;
    // The start time is taken once. After a stop and a restart the numbering goes on from the
    // first start, with the pause counted in.
    if (!m_Started)
    {
        m_Started = true;
        m_FirstStart = HostUIKit::RunLoop::Main().Now();
    }
    RunningSessions().push_back(this);
    JoinRunLoopOnce();
}

void CaptureSession::StopRunning()
{
    if (!m_Running)
        return;
    m_Running = false;
    std::vector<CaptureSession*>& sessions = RunningSessions();
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
}

void CaptureSession::DeliverDueFrame(double now)
{
    if (!m_Running || m_Input == nullptr || m_Output == nullptr || m_Output->GetDelegate() == nullptr)
        return;
    const double period = GetFramePeriod();
    // The slack makes up for clock rounding: at 30 fps a tick that lands a fraction of a
    // nanosecond before 0.1 s still yields frame 3 and not frame 2.
    const double elapsed = now - m_FirstStart + kClockSlackSeconds;
    if (elapsed < 0.0 || period <= 0.0)
        return;
    const auto frame = static_cast<std::uint64_t>(std::floor(elapsed / period));
    // Several ticks can fall within one period, and each frame goes out once. The count lets the
    // first delivery through even when its number is 0.
    if (m_Delivered > 0 && frame <= m_LastFrame)
        return;
    m_LastFrame = frame;
    ++m_Delivered;
    CaptureSampleBuffer sample{MakeCaptureFrame(GetFrameWidth(), GetFrameHeight(), frame)};
    SampleBufferDelegate* delegate = m_Output->GetDelegate();
    const std::shared_ptr<DispatchQueue>& queue = m_Output->GetQueue();
    if (queue == nullptr)
        delegate->CaptureOutputDidOutputSampleBuffer(sample);
    else
        queue->Sync([&] { delegate->CaptureOutputDidOutputSampleBuffer(sample); });
}

void DeliverDueCaptureFrames()
{
    // The time is read once, so all sessions in this pass are judged by the same instant, however
    // long a delegate takes.
    const double now = HostUIKit::RunLoop::Main().Now();
    // Indexed: a delegate on the main queue may stop a session.
    std::vector<CaptureSession*>& sessions = RunningSessions();
    for (size_t i = 0; i < sessions.size(); ++i)
        sessions[i]->DeliverDueFrame(now);
}
} // namespace HostAVFoundation

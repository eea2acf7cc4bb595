#pragma once
// Capture sessions of the stand-in, shaped as the platform's: a device
// input, a video data output with its delegate and delegate queue, session
// presets, and start and stop. A running session makes a frame of its
// camera's pattern (CaptureFrame.h) at every frame period of the host clock
// (the run loop's, so a virtual clock paces it): frame n is due n periods
// after the first start, and the first refresh at or after that time
// delivers it. Frames due while no refresh came are dropped, as the output
// discards late frames. Delivery is a handshake: the refresh runs the
// delegate on its queue and waits for it, so a frame lands on a known
// refresh. Main thread, but for the delegate on its queue.

#include "Host/AVFoundation/CaptureDevice.h"
#include "Host/AVFoundation/CaptureFrame.h"
#include "Host/AVFoundation/DispatchQueue.h"

#include <cstdint>
#include <memory>
#include <string>

namespace HostAVFoundation
{
/// The session presets by size; "1920x1080" only where the platform has it.
extern const char* const kCaptureSessionPresetLow;
extern const char* const kCaptureSessionPresetMedium;
extern const char* const kCaptureSessionPreset640x480;
extern const char* const kCaptureSessionPreset1280x720;
extern const char* const kCaptureSessionPreset1920x1080;

class CaptureDeviceInput
{
public:
    /// Null when the index names no device now (the platform answers nil).
    static std::shared_ptr<CaptureDeviceInput> Create(int deviceIndex);
    CaptureDevice& GetDevice() { return m_Device; }
    const CaptureDevice& GetDevice() const { return m_Device; }

private:
    CaptureDevice m_Device;
};

class SampleBufferDelegate
{
public:
    virtual ~SampleBufferDelegate() = default;
    virtual void CaptureOutputDidOutputSampleBuffer(const CaptureSampleBuffer& sampleBuffer) = 0;
};

class CaptureVideoDataOutput
{
public:
    void SetAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardsLateFrames = discard; }
    /// The output keeps the queue (and the delegate, weakly: its owner
    /// clears it before it goes).
    void SetSampleBufferDelegate(SampleBufferDelegate* delegate, std::shared_ptr<DispatchQueue> queue);
    /// Only BGRA (0x42475241) is made; another format is reported and ignored.
    void SetPixelFormatType(std::uint32_t format);
    /// Systems without the device's frame durations: the least time between frames.
    void SetMinFrameDuration(MediaTime duration) { m_MinFrameDuration = duration; }

    SampleBufferDelegate* GetDelegate() const { return m_Delegate; }
    const std::shared_ptr<DispatchQueue>& GetQueue() const { return m_Queue; }
    MediaTime GetMinFrameDuration() const { return m_MinFrameDuration; }

private:
    SampleBufferDelegate* m_Delegate = nullptr;
    std::shared_ptr<DispatchQueue> m_Queue;
    MediaTime m_MinFrameDuration;
    bool m_DiscardsLateFrames = false;
};

class CaptureSession
{
public:
    CaptureSession();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void AddInput(std::shared_ptr<CaptureDeviceInput> input) { m_Input = std::move(input); }
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output) { m_Output = std::move(output); }
    void RemoveInput() { m_Input.reset(); }
    /// Waits for a frame in flight on the output's queue.
    void RemoveOutput();

    /// False for a preset the platform lacks or the test switch
    /// $VELTO_STANDIN_REFUSED_PRESETS refuses (a comma list of preset names).
    bool CanSetSessionPreset(const char* preset) const;
    void SetSessionPreset(const char* preset);
    const std::string& GetSessionPreset() const { return m_Preset; }
    /// The frame size of the preset in force (640 x 480 by default).
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    /// Seconds between frames: the output's minimum, else the device's
    /// active minimum, else 1/30.
    double GetFramePeriod() const;

    void StartRunning();
    void StopRunning();
    bool IsRunning() const { return m_Running; }
    /// Frames delivered so far.
    std::uint64_t GetDeliveredFrames() const { return m_Delivered; }

    /// Delivers the frame of this session that is due at the host clock's
    /// time, if any and not delivered yet. Main thread.
    void DeliverDueFrame(double now);

private:
    std::shared_ptr<CaptureDeviceInput> m_Input;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    std::string m_Preset;
    bool m_Running = false;
    bool m_Started = false;
    double m_FirstStart = 0.0;
    /// The number of the last frame delivered, valid once m_Delivered > 0.
    std::uint64_t m_LastFrame = 0;
    std::uint64_t m_Delivered = 0;
};

/// Every running session's due frame, at the host clock's time. The main
/// run loop calls this once per refresh (the first session started joins
/// it as an event source); tests that step the loop themselves call it.
void DeliverDueCaptureFrames();
} // namespace HostAVFoundation

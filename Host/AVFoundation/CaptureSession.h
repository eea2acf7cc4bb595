#pragma once
// The capture devices and sessions of the stand-in: two synthetic cameras
// (the back one, then the front one) whose frames are a fixed pattern of
// eight vertical colour bars, BGRA, rows from the top, so that what a
// script reads can be worked out from outside. A session makes a frame when
// it starts, then one each frame period of the host clock (the run loop's,
// so a virtual clock paces it) while it runs. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostAVFoundation
{
struct CaptureDevice
{
    std::string localizedName;
    bool frontFacing = false;
};

/// The host's video capture devices in platform order.
const std::vector<CaptureDevice>& GetVideoCaptureDevices();

/// The pattern's pixel (x, y) of a frame width pixels wide: bar = x * 8 /
/// width; red 255 when bar bit 2 is set, green for bit 1, blue for bit 0;
/// alpha 255. Written as B, G, R, A.
void CapturePatternPixel(int x, int width, std::uint8_t bgra[4]);

class CaptureSession
{
public:
    /// The default preset's size when a requested side is below 1.
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    /// Null for a device name the host lacks.
    static std::unique_ptr<CaptureSession> Create(const std::string& deviceName, int width, int height,
                                                  int frameRate);

    void StartRunning();
    /// Keeps the last frame.
    void StopRunning();
    bool IsRunning() const { return m_Running; }
    /// True when a frame arrived since the last call (only while running).
    /// Frames due while nobody asked are dropped, as a camera drops them.
    bool CaptureNextFrame();

    const CaptureDevice& GetDevice() const { return m_Device; }
    const std::uint8_t* GetFrame() const { return m_Frame.empty() ? nullptr : m_Frame.data(); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_Width * 4; }
    std::uint64_t GetFrameCount() const { return m_FrameCount; }
    int GetFrameRate() const { return m_FrameRate; }
    /// The stand-in's frames are never flipped.
    bool IsFrameFlipped() const { return false; }

private:
    CaptureSession() = default;
    void FillFrame();

    CaptureDevice m_Device;
    std::vector<std::uint8_t> m_Frame;
    int m_Width = 0;
    int m_Height = 0;
    int m_FrameRate = 0;
    std::uint64_t m_FrameCount = 0;
    /// Host-clock seconds at which the next frame arrives.
    double m_NextFrameDue = 0.0;
    /// A frame arrived that CaptureNextFrame has not handed over yet.
    bool m_FramePending = false;
    bool m_Running = false;
};
} // namespace HostAVFoundation

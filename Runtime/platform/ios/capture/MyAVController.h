#pragma once
// The capture controller behind one playing camera texture: it builds and
// runs a capture session for one camera and receives its frames. A
// readable texture gets each frame as a vertically flipped copy in its
// buffer, written on the controller's serial queue "cameraQueue"; a
// non-readable one gets the frame's own GL texture from the texture cache,
// made and bound on the main thread. The frame flag is the only hand-off:
// it is set with release once a frame is written and read with acquire;
// while it is still set a new frame is dropped, so the main thread never
// uploads a buffer being written.

#include "Host/AVFoundation/CaptureSession.h"
#include "Host/CoreVideo/TextureCache.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

class MyAVController : public HostAVFoundation::SampleBufferDelegate
{
public:
    MyAVController() = default;
    ~MyAVController() override;
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    /// Builds the session for the camera at the index (not started): the
    /// frame-rate range nearest fps, the preset nearest the width, frames on
    /// "cameraQueue" when readable, else on the main queue.
    bool InitCapture(int deviceIndex, int width, int height, int fps, bool readable);
    /// Neither a texture cache nor a destination buffer yet.
    bool NeedInitTexture() const { return m_TextureCache == nullptr && m_ImageBuffer == nullptr; }
    /// Null: makes the texture cache (which may fail and stay null). Else the
    /// buffer, pitch pixels a row and rows high, takes the frames from now.
    void InitTexture(std::uint32_t* buffer, int pitch, int rows);
    /// The latest frame's GL texture under the engine's texture ID (the
    /// texture-cache path only).
    void UpdateTexture(TextureID texture);
    void Start();
    void Pause();
    /// The session stopped, its input and output removed (waiting for a frame
    /// in flight) and released.
    void Stop();

    void CaptureOutputDidOutputSampleBuffer(const HostAVFoundation::CaptureSampleBuffer& sampleBuffer) override;

    bool IsUpdated() const { return m_IsUpdated.load(std::memory_order_acquire); }
    void ClearUpdated() { m_IsUpdated.store(false, std::memory_order_release); }
    int GetWidth() const { return static_cast<int>(m_Width.load(std::memory_order_relaxed)); }
    int GetHeight() const { return static_cast<int>(m_Height.load(std::memory_order_relaxed)); }
    bool IsFrontFacing() const { return m_IsFrontFacing; }
    const HostCoreVideo::CacheTexture* GetCacheTexture() const { return m_CacheTexture.get(); }
    HostAVFoundation::CaptureSession* GetCaptureSession() const { return m_CaptureSession.get(); }
    /// The frame number of the frame last written or handed over (tests).
    std::uint64_t GetLastFrameNumber() const { return m_LastFrameNumber.load(std::memory_order_relaxed); }

    /// The flipped copy of a frame into a buffer of pitch pixels a row and
    /// rows high: the frame's bottom row into row 0, each row at most the
    /// pitch and never more rows than the buffer holds.
    static void CopyFlipped(const HostCoreVideo::PixelBuffer& frame, std::uint32_t* buffer, int pitch, int rows);

private:
    void ReleaseCacheTexture();

    std::shared_ptr<HostAVFoundation::CaptureSession> m_CaptureSession;
    std::shared_ptr<HostAVFoundation::CaptureDeviceInput> m_CaptureInput;
    std::shared_ptr<HostAVFoundation::CaptureVideoDataOutput> m_CaptureOutput;
    std::uint32_t* m_ImageBuffer = nullptr;
    int m_BufferPitch = 0;
    int m_BufferRows = 0;
    std::unique_ptr<HostCoreVideo::TextureCache> m_TextureCache;
    std::unique_ptr<HostCoreVideo::CacheTexture> m_CacheTexture;
    std::shared_ptr<const HostCoreVideo::PixelBuffer> m_CVImageBuffer;
    /// The engine texture whose ID the cache's GL texture was given to.
    TextureID m_BoundTexture;
    std::atomic<std::uint32_t> m_Width{0};
    std::atomic<std::uint32_t> m_Height{0};
    std::atomic<bool> m_IsUpdated{false};
    std::atomic<std::uint64_t> m_LastFrameNumber{0};
    bool m_IsFrontFacing = false;
};

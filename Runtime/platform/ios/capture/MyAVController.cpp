/*
 * Runs one camera session and carries its frames to a texture by one of two paths. InitCapture
 * builds the session, InitTexture picks the path (a caller's buffer or a texture cache), and Start
 * lets frames flow. Each accepted frame is copied or retained by the sample callback, which then
 * sets m_IsUpdated; no further frame is taken until ClearUpdated. UpdateTexture serves the cache
 * path alone, and Stop tears everything down.
 */
#include "Runtime/platform/ios/capture/MyAVController.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/platform/ios/capture/CaptureConfiguration.h"
#include "Runtime/textures/base/GLTextureSettings.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr std::uint32_t kPixelFormatBGRA = 0x42475241;
/// Frame rates of 0 or below take this period where the output sets it.
constexpr int kDefaultFramesPerSecond = 30;
} // namespace

MyAVController::~MyAVController()
{
    // The output holds this object as its delegate, so it must be detached before the members go.
    Stop();
}

// The unnamed height is ignored: the preset is chosen by width alone. Returns false if no input
// can be made for the index; a failed configuration lock or an unmatched preset does not fail the
// call.
bool MyAVController::InitCapture(int deviceIndex, int width, int, int fps, bool readable)
{
    // Forgets the previous destination and cache, so NeedInitTexture answers true again for the
    // new capture.
    m_ImageBuffer = nullptr;
    m_BufferPitch = m_BufferRows = 0;
    m_Width = 0;
    m_Height = 0;
    m_TextureCache.reset();
    m_CacheTexture.reset();
    m_CVImageBuffer.reset();

    m_CaptureInput = HostAVFoundation::CaptureDeviceInput::Create(deviceIndex);
    if (m_CaptureInput == nullptr)
        return false;
    HostAVFoundation::CaptureDevice& device = m_CaptureInput->GetDevice();
    m_IsFrontFacing = device.position == HostAVFoundation::kCaptureDevicePositionFront;

    m_CaptureOutput = std::make_shared<HostAVFoundation::CaptureVideoDataOutput>();
    m_CaptureOutput->SetAlwaysDiscardsLateVideoFrames(true);

    if (device.LockForConfiguration())
    {
        // The rate is set on the device where it supports active frame durations, otherwise on the
        // output as a minimum frame duration.
        if (HostAVFoundation::CaptureDevice::RespondsToActiveFrameDurations())
        {
            const int range = ChooseFrameRateRange(fps, device.frameRateRanges);
            if (range >= 0)
            {
                // The range runs at its own limits, not at the rate asked for.
                device.activeMinFrameDuration = device.frameRateRanges[static_cast<size_t>(range)].minFrameDuration;
                device.activeMaxFrameDuration = device.frameRateRanges[static_cast<size_t>(range)].maxFrameDuration;
            }
        }
        else
            m_CaptureOutput->SetMinFrameDuration(
                HostAVFoundation::MakeMediaTime(1, fps > 0 ? fps : kDefaultFramesPerSecond));
        device.UnlockForConfiguration();
    }

    // The serial queue keeps the row copy off the main thread and handles one frame at a time. The
    // cache path uses the main queue because UpdateTexture reads m_CVImageBuffer there without a
    // lock.
    m_CaptureOutput->SetSampleBufferDelegate(this, readable ? HostAVFoundation::DispatchQueue::CreateSerial("cameraQueue")
                                                            : HostAVFoundation::DispatchQueue::Main());
    m_CaptureOutput->SetPixelFormatType(kPixelFormatBGRA);

    m_CaptureSession = std::make_shared<HostAVFoundation::CaptureSession>();
    m_CaptureSession->AddInput(m_CaptureInput);
    m_CaptureSession->AddOutput(m_CaptureOutput);
    HostAVFoundation::CaptureSession& session = *m_CaptureSession;
    // Asked after the input is attached, so the answer concerns a session that already has this
    // camera. With -1 no preset is set.
    const int preset =
        ChooseCapturePreset(width, [&](const char* name) { return session.CanSetSessionPreset(name); });
    if (preset >= 0)
    {
        int count = 0;
        session.SetSessionPreset(GetCapturePresets(count)[preset].preset);
    }
    return true;
}

// The buffer is borrowed: its owner must keep it allocated until the session has stopped, as the
// callback writes through the raw pointer.
void MyAVController::InitTexture(std::uint32_t* buffer, int pitch, int rows)
{
    if (buffer == nullptr)
    {
        m_TextureCache = HostCoreVideo::CreateTextureCache();
        return;
    }
    // The queue reads these once the flag it set has been cleared.
    m_BufferPitch = pitch;
    m_BufferRows = rows;
    m_ImageBuffer = buffer;
}

void MyAVController::CopyFlipped(const HostCoreVideo::PixelBuffer& frame, std::uint32_t* buffer, int pitch, int rows)
{
    if (buffer == nullptr || pitch <= 0 || rows <= 0 || frame.bytesPerRow <= 0)
        return;
    const size_t destinationPitch = static_cast<size_t>(pitch) * 4;
    // Rows may be padded on either side, so the smaller stride limits the copy and neither row is
    // overrun.
    const size_t rowBytes = std::min(static_cast<size_t>(frame.bytesPerRow), destinationPitch);
    const int copied = std::min(frame.height, rows);
    const std::uint8_t* source = frame.GetBaseAddress();
    auto* destination = reinterpret_cast<std::uint8_t*>(buffer);
    // The frame is read from its first row on, as it was written, and each
    // row lands at its flipped place.
    const int first = frame.height - copied;
    // With 4 frame rows and a buffer of 3, first is 1: rows 1, 2 and 3 land at 2, 1 and 0, and the
    // frame's top row is dropped. A 480-row frame in a 481-row buffer leaves row 480 untouched,
    // which BaseVideoTexture fills by repeating the edge.
    for (int from = first; from < frame.height; ++from)
        std::memcpy(destination + destinationPitch * static_cast<size_t>(frame.height - 1 - from),
                    source + static_cast<size_t>(from) * frame.bytesPerRow, rowBytes);
}

void MyAVController::CaptureOutputDidOutputSampleBuffer(const HostAVFoundation::CaptureSampleBuffer& sampleBuffer)
{
    // The last frame has not reached the texture yet: this one is late and
    // dropped rather than written over the one being uploaded.
    if (m_IsUpdated.load(std::memory_order_acquire))
        return;
    m_CVImageBuffer.reset();
    const std::shared_ptr<const HostCoreVideo::PixelBuffer>& image = sampleBuffer.imageBuffer;
    if (image == nullptr)
        return;
    // Only the cache path keeps the frame alive past this call; the buffer path copies it below.
    if (m_TextureCache != nullptr)
        m_CVImageBuffer = image;
    // Relaxed stores suffice here, because the release store of the flag at the end publishes them
    // to a thread that reads the flag with acquire.
    m_Width.store(static_cast<std::uint32_t>(image->width), std::memory_order_relaxed);
    m_Height.store(static_cast<std::uint32_t>(image->height), std::memory_order_relaxed);
    m_LastFrameNumber.store(image->frameNumber, std::memory_order_relaxed);
    if (m_ImageBuffer != nullptr)
    {
        // The pixels may be read by the CPU only between lock and unlock.
        image->LockBaseAddress();
        CopyFlipped(*image, m_ImageBuffer, m_BufferPitch, m_BufferRows);
        image->UnlockBaseAddress();
    }
    m_IsUpdated.store(true, std::memory_order_release);
}

void MyAVController::UpdateTexture(TextureID texture)
{
    if (m_TextureCache == nullptr)
        return;
    if (m_CacheTexture != nullptr)
    {
        // The old texture has to be released before the flush, or the cache could not recycle it.
        m_CacheTexture.reset();
        HostCoreVideo::FlushTextureCache(m_TextureCache.get());
    }
    if (m_CVImageBuffer == nullptr)
        return;
    m_CacheTexture = HostCoreVideo::CreateTextureFromImage(m_TextureCache.get(), m_CVImageBuffer.get(), HostCoreVideo::kGLInternalFormatRGBA,
                                                           GetWidth(), GetHeight(), HostCoreVideo::kGLFormatBGRA,
                                                           HostCoreVideo::kGLTypeUnsignedByte);
    if (m_CacheTexture == nullptr)
        return;
    const uintptr_t name = HostCoreVideo::GetTextureCacheName(m_CacheTexture.get());
    TextureNameTable& names = GetTextureNameTable();
    // The cache may hand back the same GL name; the ID then already refers to it and its
    // parameters still hold.
    if (names.Get(texture) == name)
        return;
    // The name the device made for the ID before (its sampler state) goes
    // back to it: the ID now names the cache's texture.
    if (names.Get(texture) != 0 && !m_BoundTexture.IsValid())
        GetGfxDevice().DeleteTexture(texture);
    names.Set(texture, name);
    // A valid m_BoundTexture marks the name as the cache's, so later frames skip the DeleteTexture
    // above.
    m_BoundTexture = texture;
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D,
                      std::numeric_limits<float>::infinity());
    // Filtering and wrapping belong to the GL texture object, so a new name needs them set again.
    device.SetTextureParams(texture, kTextureDimension2D, kTexFilterBilinear, kTexWrapClamp, 1, false);
}

void MyAVController::ReleaseCacheTexture()
{
    // The texture and the frame go before the cache they were used with. On the buffer path
    // nothing more is left to do.
    m_CacheTexture.reset();
    m_CVImageBuffer.reset();
    if (m_TextureCache == nullptr)
        return;
    // The cache deletes its GL texture: the engine's ID must not name it on.
    if (m_BoundTexture.IsValid() && HasTextureNameTable() && IsGfxDeviceCreated())
    {
        GetTextureNameTable().Erase(m_BoundTexture);
        GetGfxDevice().InvalidateState();
    }
    m_BoundTexture = TextureID();
    m_TextureCache.reset();
}

void MyAVController::Start()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StartRunning();
}

// Keeps the session, so Start can resume it; after Stop, InitCapture is needed first.
void MyAVController::Pause()
{
    if (m_CaptureSession != nullptr)
        m_CaptureSession->StopRunning();
}

// Each step checks for null, so the destructor may repeat an explicit Stop. The order matters:
// frames are stopped and the delegate detached before ReleaseCacheTexture drops m_CVImageBuffer,
// which the callback writes.
void MyAVController::Stop()
{
    if (m_CaptureSession != nullptr)
    {
        m_CaptureSession->StopRunning();
        m_CaptureSession->RemoveInput();
        m_CaptureSession->RemoveOutput();
    }
    if (m_CaptureOutput != nullptr)
        m_CaptureOutput->SetSampleBufferDelegate(nullptr, nullptr);
    // The last reference to "cameraQueue" goes with the output: its thread is joined.
    m_CaptureOutput.reset();
    m_CaptureInput.reset();
    m_CaptureSession.reset();
    ReleaseCacheTexture();
}

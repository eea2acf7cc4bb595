#pragma once
// A texture whose pixels come from a camera of the device: the requested
// size, frame rate and device, a capture session (made on the first Play)
// and its latest frame, BGRA32 rows from the top. The frame stays on the
// CPU: scripts read it through the pixel calls. Main thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/textures/base/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace HostAVFoundation
{
class CaptureSession;
}

/// One capture device as scripts list it.
struct WebCamDeviceInfo
{
    std::string name;
    bool frontFacing = false;
};

class WebCamTexture : public Texture
{
    REGISTER_DERIVED_CLASS(WebCamTexture, Texture)

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    int GetDimension() const override { return kTextureDimension2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    /// The frame's size while there is a session, else the requested one.
    int GetDataWidth() const override;
    int GetDataHeight() const override;
    bool HasMipMap() const override { return false; }
    int GetMipmapCount() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    void Play();
    void Pause();
    void Stop();
    /// Takes the session's frame when one arrived; then sets the
    /// updated-this-frame flag, which only UpdateAll clears.
    void Update();
    /// The loop's step: every living camera texture in creation order, its
    /// flag cleared, then updated while playing. Main thread.
    static void UpdateAll();
    /// Engine shut-down: every living camera texture stopped.
    static void StopAll();
    /// Level loading: every living camera texture paused.
    static void PauseAll();

    bool IsPlaying() const { return m_IsPlaying; }
    /// Whether the capture session exists (a paused capture counts).
    bool IsCaptureRunning() const { return m_Session != nullptr; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    bool IsReadable() const { return m_IsReadable; }
    /// False, with the reason reported, while playing.
    bool SetReadable(bool readable);

    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }

    /// The latest frame (BGRA32, rows from the top); null before the first.
    const UInt8* GetFrameData() const;
    int GetFrameRowBytes() const;

    /// By the screen orientation (1 to 4) and the camera's side.
    int GetVideoRotationAngle(int screenOrientation) const;
    bool IsVideoVerticallyMirrored() const;

    /// The stored name when set, else the first camera's, else "no camera available.".
    std::string GetDefaultDeviceName() const;
    /// The capture devices, then the names of registered video-texture
    /// factories the capture devices do not already have.
    static std::vector<WebCamDeviceInfo> GetDevices();

private:
    bool IsFrontFacing() const;

    std::unique_ptr<HostAVFoundation::CaptureSession> m_Session;
    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;
};

void RegisterClass_WebCamTexture();

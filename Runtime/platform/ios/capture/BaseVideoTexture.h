#pragma once
// The base of textures whose pixels come from a live video source: the
// CPU copy of the latest frame (BGRA or ARGB words, rows bottom-up, one
// spare row before the image and, on devices without non-power-of-two
// textures, one more column and row that repeat the edge), its upload into
// the device texture each frame a new one came, and play, pause and stop.
// Every living video texture is in one list that the loop's step, level
// loading and shut-down walk. Main thread.

#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/textures/base/Texture.h"

#include <cstdint>

class BaseVideoTexture : public Texture
{
public:
    typedef Texture Super;

    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    size_t GetAllocatedSize() const override;
    int GetDimension() const override { return kTextureDimension2D; }
    bool ExtractImage(ImageReference& image, int frame) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int GetMipmapCount() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    virtual void Update() = 0;
    virtual bool Play();
    virtual bool Pause();
    virtual bool Stop();
    virtual bool IsPlaying() const { return m_IsPlaying; }
    /// Two operations video textures leave empty.
    virtual void Unused1() {}
    virtual void Unused2() {}
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual TextureFormat GetBufferTextureFormat() const { return TextureFormat::ARGB32; }
    virtual bool CanSetReadable(bool readable) const { return readable; }

    /// Sizes the texture and its buffer for frames of width x height and
    /// makes the device texture; reports and does nothing more when the
    /// buffer's size overflows.
    void InitVideoMemory(int width, int height);
    /// The buffer into the device texture, its edge repeated first.
    void UploadTextureData();
    /// Frees the buffer; sizes and the device texture stay.
    void ReleaseVideoMemory();
    /// Sets the mode when CanSetReadable allows it; returns that answer.
    bool SetReadable(bool readable);

    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }
    std::uint32_t* GetImageData() const { return m_ImageData; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }

    /// The loop's step: each living video texture's updated flag cleared,
    /// then the playing ones updated, in list order.
    static void UpdateVideoTextures();
    /// Level loading: every one paused.
    static void PauseVideoTextures();
    /// Shut-down: every one stopped, its device texture unloaded and reloaded.
    static void StopVideoTextures();
    /// The living video textures now (tests).
    static int CountVideoTextures();

protected:
    std::uint32_t* m_ImageData = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_PaddedWidth = 16;
    int m_PaddedHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;

private:
    void CreateDeviceTexture();
    void CreateDeviceTextureOnDevice();
    /// The allocation's start (a spare row before m_ImageData).
    std::uint32_t* m_ImageAllocation = nullptr;
};

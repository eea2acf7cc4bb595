#pragma once
// A texture that cameras and scripts render into: a colour and a depth
// surface on the device (multisampled ones with a resolve surface),
// optionally mipmapped, cube-shaped or volumetric. Settings change only
// while it is not created; Create checks every device capability with its
// own message. The active render target lives on the device. Main thread.

#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/textures/base/Texture.h"

bool RenderTextureFormatIsDepth(int format);
bool RenderTextureFormatNeedsHalfFloatFilter(int format);
/// Bytes of one pixel of the colour format (the memory estimate's).
int RenderTextureFormatBytesPerPixel(int format);
/// Bytes a render texture of that description takes on the device: its
/// colour (none for depth formats the device samples directly), x 6 for a
/// cube, x depth for a volume, a third more with mip maps, and its depth buffer.
size_t EstimateRenderTextureMemory(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipMaps);

class RenderTexture : public Texture
{
    REGISTER_DERIVED_CLASS(RenderTexture, Texture)
    DECLARE_OBJECT_SERIALIZE()

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The memory estimate times the sample count.
    size_t GetAllocatedSize() const override;

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetMipmapCount() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }

    // Setters, each refused with its message once created.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipmap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetEnableRandomWrite(bool enable);
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetEnableRandomWrite() const { return m_EnableRandomWrite; }
    bool GetFlipWhenActive() const { return m_FlipWhenActive; }
    /// Whether the previous contents may be dropped when the texture is handed out again.
    bool GetDiscardHint() const { return m_SurfaceFlagsHint; }
    void SetDiscardHint(bool discard) { m_SurfaceFlagsHint = discard; }
    /// Passed to the device as an option of the depth surface when it is created.
    bool GetDepthSurfaceOption() const { return m_DepthSurfaceFlag; }
    void SetDepthSurfaceOption(bool option) { m_DepthSurfaceFlag = option; }
    void SetFlipWhenActive(bool flip) { m_FlipWhenActive = flip; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsSecondaryTextureIDUsed() const { return m_SecondaryTexIDUsed; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolvedColorSurface() const { return m_ResolvedColorSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }

    /// Makes the texture (created first when needed) or the screen (null) the target.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int cubeFace = -1, int flags = 0);
    /// flags bit 0: leave the viewport; bit 1: resolve and re-bind even when unchanged.
    static bool SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                 RenderTexture* texture, int mipLevel, int cubeFace, int flags);
    /// The device's sRGB write mode for the new target.
    static void MakeActive(RenderTexture* texture);
    static RenderTexture* GetActive();

    void DiscardContents();
    void DiscardContents(bool discardColor, bool discardDepth);
    void MarkRestoreExpected();
    void ResolveAntiAliasedSurface();
    void GrabPixels(int x, int y, int width, int height);
    /// Makes the texel height's sign follow `positive` on devices that flip render textures.
    bool ApplyTexelSizeFlip(bool positive);
    void SetGlobalShaderProperty(const char* propertyName);
    static bool SupportsStencil(const RenderTexture* texture);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// The screen becomes the target and every render texture is released.
    static void ReleaseAll();

private:
    void DestroySurfaces();
    void UpdateTexelSize();
    size_t EstimateMemory() const;
    bool IsPowerOfTwoSize() const;
    /// The mip flag the device rules allow for the current settings.
    bool DeviceAllowsMipMap(bool requested) const;

    int m_Width = 256;
    int m_Height = 256;
    int m_AntiAliasing = 1;
    int m_VolumeDepth = 1;
    int m_ColorFormat = kRTFormatARGB32;
    int m_DepthFormat = kDepthFormat24;
    int m_Dimension = kTextureDimension2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_EnableRandomWrite = false;
    bool m_SurfaceFlagsHint = false;
    bool m_DepthSurfaceFlag = false;
    bool m_FlipWhenActive = true;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolvedColorSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int64_t m_RegisteredSize = 0;
    bool m_SecondaryTexIDUsed = false;
    bool m_Listed = false;
};

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
        transfer.Transfer(m_DepthFormat, "m_DepthFormat");
        transfer.Transfer(m_ColorFormat, "m_ColorFormat");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Transfer(m_GenerateMips, "m_GenerateMips");
        transfer.Transfer(m_SRGB, "m_SRGB");
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    }
}

void RegisterClass_RenderTexture();

/*
 * Keeps a render target as plain settings plus up to three device surfaces: color, resolved color
 * and depth. Create turns the settings into surfaces and DestroySurfaces drops them; in between,
 * the setters refuse changes, so a caller releases, changes and creates again. SetActive creates
 * on demand and hands the surfaces to SetActiveBuffers, which resolves the previous multisampled
 * target before it binds the new one. AwakeAfterLoad brings loaded settings into range and enters
 * the texture in a shared list, which ReleaseAll walks. The active texture itself is remembered by
 * the device, not here.
 */
#include "Runtime/textures/render/RenderTexture.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>
#include <list>

IMPLEMENT_CLASS(RenderTexture)
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

namespace
{
// Bytes per pixel, indexed by color format, so the order must follow the kRTFormat values. A
// format added without an entry would read as 0 bytes.
constexpr int kColorBytes[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
constexpr int kMaxSamples = 8;

// Holds plain pointers and owns nothing, so each listed texture has to take itself out in its
// destructor. The list is built on first use and does not depend on the order of static
// initialization.
std::list<RenderTexture*>& RenderTextures()
{
    static std::list<RenderTexture*> list;
    return list;
}

bool g_RenderTexturesEnabled = true;

bool ValidColorFormat(int format)
{
    return format >= 0 && format < kRTFormatCount;
}

bool DeviceSamplesDepth()
{
    return GetGraphicsCaps().hasNativeDepthTexture;
}

bool DeviceHasMultisampledTargets()
{
    return GetGraphicsCaps().gles.hasMultisample || GetGraphicsCaps().gles.hasMultisampleRenderToTexture;
}

// A multisampled surface the device cannot sample needs a resolve surface.
bool DeviceSamplesMultisampledSurfaces()
{
    return GetGraphicsCaps().gles.hasMultisampleRenderToTexture;
}

// Without a device the answer is false, so a texture loaded that early gets point filtering in
// AwakeAfterLoad.
bool DeviceFiltersHalfFloats()
{
    return IsGfxDeviceCreated() && GetGfxDevice().GetRenderer() == kGfxRendererOpenGLES30;
}

// Sizes the device takes for render targets; the caps hold one limit for all textures.
bool IsRenderTargetSizeSupported(int width, int height)
{
    const int limit = GetGraphicsCaps().maxTextureSize;
    return width <= limit && height <= limit;
}

// Narrower than RenderTextureFormatIsDepth: a depth format the device has no texture support for
// is false here, and Create then gives m_TexID to a color surface.
bool IsDepthColorOnDevice(int format)
{
    return (format == kRTFormatDepth && GetGraphicsCaps().hasNativeDepthTexture) ||
           (format == kRTFormatShadowMap && GetGraphicsCaps().hasShadowSamplers);
}
} // namespace

bool RenderTextureFormatIsDepth(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// The depth formats count too, although they are not half floats, so they also fall back to point
// filtering.
bool RenderTextureFormatNeedsHalfFloatFilter(int format)
{
    return format == kRTFormatARGBHalf || format == kRTFormatRGHalf || format == kRTFormatRHalf ||
           RenderTextureFormatIsDepth(format);
}

int RenderTextureFormatBytesPerPixel(int format)
{
    return ValidColorFormat(format) ? kColorBytes[format] : 0;
}

// The second texture name is for a depth buffer that is sampled beside the color. Create calls
// EnsureTextureID on both names again, since an object may be built before there is a device.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_SecondaryTexID(CreateTextureIDIfDevice())
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // The surfaces go first because they may be tied to the texture names. The map entry is then
    // removed before the name is freed, so that a reused name cannot lead back to this object.
    Release();
    if (m_Listed)
        RenderTextures().remove(this);
    if (m_SecondaryTexID.IsValid())
        TextureIdMap::Remove(m_SecondaryTexID);
    FreeTextureIDIfDevice(m_SecondaryTexID);
}

bool RenderTexture::IsPowerOfTwoSize() const
{
    return IsPowerOfTwo(static_cast<std::uint32_t>(m_Width)) && IsPowerOfTwo(static_cast<std::uint32_t>(m_Height));
}

// The current size plays no part in the answer; Create checks it for powers of two when it decides
// on mipmaps.
bool RenderTexture::DeviceAllowsMipMap(bool requested) const
{
    // Mipmapped targets need power-of-two sizes; volumes take none here.
    return requested && GetGraphicsCaps().hasRenderToTexture && m_Dimension != kTextureDimension3D;
}

// Example: 256x256 with a 4-byte color format, mipmaps and depth format 2 has 65536 pixels. Color
// is 262144 bytes plus 87381 for the mips, depth is 4 * 65536 = 262144, and the total is 611669.
size_t EstimateRenderTextureMemory(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipMaps)
{
    const size_t pixels = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
    // A depth format the device supports keeps its data in the depth surface, so no color bytes
    // are counted. Negative sizes count as 0 pixels.
    size_t color =
        IsDepthColorOnDevice(colorFormat) ? 0 : static_cast<size_t>(RenderTextureFormatBytesPerPixel(colorFormat)) * pixels;
    if (dimension == kTextureDimensionCube)
        color *= 6;
    else if (dimension == kTextureDimension3D)
        color *= static_cast<size_t>(std::max(1, volumeDepth));
    // Each mip level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (mipMaps)
        color += color / 3;
    static const int kDepthBytes[3] = {0, 2, 4};
    // The range test guards the index; a depth format outside 0 to 2 adds nothing.
    const int depth = depthFormat >= 0 && depthFormat <= 2 ? kDepthBytes[depthFormat] : 0;
    return color + pixels * static_cast<size_t>(depth);
}

size_t RenderTexture::EstimateMemory() const
{
    return EstimateRenderTextureMemory(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_Dimension,
                                       m_MipMap && GetGraphicsCaps().hasRenderToTexture);
}

size_t RenderTexture::GetAllocatedSize() const
{
    return EstimateMemory() * static_cast<size_t>(std::max(1, m_AntiAliasing));
}

// Existing surfaces are destroyed before anything is checked, so a failed call does not keep the
// old ones. The settings are then checked, the sample count and the texture names are chosen, and
// the surfaces are made. It can change m_Width and m_Height when the size is over the device's
// limit.
bool RenderTexture::Create()
{
    DestroySurfaces();
    if (!IsGfxDeviceCreated())
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTextureDimensionCube && (!IsPowerOfTwoSize() || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    if (!IsRenderTargetSizeSupported(m_Width, m_Height))
    {
        if (!IsPowerOfTwoSize())
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // The halving below never takes a side under 4, so with a limit of 3 or less the loop
        // would not end.
        if (caps.maxTextureSize <= 3)
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
            return false;
        }
        // Both sides are halved together: with a limit of 2048, 8192x1024 becomes 4096x512 and
        // then 2048x256. A side that would fall under 4 is set to 4, so both stay powers of two.
        while (!IsRenderTargetSizeSupported(m_Width, m_Height))
        {
            m_Width = std::max(4, m_Width / 2);
            m_Height = std::max(4, m_Height / 2);
        }
    }
    // The range check has to come first because the format indexes the caps array.
    if (!ValidColorFormat(m_ColorFormat) || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if (!IsPowerOfTwoSize() && caps.npotRT == kNPOTNone)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTextureDimensionCube && (!caps.hasRenderToCubemap || RenderTextureFormatIsDepth(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTextureDimension3D)
    {
        // Neither device renders into volumes.
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }

    // Only 2D targets are multisampled, and only on devices that can do it; others quietly get one
    // sample. A request for 4 on a cube map gives 1.
    const int samples = (m_Dimension == kTextureDimension2D && DeviceHasMultisampledTargets() && m_AntiAliasing > 0)
                            ? std::min(m_AntiAliasing, kMaxSamples)
                            : 1;
    // Mipmaps are dropped without an error when the size or the sample count rules them out;
    // m_MipMap itself keeps its value.
    const bool mipmaps = DeviceAllowsMipMap(m_MipMap) && IsPowerOfTwoSize() && samples == 1;

    EnsureTextureID(m_TexID);
    EnsureTextureID(m_SecondaryTexID);
    // m_TexID goes to the surface that shaders will read: depth for a depth format, color when the
    // device can sample that surface directly, otherwise the resolved copy. An ID left invalid
    // means the surface has no texture name.
    TextureID colorID, resolveID, depthID;
    bool needsResolve = false;
    m_SecondaryTexIDUsed = false;
    if (IsDepthColorOnDevice(m_ColorFormat))
        depthID = m_TexID;
    else
    {
        if (samples == 1 || DeviceSamplesMultisampledSurfaces())
            colorID = m_TexID;
        else
        {
            resolveID = m_TexID;
            needsResolve = true;
        }
        // Here the depth buffer becomes a second texture next to the color. That needs a 2D target
        // with one sample, and ApplySettings later relies on the flag to reach this name.
        if (m_Dimension == kTextureDimension2D && m_DepthFormat != kDepthFormatNone && samples == 1 &&
            DeviceSamplesDepth())
        {
            depthID = m_SecondaryTexID;
            m_SecondaryTexIDUsed = true;
        }
    }

    uint32_t colorFlags = 0;
    if (m_GenerateMips)
        colorFlags |= 0x80;
    if (mipmaps)
        colorFlags |= 0x02;
    if (m_SRGB)
        colorFlags |= 0x04;
    if (m_EnableRandomWrite)
        colorFlags |= 0x10;
    // True when the depth surface has taken m_TexID. A multisampled color surface that waits for a
    // resolve also has no name, but its sample count keeps it out.
    if (!colorID.IsValid() && samples == 1)
        colorFlags |= 0x40;

    GfxDevice& device = GetGfxDevice();
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_Dimension, m_ColorFormat,
                                                     colorFlags);
    if (samples > 1 && needsResolve)
        m_ResolvedColorSurface =
            device.CreateRenderColorSurface(resolveID, m_Width, m_Height, 1, m_Dimension, m_ColorFormat, colorFlags);
    const uint32_t depthFlags = (m_DepthSurfaceFlag ? 0x20u : 0u) | (m_ColorFormat == kRTFormatShadowMap ? 0x08u : 0u);
    m_DepthSurface =
        device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);
    if (!IsCreated())
    {
        DestroySurfaces();
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        return false;
    }

    // The size is stored, not worked out again later, so DestroySurfaces subtracts exactly what is
    // added here even if the settings have changed by then.
    m_RegisteredSize = static_cast<int64_t>(GetAllocatedSize());
    device.GetFrameStats().renderTextureBytes += m_RegisteredSize;
    m_ColorSpace = m_SRGB ? 1 : 0;
    // Names that were handed to no surface are still invalid and are skipped.
    for (TextureID id : {colorID, resolveID, depthID})
        if (id.IsValid())
            TextureIdMap::Insert(id, this);
    // Has to follow the creation of the surfaces: ApplySettings touches the device only when
    // IsCreated is true.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

// Can be called again without effect, since the handles are null afterwards. If the device is
// already gone, the handles are just dropped and no device call is made.
void RenderTexture::DestroySurfaces()
{
    if (!IsCreated() && m_ResolvedColorSurface == nullptr)
        return;
    if (IsGfxDeviceCreated())
    {
        GfxDevice& device = GetGfxDevice();
        device.GetFrameStats().renderTextureBytes -= m_RegisteredSize;
        device.DestroyRenderSurface(m_ColorSurface);
        device.DestroyRenderSurface(m_ResolvedColorSurface);
        device.DestroyRenderSurface(m_DepthSurface);
    }
    m_RegisteredSize = 0;
    m_ColorSurface = m_ResolvedColorSurface = m_DepthSurface = nullptr;
}

void RenderTexture::Release()
{
    // The device must let go of this texture before its surfaces are destroyed. Switching to the
    // back buffer comes first, while the surfaces still exist and a multisampled one can be
    // resolved.
    if (IsGfxDeviceCreated() && GetActive() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr);
        GetGfxDevice().SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    // Guards the division; with a zero side the previous texel size stays. A 256x128 target gets
    // 0.00390625 and 0.0078125.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
}

// Loaded values can be anything, so they are put in range here, before a later Create uses them.
// The order matters where one setting depends on another.
void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    m_Width = std::max(1, m_Width);
    m_Height = std::max(1, m_Height);
    m_VolumeDepth = std::max(1, m_VolumeDepth);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kMaxSamples);
    if (m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24)
        m_DepthFormat = kDepthFormat24;
    if (RenderTextureFormatIsDepth(m_ColorFormat))
        m_MipMap = false;
    // Must precede the power-of-two test below, which has to see the final height: a cube of
    // 256x100 becomes 256x256 and may keep repeat wrapping.
    if (m_Dimension == kTextureDimensionCube)
        m_Height = m_Width;
    if ((!IsPowerOfTwoSize() && m_TextureSettings.m_WrapMode == kTexWrapRepeat) ||
        RenderTextureFormatIsDepth(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (RenderTextureFormatNeedsHalfFloatFilter(m_ColorFormat) && !DeviceFiltersHalfFloats())
        m_TextureSettings.m_FilterMode = kTexFilterPoint;
    // The flag keeps a texture that awakes more than once from being listed twice, and tells the
    // destructor whether there is an entry to remove.
    if (!m_Listed)
    {
        RenderTextures().push_front(this);
        m_Listed = true;
    }
    UpdateTexelSize();
}

void RenderTexture::ApplySettings()
{
    // The settings are shared by both names, so anisotropy is switched off as soon as either of
    // them holds depth.
    if (RenderTextureFormatIsDepth(m_ColorFormat) || m_SecondaryTexIDUsed)
        m_TextureSettings.m_Aniso = 0;
    // Not created: Create applies the settings. Applying them now would make
    // the device a texture name of no storage that nothing ever deletes.
    if (IsCreated())
    {
        ApplySettingsTo(m_TexID);
        if (m_SecondaryTexIDUsed)
            ApplySettingsTo(m_SecondaryTexID);
    }
    NotifyUsersOfMipBias();
}

// Reports an error on a created texture even when the width is unchanged, unlike the setters that
// compare first. The value is not checked here; Create refuses anything below 1.
void RenderTexture::SetWidth(int width)
{
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    // Compared before the created check, so setting the same value on a live texture is silent.
    if (format == m_DepthFormat)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    // The default is turned into a real format before the comparison, so kRTFormatDefault is not
    // what gets compared when the device names another format.
    if (format == kRTFormatDefault)
        format = IsGfxDeviceCreated() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    if (format == m_ColorFormat)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_ColorFormat = format;
    if (RenderTextureFormatIsDepth(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting dimension of already created render texture is not supported!", GetInstanceID());
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (depth == m_VolumeDepth)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting volume depth of already created render texture is not supported!",
                          GetInstanceID());
        return;
    }
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    // Checked first, so a bad count is reported whether or not the texture is created. Create may
    // still use fewer samples than are stored here.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (samples == m_AntiAliasing)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting anti-aliasing of already created render texture is not supported!",
                          GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipmap)
{
    // The request is filtered before it is compared: asking for mipmaps on a volume, or on a
    // device without render to texture, counts as asking for none and gives no error.
    const bool allowed = DeviceAllowsMipMap(mipmap);
    if (allowed == m_MipMap)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    m_MipMap = allowed;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Can't change mipmap generation of already created RenderTexture", GetInstanceID());
        return;
    }
    // Reached only when generation is on and is to be turned off. With mipmaps and a depth buffer
    // the request is overruled, so the flag stays true.
    if (!generate && m_MipMap && m_DepthFormat != kDepthFormatNone)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer",
                            GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
    {
        ErrorStringObject("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
        return;
    }
    const int hdrFormat = IsGfxDeviceCreated() ? GetGfxDevice().GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    // Depends on the color format at the time of the call, and SetColorFormat does not work it out
    // again, so the format should be set first.
    m_SRGB = sRGB && IsLinearColorSpace() && m_ColorFormat != hdrFormat;
}

void RenderTexture::SetEnableRandomWrite(bool enable)
{
    if (enable == m_EnableRandomWrite)
        return;
    if (IsCreated())
    {
        ErrorStringObject("Can't change random write mode of already created render texture!", GetInstanceID());
        return;
    }
    m_EnableRandomWrite = enable;
}

RenderTexture* RenderTexture::GetActive()
{
    return IsGfxDeviceCreated() ? static_cast<RenderTexture*>(GetGfxDevice().GetActiveRenderTexture()) : nullptr;
}

// Null means the back buffer. A texture that has no surfaces is created here, and if that fails
// the back buffer is bound in its place, so the caller's drawing still has a target.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, int flags)
{
    if (!IsGfxDeviceCreated())
        return false;
    GfxDevice& device = GetGfxDevice();
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    if (texture != nullptr && !texture->IsCreated())
        texture = nullptr;
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        // Without mipmaps only level 0 exists, whatever level was asked for.
        mipLevel = texture->m_MipMap ? mipLevel : 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveBuffers(1, &color, depth, texture, mipLevel, cubeFace, flags);
}

// False does not have to mean failure: it is also returned when the same surfaces were bound
// already. The first color surface alone decides the size, the mip range and whether a switch took
// place.
bool RenderTexture::SetActiveBuffers(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                     RenderTexture* texture, int mipLevel, int cubeFace, int flags)
{
    if (!IsGfxDeviceCreated())
        return false;
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle first = count > 0 ? colors[0] : nullptr;
    const bool realSurface = first != nullptr && !first->backBuffer;
    const int width = realSurface ? first->width : 1;
    const int height = realSurface ? first->height : 1;
    mipLevel = std::clamp(mipLevel, 0, MipLevelCountForSize(width, height, 1) - 1);

    // Read before the new targets are set, since afterwards the device would report the new ones.
    RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    // Bit 2 of flags asks for the resolve even when the color surface stays the same. GetActive
    // still gives the old texture because the device is told of the new one only further down.
    if (first != previousColor || (flags & 2) != 0)
    {
        if (RenderTexture* previous = GetActive())
            if (previous->m_AntiAliasing > 1)
                previous->ResolveAntiAliasedSurface();
    }
    // Repacks the bits for the device: 2 becomes 8, and the bits worth 4 and 8 move down to 1 and
    // 2. For example, flags of 6 give 8 | 1 = 9.
    device.SetRenderTargetsWithFlags(count, colors, depth, mipLevel, cubeFace,
                                     static_cast<uint32_t>(((flags & 2) != 0 ? 8 : 0) | ((flags >> 2) & 3)));
    // The viewport, the projection flip and the active texture are kept when the surfaces did not
    // change. The back buffer never stops here, so its viewport is set from the window each time.
    if (first == previousColor && depth == previousDepth && realSurface)
        return false;
    device.SetActiveRenderTexture(texture);
    // Bit 1 of flags leaves the viewport alone. Otherwise it covers the chosen mip level with at
    // least one pixel a side: 256x64 at level 7 gives 2x1.
    if ((flags & 1) == 0)
    {
        if (texture == nullptr && !realSurface)
        {
            // The screen's viewport is the render manager's window; without one it stays.
            if (GetTextureServices().currentWindowRect != nullptr)
            {
                int window[4] = {0, 0, 0, 0};
                GetTextureServices().currentWindowRect(window);
                device.SetViewport(window[0], window[1], window[2], window[3]);
            }
        }
        else
            device.SetViewport(0, 0, std::max(1, width >> mipLevel), std::max(1, height >> mipLevel));
    }
    // Devices in GL clip space never flip render textures.
    device.SetInvertProjectionMatrix(texture != nullptr && texture->m_FlipWhenActive && !device.UsesGLClipSpace());
    return true;
}

// Binds nothing; it only sets the device's sRGB write state. In linear color space the back buffer
// (null) gets it on, and a texture follows its own m_SRGB.
void RenderTexture::MakeActive(RenderTexture* texture)
{
    if (!IsGfxDeviceCreated())
        return;
    GetGfxDevice().SetSRGBWrite(IsLinearColorSpace() && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::DiscardContents()
{
    DiscardContents(true, true);
}

void RenderTexture::DiscardContents(bool discardColor, bool discardDepth)
{
    if (!IsCreated() || !IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (discardColor)
    {
        if (m_ColorSurface != nullptr)
            device.DiscardContents(m_ColorSurface);
        // The color may exist twice, multisampled and resolved, and both copies are given up
        // together.
        if (m_ResolvedColorSurface != nullptr)
            device.DiscardContents(m_ResolvedColorSurface);
    }
    if (discardDepth && m_DepthSurface != nullptr)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::MarkRestoreExpected()
{
    if (!IsGfxDeviceCreated())
        return;
    for (RenderSurfaceHandle surface : {m_ColorSurface, m_DepthSurface, m_ResolvedColorSurface})
        if (surface != nullptr)
            GetGfxDevice().HintSurfaceReuse(surface);
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    // A resolved surface exists only when Create made one for a device that cannot sample the
    // multisampled surface; in other cases there is nothing to copy.
    if (m_ResolvedColorSurface != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().ResolveColorSurface(m_ColorSurface, m_ResolvedColorSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    // A multisampled texture takes the pixels in its resolved surface. The null test below also
    // ends the call when Create has failed.
    RenderSurfaceHandle target = m_AntiAliasing < 2 ? m_ColorSurface : m_ResolvedColorSurface;
    if (target == nullptr || !IsGfxDeviceCreated())
        return;
    // A negative origin is cut off the size: x = -10 with a width of 100 becomes x = 0 with a
    // width of 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
}

// Sets only the sign of the vertical texel size and keeps its magnitude. True means that it was
// negative before and still is: from 0.01, a first call with false gives -0.01 and returns false,
// a second one returns true.
bool RenderTexture::ApplyTexelSizeFlip(bool positive)
{
    // The OpenGL ES devices never flip render textures.
    if (!IsGfxDeviceCreated() || GetGfxDevice().UsesGLClipSpace())
        return false;
    const bool wasNegative = m_TexelSizeY < 0.0f;
    m_TexelSizeY = positive ? std::abs(m_TexelSizeY) : -std::abs(m_TexelSizeY);
    return wasNegative && m_TexelSizeY < 0.0f;
}

void RenderTexture::SetGlobalShaderProperty(const char* propertyName)
{
    if (GetTextureServices().setGlobalTexture != nullptr)
        GetTextureServices().setGlobalTexture(propertyName, this);
}

bool RenderTexture::SupportsStencil(const RenderTexture* texture)
{
    // Null stands for the back buffer, which is taken to have 24-bit depth; 16-bit depth comes
    // without stencil.
    const int depth = texture != nullptr ? texture->m_DepthFormat : kDepthFormat24;
    return GetGraphicsCaps().hasStencil && depth > kDepthFormat16;
}

void RenderTexture::SetEnabled(bool enabled)
{
    // Surfaces are released only on the change from enabled to disabled. Enabling does not bring
    // them back; the next Create or SetActive does.
    if (!enabled && g_RenderTexturesEnabled)
        ReleaseAll();
    g_RenderTexturesEnabled = enabled;
    SetRenderTexturesEnabled(enabled);
}

bool RenderTexture::IsEnabled()
{
    return g_RenderTexturesEnabled;
}

void RenderTexture::ReleaseAll()
{
    // Done first so that Release does not find one of the textures active and log an error for it.
    // Release leaves the list alone, so the loop can walk it directly.
    SetActive(nullptr);
    for (RenderTexture* texture : RenderTextures())
        texture->Release();
}

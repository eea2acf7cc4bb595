/*
 * Keeps a CPU pixel buffer and a device texture in step for a moving picture. InitVideoMemory
 * fixes the video, padded and buffer sizes, allocates and blanks the buffer in readable mode, and
 * creates the device texture; UploadTextureData then sends the buffer's pixels on. In non-readable
 * mode no buffer is allocated here, and the texture gets just an ID and sampling parameters. The
 * constructor and destructor maintain one shared list, which the static functions walk to update,
 * pause or stop the textures.
 */
#include "Runtime/platform/ios/capture/BaseVideoTexture.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/textures/base/TextureIdMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr std::uint32_t kFillPixel = 255;
/// Blank images below this many bytes are made on the stack.
constexpr size_t kStackBlankBytes = 2000;

dynamic_array<BaseVideoTexture*>& VideoTextures()
{
    static dynamic_array<BaseVideoTexture*> textures(kMemTexture);
    return textures;
}

// Rounds a side up only where the device lacks non-power-of-two textures: there 640 becomes 1024
// and 480 becomes 512. Zero and negative sides come back unchanged, so the cast to unsigned never
// sees them.
int PaddedSide(int side)
{
    if (GetGraphicsCaps().npot != kNPOTNone || side <= 0)
        return side;
    return static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(side)));
}
} // namespace

BaseVideoTexture::BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    // The list's capacity doubles from one.
    VideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    const auto it = std::find(textures.begin(), textures.end(), this);
    if (it != textures.end())
        textures.erase(it);
    if (IsGfxDeviceCreated() && m_TexID.m_ID != 0)
        GetGfxDevice().DeleteTexture(m_TexID);
}

// Counts the padded device texture at 4 bytes a pixel, not the CPU buffer: 640 x 480 padded to
// 1024 x 512 gives 2,097,152.
size_t BaseVideoTexture::GetAllocatedSize() const
{
    return static_cast<size_t>(m_PaddedWidth) * static_cast<size_t>(m_PaddedHeight) * 4;
}

bool BaseVideoTexture::ExtractImage(ImageReference& image, int) const
{
    if (m_ImageData == nullptr)
        return false;
    // The stride is the buffer's width but the image is the video's, so a repeated edge column or
    // row is not extracted.
    ImageReference source(m_VideoWidth, m_VideoHeight, m_BufferWidth * 4, GetBufferTextureFormat(), m_ImageData);
    image.BlitImage(source, 1);
    return true;
}

bool BaseVideoTexture::Play()
{
    m_IsPlaying = true;
    return true;
}

bool BaseVideoTexture::Pause()
{
    m_IsPlaying = false;
    return false;
}

bool BaseVideoTexture::Stop()
{
    m_IsPlaying = false;
    return false;
}

void BaseVideoTexture::InitVideoMemory(int width, int height)
{
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_PaddedWidth = PaddedSide(width);
    m_PaddedHeight = PaddedSide(height);
    // One extra column and row are taken only where padding leaves room. 640 padded to 1024 gives
    // min(641, 1024) = 641; unpadded, min(641, 640) stays 640.
    m_BufferWidth = std::min(m_VideoWidth + 1, m_PaddedWidth);
    m_BufferHeight = std::min(m_VideoHeight + 1, m_PaddedHeight);

    if (m_IsReadable)
    {
        const int rows = m_BufferHeight;
        // Tested first because rows + 1 below is computed as an int.
        if (rows == std::numeric_limits<int>::max())
        {
            ErrorString("integer overflow in addition");
            return;
        }
        // The extra row is the spare one before the image. A 641 x 481 buffer needs 641 * 482 =
        // 308,962 pixels, or 1,235,848 bytes. The byte count must fit an int because the uploads
        // pass it as one.
        const std::int64_t pixels = static_cast<std::int64_t>(m_BufferWidth) * (rows + 1);
        if (m_BufferWidth < 0 || rows < 0 || pixels > std::numeric_limits<int>::max() ||
            pixels * 4 > std::numeric_limits<int>::max())
        {
            ErrorString("integer overflow in multiplication");
            return;
        }
        // Frees the buffer of an earlier call and nulls both pointers, so a failed allocation
        // leaves m_ImageData null.
        ReleaseVideoMemory();
        m_ImageAllocation = static_cast<std::uint32_t*>(
            VELTO_MALLOC_ALIGNED(GetMemoryLabel(), static_cast<size_t>(pixels) * 4, 16));
        if (m_ImageAllocation == nullptr)
        {
            ErrorString("The video texture's buffer could not be allocated");
            return;
        }
        std::memset(m_ImageAllocation, 0, static_cast<size_t>(m_BufferWidth) * 4);
        // The image starts one row into the allocation. The 16-byte alignment therefore holds for
        // m_ImageData only when the buffer width is a multiple of 4.
        m_ImageData = m_ImageAllocation + m_BufferWidth;
        std::fill_n(m_ImageData, static_cast<size_t>(m_BufferWidth) * static_cast<size_t>(rows), kFillPixel);
    }
    CreateDeviceTexture();
}

void BaseVideoTexture::CreateDeviceTexture()
{
    // The sizes hold without a device (the data builder, tests): only the
    // device's part waits for one.
    if (IsGfxDeviceCreated())
        CreateDeviceTextureOnDevice();
    // Scales texture coordinates to the part the video covers: 640 of 1024 gives 0.625, 480 of 512
    // gives 0.9375.
    SetUVScale(static_cast<float>(m_VideoWidth) / static_cast<float>(m_PaddedWidth),
               static_cast<float>(m_VideoHeight) / static_cast<float>(m_PaddedHeight));
    NotifyUVScaleChanged();
}

void BaseVideoTexture::CreateDeviceTextureOnDevice()
{
    GfxDevice& device = GetGfxDevice();
    EnsureTextureID(m_TexID);
    const int colorSpace = GetUploadColorSpace();
    if (m_IsReadable)
    {
        device.DeleteTexture(m_TexID);
        const TextureFormat format = GetBufferTextureFormat();
        // The buffer can supply the first upload only if it covers the whole padded texture.
        // Otherwise a blank image of the padded size creates the storage, and UploadTextureData
        // later overwrites just the buffer's area.
        if (m_PaddedWidth == m_BufferWidth && m_PaddedHeight == m_BufferHeight && m_ImageData != nullptr)
        {
            const int bytes = m_BufferWidth * m_BufferHeight * 4;
            device.UploadTexture2D(m_TexID, kTextureDimension2D, reinterpret_cast<const uint8_t*>(m_ImageData), bytes,
                                   m_PaddedWidth, m_PaddedHeight, format, 1, 1, 0, 0, colorSpace);
        }
        else
        {
            const size_t pixels = static_cast<size_t>(m_PaddedWidth) * static_cast<size_t>(m_PaddedHeight);
            std::uint32_t stackBlank[kStackBlankBytes / 4];
            std::vector<std::uint32_t> heapBlank;
            std::uint32_t* blank = stackBlank;
            // A 16 x 16 blank takes 1,024 bytes and stays on the stack; 32 x 32 takes 4,096 and
            // goes to the vector, which must live until the upload returns.
            if (pixels * 4 >= kStackBlankBytes)
            {
                heapBlank.resize(pixels);
                blank = heapBlank.data();
            }
            std::fill_n(blank, pixels, kFillPixel);
            device.UploadTexture2D(m_TexID, kTextureDimension2D, reinterpret_cast<const uint8_t*>(blank),
                                   static_cast<int>(pixels * 4), m_PaddedWidth, m_PaddedHeight, format, 1, 1, 0, 0,
                                   colorSpace);
        }
        TextureIdMap::Insert(m_TexID, this);
        m_DidUpdateThisFrame = true;
    }
    device.SetTextureParams(m_TexID, kTextureDimension2D, kTexFilterBilinear, kTexWrapClamp, 1, false);
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageData == nullptr)
    {
        // Without a buffer a non-readable texture still counts as updated, since its pixels reach
        // the device another way; a readable one has nothing to show.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    const size_t pitch = static_cast<size_t>(m_BufferWidth);
    // Repeats the last video row in the spare one, so bilinear filtering at the edge blends with
    // the same colour and not with the fill. A height of at least 2 here means there is a video
    // row to copy.
    if (m_BufferHeight > m_VideoHeight && m_BufferHeight >= 2)
        std::memcpy(m_ImageData + pitch * m_VideoHeight, m_ImageData + pitch * (m_VideoHeight - 1), pitch * 4);
    // Does the same for the column. The loop covers m_BufferHeight rows, so the repeated row gets
    // its corner pixel too.
    if (m_BufferWidth > m_VideoWidth && m_BufferWidth > 1)
        for (int row = 0; row < m_BufferHeight; ++row)
            m_ImageData[pitch * row + m_VideoWidth] = m_ImageData[pitch * row + m_VideoWidth - 1];
    if (IsGfxDeviceCreated())
        GetGfxDevice().UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageData),
                                              m_BufferWidth * m_BufferHeight * 4, 0, 0, 0, m_BufferWidth,
                                              m_BufferHeight, GetBufferTextureFormat(), GetUploadColorSpace());
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    // m_ImageAllocation is what must be freed, as m_ImageData points inside it. Nulling both lets
    // this run repeatedly.
    if (m_ImageAllocation != nullptr)
        VELTO_FREE(GetMemoryLabel(), m_ImageAllocation);
    m_ImageAllocation = nullptr;
    m_ImageData = nullptr;
}

// Changes only the flag; the buffer and device texture follow at the next InitVideoMemory. The
// default CanSetReadable refuses false.
bool BaseVideoTexture::SetReadable(bool readable)
{
    const bool allowed = CanSetReadable(readable);
    if (allowed)
        m_IsReadable = readable;
    return allowed;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    // Indexed, the size read again each time: an update may make or destroy
    // video textures.
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        BaseVideoTexture* texture = textures[i];
        // Cleared for paused textures as well, and before Update, so a flag set during Update
        // lasts until the next pass.
        texture->m_DidUpdateThisFrame = false;
        if (texture->m_IsPlaying)
            texture->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i]->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    dynamic_array<BaseVideoTexture*>& textures = VideoTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // Stop is virtual, so a subclass can release its source here. The two calls after it are
        // empty in this class and act only where overridden.
        textures[i]->Stop();
        textures[i]->UnloadFromGfxDevice(false);
        textures[i]->UploadToGfxDevice();
    }
}

int BaseVideoTexture::CountVideoTextures()
{
    return static_cast<int>(VideoTextures().size());
}

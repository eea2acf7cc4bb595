/*
 * Keeps a volume texture's voxels in CPU memory, edits them there and sends them to the device.
 * One buffer holds the whole mip chain, largest mip first and slice after slice, and its byte size
 * is worked out from the sides, format and mip count. Init or BeginReadVoxels provides the buffer;
 * pixel calls change only that copy, and Apply or UploadTexture passes it on. The buffer and the
 * device texture are released separately, so either can exist without the other.
 */
#include "Runtime/textures/volume/Texture3D.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/image/formats/MipChain.h"
#include "Runtime/image/pixels/ImagePixels.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/base/TextureIdMap.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(Texture3D)
IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

namespace
{
constexpr int kMaxVolumeSide = 1024;

bool AllPowersOfTwo(int width, int height, int depth)
{
    return IsPowerOfTwo(static_cast<std::uint32_t>(width)) && IsPowerOfTwo(static_cast<std::uint32_t>(height)) &&
           IsPowerOfTwo(static_cast<std::uint32_t>(depth));
}

// Adds up the mips before mipCount, halving each side down to 1. A 4 x 4 x 4 volume at 4 bytes per
// pixel has 64 + 8 + 1 = 73 voxels over 3 mips, so 292 bytes. The 64-bit sum lets Init see sizes
// too large for m_DataSize.
UInt64 VolumeBytes(int width, int height, int depth, TextureFormat format, int mipCount)
{
    UInt64 total = 0;
    const UInt64 pixel = static_cast<UInt64>(std::max(0, TextureFormatBytesPerPixel(format)));
    for (int mip = 0; mip < mipCount; ++mip)
        total += pixel * static_cast<UInt64>(std::max(1, width >> mip)) * static_cast<UInt64>(std::max(1, height >> mip)) *
                 static_cast<UInt64>(std::max(1, depth >> mip));
    return total;
}

// Reserves one pixel more than asked for, aligned to 32 bytes; m_DataSize does not count that
// extra pixel.
UInt8* AllocateVoxels(size_t size, TextureFormat format)
{
    return static_cast<UInt8*>(
        VELTO_MALLOC_ALIGNED(kMemTexture, size + static_cast<size_t>(TextureFormatBytesPerPixel(format)), 32));
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreeVoxels();
    DestroyTexture();
}

void Texture3D::FreeVoxels()
{
    if (m_VoxelData != nullptr)
        VELTO_FREE(kMemTexture, m_VoxelData);
    m_VoxelData = nullptr;
}

// Drops the device texture but leaves the voxels alone, so a later UploadTexture can create it
// again.
bool Texture3D::ReleaseResources()
{
    DestroyTexture();
    return Texture::ReleaseResources();
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
}

int Texture3D::GetMipmapCount() const
{
    return m_MipMap ? MipLevelCountForSize(m_Width, m_Height, m_Depth) : 1;
}

// A mip starts where the ones before it end: in the 4 x 4 x 4 example mip 0 is at 0 and mip 2 at
// (64 + 8) * 4 = 288.
size_t Texture3D::MipOffset(int mip) const
{
    return static_cast<size_t>(VolumeBytes(m_Width, m_Height, m_Depth, m_Format, mip));
}

bool Texture3D::Init(int width, int height, int depth, TextureFormat format, bool mipmap)
{
    if (!AllPowersOfTwo(width, height, depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (static_cast<int>(format) > static_cast<int>(TextureFormat::AlphaLum16) || !TextureFormatIsValid(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxVolumeSide || height > kMaxVolumeSide || depth > kMaxVolumeSide)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int mipCount = mipmap ? MipLevelCountForSize(width, height, depth) : 1;
    const UInt64 size = VolumeBytes(width, height, depth, format, mipCount);
    // Keeps the size within the unsigned m_DataSize: 1024 x 1024 x 1024 at 4 bytes per pixel is
    // 4294967296 bytes and is refused, although each side is allowed.
    if (size > 0xFFFFFFF0ull)
        return false;
    // The new buffer is allocated before the old one is freed, so a failure up to here leaves the
    // existing texture whole.
    UInt8* voxels = AllocateVoxels(static_cast<size_t>(size), format);
    if (voxels == nullptr)
        return false;
    // New voxels hold a fixed byte pattern, not zeros, until they are written.
    std::memset(voxels, 0xCD, static_cast<size_t>(size));
    FreeVoxels();
    DestroyTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipmap;
    m_DataSize = static_cast<unsigned>(size);
    m_VoxelData = voxels;
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

// Prepares the buffer for voxels about to be read, using the sizes and format already in the
// fields. The size computed from them, m_DataSize and dataBytes must all agree; otherwise the
// buffer would not match the offsets used later. True means m_VoxelData is ready to be filled.
bool Texture3D::BeginReadVoxels(unsigned dataBytes)
{
    FreeVoxels();
    DestroyTexture();
    const bool sizesValid = AllPowersOfTwo(m_Width, m_Height, m_Depth) && m_Width <= kMaxVolumeSide &&
                            m_Height <= kMaxVolumeSide && m_Depth <= kMaxVolumeSide && TextureFormatIsValid(m_Format) &&
                            static_cast<int>(m_Format) <= static_cast<int>(TextureFormat::AlphaLum16);
    const UInt64 expected = sizesValid ? VolumeBytes(m_Width, m_Height, m_Depth, m_Format, GetMipmapCount()) : 0;
    if (!sizesValid || expected != m_DataSize || dataBytes != m_DataSize)
    {
        ErrorStringObject(FormatString("Texture3D '%s' has %u bytes of voxels where its sizes (%dx%dx%d, format %d) "
                                       "need %llu",
                                       GetName(), dataBytes, m_Width, m_Height, m_Depth, static_cast<int>(m_Format),
                                       static_cast<unsigned long long>(expected)),
                          GetInstanceID());
        // The old voxels are already freed, so the size is cleared to match the missing buffer.
        m_DataSize = 0;
        return false;
    }
    if (dataBytes == 0)
        return false;
    m_VoxelData = AllocateVoxels(dataBytes, m_Format);
    if (m_VoxelData == nullptr)
    {
        m_DataSize = 0;
        return false;
    }
    SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    return true;
}

bool Texture3D::UploadTexture(bool forceNew)
{
    if (!IsGfxDeviceCreated() || !GetGraphicsCaps().has3DTexture || m_VoxelData == nullptr)
        return false;
    EnsureTextureID(m_TexID);
    // The final argument is 1 when forced or when no device texture is in place. Init and
    // BeginReadVoxels destroy the old one, so the next upload after a change of size counts as
    // new.
    GetGfxDevice().UploadTexture3D(m_TexID, m_VoxelData, static_cast<int>(m_DataSize), m_Width, m_Height, m_Depth,
                                   m_Format, GetMipmapCount(), (forceNew || !m_TextureUploaded) ? 1u : 0u);
    TextureIdMap::Insert(m_TexID, this);
    Texture::ApplySettings();
    m_TextureUploaded = true;
    return true;
}

void Texture3D::DestroyTexture()
{
    if (m_TextureUploaded && IsGfxDeviceCreated())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_TextureUploaded = false;
}

void Texture3D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    if ((mode & ~kInstantiateOrCreateFromCodeAwakeFromLoad) != 0 || m_VoxelData != nullptr)
        UploadTexture(false);
}

// The mips are rebuilt before the upload so that the device receives them together with the edited
// top mip.
void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

// Works in place on the buffer, which already has room for the chain when m_MipMap is set. Without
// mips or voxels it returns quietly.
void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_VoxelData == nullptr)
        return;
    if (TextureFormatIsCompressed(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    BuildMipChain(m_VoxelData, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::ExtractImage(ImageReference& image, int) const
{
    if (m_VoxelData == nullptr)
        return false;
    // Covers only the first m_Height rows, so the image shows the first depth slice of mip 0,
    // scaled to the caller's size.
    ImageReference slice(m_Width, m_Height, GetRowSize(m_Width, m_Format), m_Format, m_VoxelData, m_DataSize);
    image.BlitImage(slice, kBlitScaleBilinear);
    return true;
}

void Texture3D::SetPixels(int count, const ColorRGBAf* colors, int mip)
{
    if (colors == nullptr || count == 0)
        return;
    if (m_VoxelData == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return;
    }
    if (mip < 0 || mip >= GetMipmapCount())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    const int width = std::max(1, m_Width >> mip);
    // Slices follow one another, so the mip is treated as one tall 2D image: mip 1 of a 16 x 16 x
    // 16 volume is 8 wide and 8 * 8 = 64 rows high.
    const int height = std::max(1, m_Height >> mip) * std::max(1, m_Depth >> mip);
    const size_t offset = MipOffset(mip);
    SetImagePixels(m_VoxelData + offset, m_DataSize - offset, width, height, m_Format, 0, 0, width, height, count,
                   colors);
}

bool Texture3D::GetPixels(ColorRGBAf* colors, int count, int mip) const
{
    // A null array counts as nothing to do and succeeds, even when there are no voxels.
    if (colors == nullptr)
        return true;
    if (m_VoxelData == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= GetMipmapCount())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const int width = std::max(1, m_Width >> mip);
    const int height = std::max(1, m_Height >> mip) * std::max(1, m_Depth >> mip);
    // The array must hold the whole mip, all slices included: 8 * 64 = 512 colours for mip 1 of a
    // 16 x 16 x 16 volume. A larger array is fine.
    if (static_cast<long long>(width) * height > count)
    {
        ErrorStringObject("GetPixels: the colour array is too small for the mip", GetInstanceID());
        return false;
    }
    const size_t offset = MipOffset(mip);
    return GetImagePixels(m_VoxelData + offset, m_DataSize - offset, width, height, m_Format, 0, 0, width, height,
                          colors);
}

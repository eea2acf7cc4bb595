/*
 * Keeps a 2D texture's pixels in memory and turns them into device textures. One block holds the
 * images back to back, each a full mip chain of m_CompleteImageSize bytes, and comes from the heap
 * or from a mapped file. Loading checks the sizes in BeginReadImageData before MapImageData or
 * AllocateReadImageData supplies the block; awakening then uploads it. When the device cannot take
 * the size as it is, UploadTexture makes two textures, one stretched to the device size and one
 * padded to it. After an upload, textures that are not readable lose their pixels, and
 * UploadToGfxDevice has to reread them from the file.
 */
#include "Runtime/textures/texture2d/Texture2D.h"

#include "Runtime/objects/serialize/BinaryReadTransfer.h"

#include "Runtime/core/math/PowerOfTwo.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/formats/CompressedBlocks.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/image/formats/MipChain.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <algorithm>
#include <cstring>
#include <limits>

IMPLEMENT_CLASS(Texture2D)
IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

namespace
{
constexpr size_t kTextureDataAlignment = 32;
/// Pixels read from a file on disk are mapped from this size up.
constexpr unsigned kPixelsMappedInPlace = 16 * 1024;
// Upper bound for the image count in loaded data; BeginReadImageData rejects anything above it.
constexpr int kMaxSerializedImageCount = 6;

// Mip chains summed in 64 bits: sides up to 10000 in 16-byte pixels pass 2^31.
UInt64 FrameBytes64(int width, int height, TextureFormat format, bool mipmaps)
{
    return MipChainByteSize64(width, height, format, mipmaps ? MipLevelCountForSize(width, height, 1) : 1);
}

// Takes the position of the highest set bit: 8 has 28 leading zeros, so the result is 3. Values
// below 1 are raised to 1 because __builtin_clz is undefined for 0.
int Log2OfPowerOfTwo(int value)
{
    return 31 - __builtin_clz(static_cast<unsigned>(std::max(1, value)));
}
} // namespace

// Counts the halvings between the two sizes after rounding both up to powers of two, and takes the
// larger count of the two axes. For 100x50 into 30x30 the width goes from 128 to 32, two steps,
// and the height from 64 to 32, one step, so the result is 2. A larger destination gives 0. The
// result ignores how many levels exist, so callers clamp it.
int BestMipForSize(int width, int height, int destWidth, int destHeight)
{
    const int byWidth = Log2OfPowerOfTwo(static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(std::max(1, width))))) -
                        Log2OfPowerOfTwo(static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(std::max(1, destWidth)))));
    const int byHeight =
        Log2OfPowerOfTwo(static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(std::max(1, height))))) -
        Log2OfPowerOfTwo(static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(std::max(1, destHeight)))));
    return std::max({byWidth, byHeight, 0});
}

// Rounds up to whole blocks first and then, where the device needs it, to a power of two. With a
// block size of 4, a side of 10 becomes 12, and 16 if powers of two are required. Compressed
// formats need the second step even where restricted support would accept other sizes for plain
// ones.
int GetDeviceTextureSize(int size, bool hasMipMap, TextureFormat format)
{
    const int block = TextureFormatBlockSize(format);
    size = (size + block - 1) / block * block;
    const int npot = GetGraphicsCaps().npot;
    if (TextureFormatIsCompressed(format) && npot <= kNPOTRestricted)
        size = static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(size)));
    if (IsNonPowerOfTwoTextureAllowed(hasMipMap))
        return size;
    return static_cast<int>(NextPowerOfTwo(static_cast<std::uint32_t>(size)));
}

size_t Texture2D::GetImageSize(int width, int height, TextureFormat format)
{
    return static_cast<size_t>(GetImageSize64(width, height, format));
}

// Without a device the ID is not created here; UploadTexture makes sure of both IDs before it uses
// them.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_UnscaledTexID(CreateTextureIDIfDevice())
{
}

Texture2D::~Texture2D()
{
    // AwakeAfterLoadThreaded queues a plain pointer to this object, so it has to leave the queue
    // before anything is torn down.
    RemoveTextureFromUploadQueue(this);
    FreeTextureData(m_TexData);
    m_TexData = nullptr;
    Texture2D::ReleaseResources();
}

// The device textures are deleted while their IDs are still valid. The map entry for the unscaled
// ID goes before the ID itself is released, so the map does not keep an ID that no longer belongs
// to this texture.
bool Texture2D::ReleaseResources()
{
    DestroyTexture();
    if (m_UnscaledTexID.IsValid())
        TextureIdMap::Remove(m_UnscaledTexID);
    FreeTextureIDIfDevice(m_UnscaledTexID);
    return Texture::ReleaseResources();
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings = GLTextureSettings();
}

// Allocates one pixel more than asked for; formats without a positive pixel size get no such
// slack. The result is null on overflow or when memory runs out, and the caller has to free it
// with FreeTextureData.
UInt8* Texture2D::AllocateTextureData(size_t size, TextureFormat format, bool fill) const
{
    const size_t extra = static_cast<size_t>(std::max(0, TextureFormatBytesPerPixel(format)));
    // Subtracting from the maximum keeps the test itself from wrapping, which size + extra could
    // do.
    if (size > std::numeric_limits<size_t>::max() - extra - kTextureDataAlignment)
        return nullptr;
    // FreeTextureData works out the same label again, so the two choices have to change together.
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    UInt8* data = static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(label, size + extra, kTextureDataAlignment));
    if (data != nullptr && fill)
        std::memset(data, 0xCD, size + extra);
    return data;
}

// Tells a mapped block from a heap block by comparing addresses, and closes the mapping instead of
// freeing it. It also takes the temporary buffers of an upload. It does not clear m_TexData, so
// callers that free the texture's own block must overwrite that pointer.
void Texture2D::FreeTextureData(UInt8* data) const
{
    if (data == nullptr)
        return;
    if (data == m_MappedPixels.WritableData())
    {
        m_MappedPixels.Close();
        m_DropMappedPagesAfterUpload = false;
        return;
    }
    VELTO_FREE(GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture, data);
}

// Deletes just the textures marked as uploaded and clears the marks, so a second call does
// nothing. The IDs are kept for a later upload. Without a device there is nothing to delete and
// the marks are simply reset.
void Texture2D::DestroyTexture()
{
    if (!IsGfxDeviceCreated())
    {
        m_TextureUploaded = m_UnscaledTextureUploaded = false;
        return;
    }
    if (m_TextureUploaded)
    {
        GetGfxDevice().DeleteTexture(m_TexID);
        m_TextureUploaded = false;
    }
    if (m_UnscaledTextureUploaded)
    {
        GetGfxDevice().DeleteTexture(m_UnscaledTexID);
        m_UnscaledTextureUploaded = false;
    }
}

void Texture2D::DropPixels()
{
    FreeTextureData(m_TexData);
    m_TexData = nullptr;
    m_TexDataSize = 0;
    // A zero frame size together with zero data bytes is what BeginReadImageData accepts silently
    // as a texture without pixels.
    m_CompleteImageSize = 0;
}

// All checks and the allocation come before SetTextureData, so a failed call leaves the old pixels
// and device textures in place.
bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                            intptr_t nativeTexture)
{
    // The casts turn negative sizes into huge ones, so one comparison covers both ends of the
    // range.
    if (static_cast<unsigned>(width) > kMaxTextureSide || static_cast<unsigned>(height) > kMaxTextureSide)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!TextureFormatIsValid(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 1)
        return false;
    const UInt64 frameSize = FrameBytes64(width, height, format, (flags & kTextureCreateMipmaps) != 0);
    // Eight 8192x8192 RGBA32 images without mipmaps take 268435456 bytes each and 2147483648
    // together, one more than a signed 32-bit int holds, so they are refused; seven fit. Dividing
    // the total again catches a product that wrapped in 64 bits.
    const UInt64 total = frameSize * static_cast<UInt64>(imageCount);
    // Files store the frame size and the data count as 32-bit ints: a block that passes them cannot be stored.
    if (total / static_cast<UInt64>(imageCount) != frameSize ||
        total + 16 > static_cast<UInt64>(std::numeric_limits<SInt32>::max()))
        return false;

    UInt8* data = nullptr;
    if (nativeTexture != 0)
    {
        if (IsGfxDeviceCreated())
            GetGfxDevice().RegisterNativeTexture(EnsureTextureID(m_TexID), nativeTexture);
    }
    else
    {
        data = AllocateTextureData(static_cast<size_t>(total), format, (flags & kTextureCreateUnfilled) == 0);
        if (data == nullptr)
        {
            ErrorStringObject("Texture memory could not be allocated", GetInstanceID());
            return false;
        }
    }
    // The unfilled flag concerns this one allocation and is not kept in m_CreationFlags.
    SetTextureData(width, height, format, static_cast<size_t>(frameSize), data, static_cast<size_t>(total),
                   flags & ~kTextureCreateUnfilled, imageCount);
    return true;
}

// Takes ownership of data, which FreeTextureData will release later, so it has to come from
// AllocateTextureData or be null. Passing the current block again keeps it.
void Texture2D::SetTextureData(int width, int height, TextureFormat format, size_t frameSize, UInt8* data,
                               size_t dataSize, int flags, int imageCount)
{
    // Kept device textures are the caller's to replace; the old pixels have no owner but this texture.
    if (m_TexData != data)
        FreeTextureData(m_TexData);
    if ((flags & kTextureCreateKeepOld) == 0)
        DestroyTexture();
    m_TextureDimension = kTextureDimension2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int>(frameSize);
    m_TexData = data;
    m_TexDataSize = data != nullptr ? dataSize : 0;
    m_MipMap = (flags & kTextureCreateMipmaps) != 0;
    m_CreationFlags = flags;
    m_ImageCount = imageCount;
    // Reads the size and mipmap fields, so it has to follow their assignment.
    UpdatePowerOfTwoFlag();
    m_GLWidth = GetDeviceTextureSize(width, m_MipMap, format);
    m_GLHeight = GetDeviceTextureSize(height, m_MipMap, format);
    // Texel size follows the device size, not the stored one: a side of 100 stretched to 128 gives
    // 1/128. The lower bound of 1 avoids a division by zero for empty textures.
    SetTexelSize(1.0f / static_cast<float>(std::max(1, m_GLWidth)), 1.0f / static_cast<float>(std::max(1, m_GLHeight)));
}

void Texture2D::UpdatePowerOfTwoFlag()
{
    m_PowerOfTwo = ::IsPowerOfTwo(static_cast<std::uint32_t>(m_Width)) && ::IsPowerOfTwo(static_cast<std::uint32_t>(m_Height));
    // Restricted support samples such sizes only with clamped coordinates, so a repeat setting is
    // overridden here.
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npot == kNPOTRestricted)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

bool Texture2D::IsNonPowerOfTwoAllowed() const
{
    const int npot = GetGraphicsCaps().npot;
    if (npot == kNPOTNone)
        return false;
    // Restricted support takes no compressed sizes that are no power of two.
    if (npot == kNPOTRestricted && TextureFormatIsCompressed(m_TextureFormat))
        return false;
    return m_MipMap ? npot == kNPOTFull : true;
}

// Counts the levels of the device texture, whereas CountMipmaps counts those stored in memory. A
// mipmapped 100x100 texture stretched to 128x128 has 8 levels on the device and 7 in memory. Use
// this one for uploads and the other to index m_TexData.
int Texture2D::GetMipmapCount() const
{
    return m_MipMap ? MipLevelCountForSize(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? MipLevelCountForSize(m_Width, m_Height, 1) : 1;
}

// Sums the levels before the given one. In a 4x4 RGBA32 texture level 2 starts at 64 + 16 = 80
// bytes, and level 0 at 0. The offset is relative to the start of a frame.
size_t Texture2D::GetMipOffset(int mip) const
{
    return static_cast<size_t>(MipChainByteSize64(m_Width, m_Height, m_TextureFormat, mip));
}

size_t Texture2D::ExpectedFrameSize() const
{
    return static_cast<size_t>(FrameBytes64(m_Width, m_Height, m_TextureFormat, m_MipMap));
}

// Gives a view into m_TexData without copying, so it is valid only as long as that block is. The
// view may already be assigned when the last check fails, so callers must go by the return value.
bool Texture2D::MipView(ImageReference& image, int frame, int mip) const
{
    if (m_TexData == nullptr || frame < 0 || frame >= m_ImageCount || mip < 0 || mip >= CountMipmaps())
        return false;
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize) + GetMipOffset(mip);
    const int width = std::max(1, m_Width >> mip);
    const int height = std::max(1, m_Height >> mip);
    if (offset > m_TexDataSize)
        return false;
    image = ImageReference(width, height, GetRowSize(width, m_TextureFormat), m_TextureFormat, m_TexData + offset,
                           m_TexDataSize - offset);
    return !image.IsEmpty();
}

bool Texture2D::GetImageReferenceForMip(ImageReference& image, int frame, int mip) const
{
    if (m_TexData == nullptr || TextureFormatIsCompressed(m_TextureFormat))
        return false;
    return MipView(image, frame, mip);
}

// Drops the old pixels and device textures, then compares the fields just read with the number of
// data bytes. False means that no pixel block should be set up, either because the data is
// inconsistent or because the texture was saved without pixels.
bool Texture2D::BeginReadImageData(unsigned dataBytes)
{
    FreeTextureData(m_TexData);
    m_TexData = nullptr;
    m_TexDataSize = 0;
    DestroyTexture();

    const bool sizesValid = TextureFormatIsValid(m_TextureFormat) &&
                            static_cast<unsigned>(m_Width) <= kMaxTextureSide &&
                            static_cast<unsigned>(m_Height) <= kMaxTextureSide && m_ImageCount >= 1 &&
                            m_ImageCount <= kMaxSerializedImageCount;
    if (!sizesValid)
    {
        ErrorStringObject(FormatString("Texture2D '%s' has invalid sizes or format (%dx%d, format %d, %d images)",
                                       GetName(), m_Width, m_Height, static_cast<int>(m_TextureFormat), m_ImageCount),
                          GetInstanceID());
        m_CompleteImageSize = 0;
        return false;
    }
    m_GLWidth = GetDeviceTextureSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetDeviceTextureSize(m_Height, m_MipMap, m_TextureFormat);
    SetTexelSize(1.0f / static_cast<float>(std::max(1, m_GLWidth)), 1.0f / static_cast<float>(std::max(1, m_GLHeight)));
    // A texture saved after it dropped its pixels carries none.
    if (dataBytes == 0 && m_CompleteImageSize == 0)
        return false;

    // Both the stored frame size and the byte count must match what the dimensions imply. Two 4x4
    // RGBA32 images without mipmaps need a frame size of 64 and 128 data bytes. Later offsets are
    // built from m_CompleteImageSize, so a wrong value must not get through.
    const UInt64 frameSize = ExpectedFrameSize();
    if (static_cast<UInt64>(static_cast<unsigned>(m_CompleteImageSize)) != frameSize ||
        frameSize * static_cast<UInt64>(m_ImageCount) != dataBytes)
    {
        ErrorStringObject(FormatString("Texture2D '%s' has %u bytes of image data where %dx%d pixels of format %d in "
                                       "%d images need %llu",
                                       GetName(), dataBytes, m_Width, m_Height, static_cast<int>(m_TextureFormat),
                                       m_ImageCount, static_cast<unsigned long long>(frameSize * m_ImageCount)),
                          GetInstanceID());
        m_CompleteImageSize = 0;
        return false;
    }
    return true;
}

// Overwrites m_TexData without freeing it, so it relies on BeginReadImageData having cleared the
// old block. The memory is left unfilled for the caller to write.
bool Texture2D::AllocateReadImageData(unsigned dataBytes)
{
    m_TexData = AllocateTextureData(dataBytes, m_TextureFormat, false);
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture memory could not be allocated", GetInstanceID());
        m_CompleteImageSize = 0;
        return false;
    }
    m_TexDataSize = dataBytes;
    return true;
}

// False is no error; the pixels can still go into an allocated block. At 4 bytes a pixel, a 64x64
// image has exactly 16384 bytes and is the smallest square one to be mapped.
bool Texture2D::MapImageData(BinaryReadTransfer& transfer, unsigned dataBytes)
{
    // A mapping is worth it from a few pages; it carries the pixel of slack
    // AllocateTextureData gives, which the file must hold after the pixels.
    if (dataBytes < kPixelsMappedInPlace)
        return false;
    const size_t slack = static_cast<size_t>(std::max(0, TextureFormatBytesPerPixel(m_TextureFormat)));
    if (!transfer.MapBytesInPlace(dataBytes, slack, true, m_MappedPixels))
        return false;
    m_TexData = m_MappedPixels.WritableData();
    m_TexDataSize = dataBytes;
    m_DropMappedPagesAfterUpload = true;
    return true;
}

// Describes the data for both device textures. If the device takes the size as it is, both
// descriptions borrow m_TexData; otherwise each gets its own buffer, which the caller must release
// with FreeUploadImage. On failure nothing is left allocated.
bool Texture2D::PrepareUploadImages(UploadImage& scaled, UploadImage& padded)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = kTextureDimension2D;
    const int block = TextureFormatBlockSize(m_TextureFormat);
    if (m_Width % block == 0 && m_Height % block == 0 && (m_PowerOfTwo || IsNonPowerOfTwoAllowed()))
    {
        scaled = padded = UploadImage{m_TexData, m_Width, m_Height, m_TextureFormat,
                                      static_cast<size_t>(m_CompleteImageSize), false};
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        return true;
    }

    const bool compressed = TextureFormatIsCompressed(m_TextureFormat);
    // Compressed blocks cannot be resampled, so the stretched copy is decoded to RGBA32, while the
    // padded copy keeps the compressed format.
    const TextureFormat scaledFormat = compressed ? TextureFormat::RGBA32 : m_TextureFormat;
    const int mipCount = GetMipmapCount();
    // Sizes are worked out for each format, because the block and power-of-two rules depend on it.
    auto make = [&](UploadImage& image, TextureFormat format) {
        image.width = GetDeviceTextureSize(m_Width, m_MipMap, format);
        image.height = GetDeviceTextureSize(m_Height, m_MipMap, format);
        image.format = format;
        image.frameSize = static_cast<size_t>(FrameBytes64(image.width, image.height, format, m_MipMap));
        image.data = AllocateTextureData(image.frameSize * static_cast<size_t>(m_ImageCount), format, false);
        image.owned = true;
        return image.data != nullptr;
    };
    if (!make(scaled, scaledFormat) || !make(padded, m_TextureFormat))
    {
        // The second buffer may never have been tried; its description is then still the default
        // one and freeing it does nothing.
        FreeUploadImage(scaled);
        FreeUploadImage(padded);
        ErrorStringObject("Texture memory could not be allocated", GetInstanceID());
        return false;
    }

    // Both offsets advance by the size of the device levels, not the stored ones, since they walk
    // through the new buffers. For 100x100 on a 128x128 device texture, the first copy stretches
    // the picture over all 128 texels and the second keeps it at 100 and fills the rest.
    for (int frame = 0; frame < m_ImageCount; ++frame)
    {
        size_t scaledOffset = static_cast<size_t>(frame) * scaled.frameSize;
        size_t paddedOffset = static_cast<size_t>(frame) * padded.frameSize;
        for (int mip = 0; mip < mipCount; ++mip)
        {
            const int sw = std::max(1, scaled.width >> mip);
            const int sh = std::max(1, scaled.height >> mip);
            ImageReference scaledMip(sw, sh, GetRowSize(sw, scaledFormat), scaledFormat, scaled.data + scaledOffset);
            ExtractImage(scaledMip, true, frame);
            const int pw = std::max(1, padded.width >> mip);
            const int ph = std::max(1, padded.height >> mip);
            if (compressed)
                ExtractCompressedImage(padded.data + paddedOffset, pw, ph, frame);
            else
            {
                ImageReference paddedMip(pw, ph, GetRowSize(pw, m_TextureFormat), m_TextureFormat,
                                         padded.data + paddedOffset);
                ExtractImage(paddedMip, false, frame);
            }
            scaledOffset += GetImageSize(sw, sh, scaledFormat);
            paddedOffset += GetImageSize(pw, ph, m_TextureFormat);
        }
    }
    return true;
}

void Texture2D::FreeUploadImage(UploadImage& image) const
{
    if (image.owned)
        FreeTextureData(image.data);
    image = UploadImage();
}

void Texture2D::UploadTexture(bool forceNew)
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !IsGfxDeviceCreated())
        return;
    EnsureTextureID(m_TexID);
    EnsureTextureID(m_UnscaledTexID);

    UploadImage scaled, padded;
    if (!PrepareUploadImages(scaled, padded))
        return;
    const int mipCount = GetMipmapCount();
    // Leaves at least one level: a limit of 2 skips two of 8 levels, but is cut to 0 for a texture
    // without mipmaps.
    const int baseLevel = std::min(GetMasterTextureLimit(), mipCount - 1);
    const int deviceFlag = (m_CreationFlags & kTextureCreateDeviceFlag) != 0 ? 2 : 0;
    GfxDevice& device = GetGfxDevice();
    const int dimension = m_TextureDimension;

    // The flag argument has 1 added when the device texture must be created, on the first upload
    // or when forced, and 2 for the device flag.
    device.UploadTexture2D(m_TexID, dimension, scaled.data, static_cast<int>(scaled.frameSize), scaled.width,
                           scaled.height, scaled.format, mipCount,
                           static_cast<uint32_t>(((forceNew || !m_TextureUploaded) ? 1 : 0) + deviceFlag), baseLevel,
                           m_LightmapFormat, GetUploadColorSpace());
    TextureIdMap::Insert(m_TexID, this);
    m_TextureSettings.Apply(m_TexID, dimension, m_MipMap);
    m_TextureUploaded = true;

    // With equal sizes the stretched and the padded picture would be the same, so the second
    // texture is not uploaded.
    if (m_Width != m_GLWidth || m_Height != m_GLHeight)
    {
        device.UploadTexture2D(m_UnscaledTexID, dimension, padded.data, static_cast<int>(padded.frameSize),
                               padded.width, padded.height, padded.format, mipCount,
                               static_cast<uint32_t>(((forceNew || !m_UnscaledTextureUploaded) ? 1 : 0) + deviceFlag),
                               baseLevel, m_LightmapFormat, GetUploadColorSpace());
        m_UnscaledTextureUploaded = true;
        TextureIdMap::Insert(m_UnscaledTexID, this);
        m_TextureSettings.Apply(m_UnscaledTexID, dimension, m_MipMap);
    }

    // Has to be compared before the first release, which resets the description and its pointer.
    const bool sharedScaled = scaled.data == padded.data;
    FreeUploadImage(scaled);
    if (!sharedScaled)
        FreeUploadImage(padded);
    // Comes after both uploads, because the descriptions may point straight into m_TexData.
    if (!m_IsReadable)
        DropPixels();
    else if (m_DropMappedPagesAfterUpload)
    {
        // The pixels are the file's: read from it again when asked for.
        m_MappedPixels.DropReadPages();
        m_DropMappedPagesAfterUpload = false;
    }
}

// Picks the stored level closest to the destination size and copies it, either stretched or
// unscaled with the edges padded. Compressed levels are decoded into a temporary RGBA32 image
// first.
bool Texture2D::ExtractImage(ImageReference& image, bool scale, int frame) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    // The best level may not be stored: 100x100 into 32x32 asks for level 2, but without mipmaps
    // level 0 is used.
    const int mip = std::min(BestMipForSize(m_Width, m_Height, image.GetWidth(), image.GetHeight()), CountMipmaps() - 1);
    const int mipWidth = std::max(1, m_Width >> mip);
    const int mipHeight = std::max(1, m_Height >> mip);
    auto blit = [&](const ImageReference& source) {
        if (scale)
            image.BlitImage(source, kBlitScaleBilinear);
        else
        {
            image.BlitImage(source, kBlitNoScale);
            PadImageEdges(image, source.GetWidth(), source.GetHeight());
        }
    };
    if (!TextureFormatIsCompressed(m_TextureFormat))
    {
        ImageReference source;
        if (!MipView(source, frame, mip))
            return false;
        blit(source);
        return true;
    }

    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize) + GetMipOffset(mip);
    if (frame < 0 || frame >= m_ImageCount || offset > m_TexDataSize)
        return false;
    const int minimum = TextureFormatMinimumSize(m_TextureFormat);
    // Decoding works on whole 4x4 blocks, so a side of 10 is decoded as 12, and small levels are
    // raised to the format's minimum. The clip further down cuts the result back to the real level
    // size, so the extra texels do not reach the destination.
    const int decodeWidth = (std::max(mipWidth, minimum) + 3) / 4 * 4;
    const int decodeHeight = (std::max(mipHeight, minimum) + 3) / 4 * 4;
    Image decoded(decodeWidth, decodeHeight, TextureFormat::RGBA32);
    if (!DecompressTextureImage(m_TextureFormat, mipWidth, mipHeight, m_TexData + offset, m_TexDataSize - offset,
                                decodeWidth, decodeHeight, decoded.GetImageData()))
        return false;
    blit(ImageReference::ClipImage(decoded, 0, 0, mipWidth, mipHeight));
    return true;
}

bool Texture2D::ExtractCompressedImage(UInt8* destination, int destWidth, int destHeight, int frame) const
{
    if (m_TexData == nullptr)
    {
        ErrorStringObject("Texture data can not be accessed", GetInstanceID());
        return false;
    }
    const int mip = std::min(BestMipForSize(m_Width, m_Height, destWidth, destHeight), CountMipmaps() - 1);
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize) + GetMipOffset(mip);
    const int mipWidth = std::max(1, m_Width >> mip);
    const int mipHeight = std::max(1, m_Height >> mip);
    // The whole level has to fit, not just its start, because CopyCompressedBlocks is not told how
    // many source bytes remain.
    if (frame < 0 || frame >= m_ImageCount || offset + GetImageSize(mipWidth, mipHeight, m_TextureFormat) > m_TexDataSize)
        return false;
    CopyCompressedBlocks(m_TextureFormat, m_TexData + offset, mipWidth, mipHeight, destination, destWidth, destHeight,
                         true);
    return true;
}

// Rebuilds the lower levels of every frame in place from its level 0. The block already has room
// for them, since m_MipMap was counted in the frame size.
void Texture2D::RebuildMipMap()
{
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (TextureFormatIsCompressed(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int frame = 0; frame < m_ImageCount; ++frame)
        BuildMipChain(m_TexData + static_cast<size_t>(frame) * static_cast<size_t>(m_CompleteImageSize), m_Width,
                      m_Height, 1, m_TextureFormat);
}

void Texture2D::ApplyAndRebuildMips()
{
    // Must precede the upload, which sends the levels to the device and may then drop the pixels.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap);
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(GetTextureID(), GetDimension(), m_MipMap);
    NotifyUsersOfMipBias();
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Cleared before the upload so that UploadTexture drops the pixels at its end. With those
        // gone the device copy cannot be rebuilt, so the second flag makes later unforced unloads
        // and reloads leave it alone.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (!TextureFormatIsCompressed(m_TextureFormat) && updateMipmaps)
        ApplyAndRebuildMips();
    else
        ApplyWithoutMips();
}

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipmap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (TextureFormatIsCompressed(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The old picture is not carried over: the new block starts with the fill byte and the device
    // textures are deleted, so the caller has to write pixels and call Apply.
    return InitTexture(width, height, format, mipmap ? kTextureCreateMipmaps : 0, 1, 0);
}

void Texture2D::Compress(bool)
{
    if (!m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' is not readable, Compress will not work. You can make the texture "
                                       "readable in the Texture Import Settings.",
                                       GetName()),
                          GetInstanceID());
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    if (m_IsUnreloadable && !force)
        return;
    DestroyTexture();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    if (m_TexData != nullptr)
    {
        UploadTexture(true);
        return;
    }
    // The pixels went after the last upload: read them again, keeping the sampler settings.
    const GLTextureSettings settings = m_TextureSettings;
    // Rereading replaces the serialized fields, which is why the settings are saved around it. A
    // texture without a file skips this and only has its settings applied again.
    if (IsPersistent() && GetPersistentManager() != nullptr)
        GetPersistentManager()->RereadObjectFromFile(*this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    // Having no pixels is normal in these modes, and returning here avoids the error UploadTexture
    // would report.
    if ((mode == kDefaultAwakeFromLoad || mode == kInstantiateOrCreateFromCodeAwakeFromLoad) && m_TexData == nullptr)
        return;
    // The queued upload has already run, so a second one would repeat the work. If it has not, the
    // upload happens below.
    if ((mode & kDidLoadThreaded) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

void Texture2D::AwakeAfterLoadThreaded()
{
    Texture::AwakeAfterLoadThreaded();
    QueueTextureForUpload(this);
}

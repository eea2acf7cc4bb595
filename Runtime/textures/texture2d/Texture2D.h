#pragma once
// The 2D texture asset: one CPU block of pixels (one or more frames, each a
// full mip chain or one level, rows bottom to top) in its TextureFormat,
// serialized as the "image data" stream and uploaded to the device. Sizes the
// device cannot take are uploaded as a scaled and a padded copy; the CPU copy
// goes after upload unless the texture is readable. A readable texture read
// from a file on disk maps its pixels where they lie there (privately: a
// page written is the texture's own) and lets the pages go after its first
// upload, so they are read from the file again only when asked for; nothing
// writes them before that upload. Loading threads queue finished textures
// for the main thread's upload (TextureUploadQueue).
//
// Main thread, except construction and AwakeAfterLoadThreaded.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/textures/base/Texture.h"

#include <cstddef>
#include <type_traits>

class BinaryReadTransfer;

/// Bits of Texture2D's creation flags.
enum TextureCreationFlags
{
    kTextureCreateMipmaps = 1,
    /// The old pixels and device textures stay (the caller handles them).
    kTextureCreateKeepOld = 4,
    /// Passed to the device as upload flag 2.
    kTextureCreateDeviceFlag = 8,
    /// The pixels are left as allocated, not filled with 0xCD: for a caller
    /// that writes every one before anything reads them (an image decoder).
    /// Not kept among the texture's flags.
    kTextureCreateUnfilled = 16,
};

/// The largest side InitTexture takes.
constexpr int kMaxTextureSide = 10000;

class Texture2D : public Texture
{
    REGISTER_DERIVED_CLASS(Texture2D, Texture)
    DECLARE_OBJECT_SERIALIZE()

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    bool ReleaseResources() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    void Reset() override;
    size_t GetAllocatedSize() const override { return sizeof(*this); }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int frame) const override { return ExtractImage(image, true, frame); }
    TextureID GetTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool IsNonPowerOfTwoAllowed() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    /// Counted from the device size.
    int GetMipmapCount() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // Texture2D's own slots.
    virtual void UploadTexture(bool forceNew);
    /// (Re)allocates the pixels (filled with 0xCD, unless the flags hold
    /// kTextureCreateUnfilled) for frames of the size and format;
    /// nativeTexture != 0 makes no pixels and maps the device ID to that
    /// native texture. False, with the texture unchanged, for sides above
    /// 10000, an invalid format or a size that does not fit memory.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                             intptr_t nativeTexture = 0);
    void ApplyAndRebuildMips();
    void ApplyWithoutMips() { UploadTexture(false); }
    virtual void RebuildMipMap();

    /// Copies the textures (entries may be null or repeat) into `atlas`, sized
    /// and placed by the atlas packer, and gives each entry its rectangle in
    /// normalised atlas coordinates. DXT1/DXT5 inputs stay compressed. With
    /// apply the atlas gets its mips and is uploaded. False when nothing fits.
    static bool PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures,
                                      class Rectf* rects, int padding, bool apply, bool makeNoLongerReadable);
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }

    // Creation and data.
    bool Resize(int width, int height, TextureFormat format, bool mipmap);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void Compress(bool highQuality);
    /// The mip count scripts see: from the data size.
    int CountMipmaps() const;
    /// A view of one mip of one frame; false without pixels or for compressed formats.
    bool GetImageReferenceForMip(ImageReference& image, int frame, int mip) const;
    bool GetWriteImageReference(ImageReference& image, int frame, int mip) { return GetImageReferenceForMip(image, frame, mip); }

    // Pixel access for scripts; each starts with CheckReadable.
    bool CheckReadable() const;
    void SetPixel(int frame, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int frame, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int frame, float u, float v) const;
    void SetPixels(int x, int y, int width, int height, int count, const ColorRGBAf* colors, int mip, int frame);
    bool GetPixels(int x, int y, int width, int height, int count, ColorRGBAf* colors, int mip, int frame) const;
    void SetPixels32(int mip, const ColorRGBA32* colors, int count);
    /// colors holds the mip's pixel count.
    bool GetPixels32(int mip, ColorRGBA32* colors) const;
    /// From the current render target into mip 0 of the frame.
    void ReadPixels(int frame, int x, int y, int width, int height, int destX, int destY, bool flipY,
                    bool recalculateMipMaps);
    bool EncodeToPNG(dynamic_array<UInt8>& bytes);
    bool EncodeToJPG(dynamic_array<UInt8>& bytes, int quality);

    /// Writes the frame's best mip into the view: scaled, or copied into its
    /// top-left corner with the edges padded.
    bool ExtractImage(ImageReference& image, bool scale, int frame) const;
    /// Copies the blocks of the best mip into a block image of destWidth x destHeight, padding zeroed.
    bool ExtractCompressedImage(UInt8* destination, int destWidth, int destHeight, int frame) const;

    // State.
    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    /// Bytes of one frame; 0 once a non-readable texture dropped its pixels.
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    UInt8* GetRawImageData() const
    {
        // Whoever takes the pixels may write them: they are kept from here on.
        m_DropMappedPagesAfterUpload = false;
        return m_TexData;
    }
    size_t GetRawImageDataSize() const { return m_TexData != nullptr ? m_TexDataSize : 0; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetScaledTextureID() const { return m_TexID; }
    TextureID GetUnscaledTextureID() const { return m_UnscaledTexID; }
    int GetCreationFlags() const { return m_CreationFlags; }

    /// Bytes of one image of the format (block formats count whole blocks).
    static size_t GetImageSize(int width, int height, TextureFormat format);
    /// Bytes of the frame's mips before `mip`.
    size_t GetMipOffset(int mip) const;

protected:
    struct UploadImage
    {
        UInt8* data = nullptr;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::ARGB32;
        size_t frameSize = 0;
        bool owned = false;
    };

    /// Allocates size bytes plus one pixel, 32-byte aligned; null when it fails.
    UInt8* AllocateTextureData(size_t size, TextureFormat format, bool fill) const;
    void FreeTextureData(UInt8* data) const;
    void DestroyTexture();
    void SetTextureData(int width, int height, TextureFormat format, size_t frameSize, UInt8* data, size_t dataSize,
                        int flags, int imageCount);
    void UpdatePowerOfTwoFlag();
    /// Frees the CPU pixels (non-readable textures after upload).
    void DropPixels();
    /// The upload images; false when the device size cannot be allocated.
    bool PrepareUploadImages(UploadImage& scaled, UploadImage& padded);
    void FreeUploadImage(UploadImage& image) const;
    /// The frame's mip as a view into `data` (sizes from the texture).
    bool MipView(ImageReference& image, int frame, int mip) const;
    /// A frame outside 0..count-1 is reported with the operation's message.
    bool CheckFrame(int frame, const char* message) const;
    size_t ExpectedFrameSize() const;
    /// Read side: frees the old pixels and device textures and checks the
    /// read sizes against the data that follows. False (the texture left
    /// without pixels, reported) when they disagree.
    bool BeginReadImageData(unsigned dataBytes);
    /// The read side's room for the pixels: allocated, or (MapImageData)
    /// mapped where they lie in a file on disk; false (reported) when neither.
    bool AllocateReadImageData(unsigned dataBytes);
    bool MapImageData(BinaryReadTransfer& transfer, unsigned dataBytes);
    template <class TransferFunction>
    void TransferImageData(TransferFunction& transfer);

    UInt8* m_TexData = nullptr;
    size_t m_TexDataSize = 0;
    /// m_TexData's pages when they are mapped from the texture's file.
    mutable MappedFile m_MappedPixels;
    /// The mapped pixels are the file's, untouched: they go after the first upload.
    mutable bool m_DropMappedPagesAfterUpload = false;
    int m_Width = 0;
    int m_Height = 0;
    TextureFormat m_TextureFormat = TextureFormat::ARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID;
    int m_ImageCount = 1;
    int m_TextureDimension = kTextureDimension2D;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
};

/// The side the device texture gets: rounded up to the format's blocks, and
/// to a power of two where the device's non-power-of-two support asks it.
int GetDeviceTextureSize(int size, bool hasMipMap, TextureFormat format);
/// The mip of a width x height image nearest above a destination size.
int BestMipForSize(int width, int height, int destWidth, int destHeight);

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        int format = static_cast<int>(m_TextureFormat);
        transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
        transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
        transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMask);
        transfer.Transfer(format, "m_TextureFormat", kHideInEditorMask);
        m_TextureFormat = static_cast<TextureFormat>(format);
        transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMask);
        transfer.Align();
        transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMask);
        transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMask);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        TransferImageData(transfer);
    }
}

template <class TransferFunction>
void Texture2D::TransferImageData(TransferFunction& transfer)
{
    unsigned dataBytes = 0;
    if constexpr (!TransferFunction::IsReading())
        dataBytes = m_TexData != nullptr ? static_cast<unsigned>(static_cast<size_t>(m_CompleteImageSize) *
                                                                 static_cast<size_t>(m_ImageCount))
                                         : 0;
    transfer.TransferTypeless(&dataBytes, "image data", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
    {
        const bool ready = BeginReadImageData(dataBytes);
        bool mapped = false;
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
            mapped = ready && MapImageData(transfer, dataBytes);
        if (!ready || (!mapped && !AllocateReadImageData(dataBytes)))
        {
            transfer.TransferTypelessData(dataBytes, nullptr);
            return;
        }
        if (mapped)
            transfer.Align();
        else
            transfer.TransferTypelessData(dataBytes, m_TexData);
        UpdatePowerOfTwoFlag();
    }
    else
        transfer.TransferTypelessData(dataBytes, m_TexData);
}

void RegisterClass_Texture2D();
void RegisterClass_Texture();

#pragma once
// One output of a procedural material: a 2D texture whose pixels come from
// the kit (through SubstanceSystem) or were baked into the asset. It uploads
// whole mip chains straight to the device and keeps a CPU copy only when its
// material is readable or while baked pixels wait for their upload. Until
// either exists it shows a 1x1 opaque blue placeholder.
//
// Main thread, except construction and AwakeAfterLoadThreaded.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/base/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
struct SubstanceOutputRecord;

/// The size and format of m_BakedData.
struct TextureParameters
{
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = 60;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

/// "Format": what the kit is asked for.
enum ProceduralOutputFormat
{
    kProceduralFormatCompressed = 0,
    kProceduralFormatRaw = 1,
    kProceduralFormatCompressedNoAlpha = 2,
    kProceduralFormatRawNoAlpha = 3,
};

/// Where the device texture's pixels came from.
enum ProceduralUploadState
{
    kProceduralNothingUploaded = 0,
    kProceduralPlaceholderUploaded = 1,
    kProceduralBakedUploaded = 3,
    kProceduralGeneratedUploaded = 4,
};

/// The texture format no upload has set yet.
constexpr int kProceduralNoFormat = 60;

class ProceduralTexture : public Texture
{
    REGISTER_DERIVED_CLASS(ProceduralTexture, Texture)
    DECLARE_OBJECT_SERIALIZE()

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    /// Tells the system (the creation lock released), unloads, frees.
    ~ProceduralTexture() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    bool IsDependencyScanStop() const override { return false; }
    size_t GetAllocatedSize() const override { return sizeof(*this) + m_BakedData.capacity(); }

    int GetDimension() const override { return kTextureDimension2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int GetMipmapCount() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    /// Main thread, from SubstanceSystem::Update: the kit's chain into the device.
    void UploadSubstanceTexture(SubstanceOutputRecord& record);
    /// A new texture for the material, a copy of the source's description; it
    /// takes the source's property-sheet slots once it is first generated.
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material);
    /// RGBA32 pixels of the kept CPU copy into `out` (blockWidth x blockHeight
    /// colours). A kept image larger than the block is clipped to it; nothing
    /// is written past the array. False, with the array untouched, when the
    /// output is not raw, the material not readable or nothing is kept.
    bool GetPixels32(int x, int y, int blockWidth, int blockHeight, ColorRGBA32* out);

    /// The cached material (resolved once when not cached yet); may be null. Main thread.
    ProceduralMaterial* GetSubstanceMaterial();
    /// The cached material without resolving it; any thread.
    ProceduralMaterial* GetCachedSubstanceMaterial() const { return m_CachedMaterial; }
    /// The material is being destroyed: the reference stays, the address goes.
    void ForgetCachedMaterial() { m_CachedMaterial = nullptr; }
    void SetSubstanceMaterial(ProceduralMaterial* material);
    const PPtr<ProceduralMaterial>& GetSubstanceMaterialPPtr() const { return m_SubstanceMaterial; }
    /// The material keeps this texture in its resolved list. Besides its own
    /// material, others may (an instance's copy shares its original's
    /// textures until its first rebuild): when this texture is destroyed,
    /// every one of them forgets it. Any thread.
    void NoteResolvedBy(const ProceduralMaterial& material);

    // The output's UIDs: the low half is the current linked data's, the
    // high half the package's.
    uint32_t GetSubstanceTextureUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID); }
    uint32_t GetSubstanceBaseTextureUID() const { return static_cast<uint32_t>(m_SubstanceTextureUID >> 32); }
    void SetSubstanceTextureUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~0xFFFFFFFFull) | uid; }
    void SetSubstanceFullTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSubstanceAlphaTextureUID() const { return static_cast<uint32_t>(m_AlphaSourceUID); }
    uint32_t GetSubstanceBaseAlphaTextureUID() const { return static_cast<uint32_t>(m_AlphaSourceUID >> 32); }
    void SetSubstanceAlphaTextureUID(uint32_t uid) { m_AlphaSourceUID = (m_AlphaSourceUID & ~0xFFFFFFFFull) | uid; }
    void SetSubstanceBaseAlphaTextureUID(uint32_t uid)
    {
        m_AlphaSourceUID = (m_AlphaSourceUID & 0xFFFFFFFFull) | static_cast<uint64_t>(uid) << 32;
    }
    uint32_t GetSubstanceFormatUID() const { return m_UIDBeforeFormat; }
    void SetSubstanceFormatUID(uint32_t uid) { m_UIDBeforeFormat = uid; }

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    /// The sibling output of that Type gives the alpha (0: none), from its red or its alpha.
    void SetAlphaSource(int type, bool grayscale)
    {
        m_AlphaSource = type;
        m_AlphaSourceIsGrayscale = grayscale;
    }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetAlphaSource() const { return m_AlphaSource; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    int GetMipmaps() const { return m_Mipmaps; }
    int GetFormat() const { return m_Format; }
    void SetFormat(int format);
    /// The format the kit is asked for and uploads are made in.
    TextureFormat GetTextureFormatInUse() const { return m_TextureFormatInUse; }
    int GetUploadState() const { return m_UploadState; }
    bool HasBeenGenerated() const { return m_UploadState == kProceduralGeneratedUploaded; }
    bool HasAlpha() const { return m_Format < kProceduralFormatCompressedNoAlpha; }
    /// "format": the uploaded format for behaviours 2 and 3, else the one in use.
    int GetScriptFormat();
    TextureFormat GetUploadedFormat() const { return static_cast<TextureFormat>(m_UploadedFormat); }
    /// A reload forgets the uploaded description so that the next upload allocates.
    void ForgetUploadedDescription();
    const std::vector<UInt8>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    /// The device texture this copy takes over from (0 when it is no copy).
    TextureID GetReplacedTextureID() const { return m_ReplacedTextureID; }
    bool IsUploaded() const { return (m_StateFlags & kUploadedFlag) != 0; }

private:
    static constexpr int kUploadedFlag = 0x2;
    static constexpr int kReplacesTextureFlag = 0x4;

    void ComputeTextureFormatInUse();
    void UploadPlaceholder();
    void UploadBaked();
    /// The material's sheets take this texture where they held the replaced one.
    void UpdateMaterialReferences();

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_CachedMaterial = nullptr;
    /// Instance IDs of the materials that resolved this texture (NoteResolvedBy):
    /// IDs, not addresses, since a material may go first.
    std::vector<int> m_ResolverIDs;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_UIDBeforeFormat = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int m_Mipmaps = 0;
    int m_Format = kProceduralFormatCompressed;
    TextureFormat m_TextureFormatInUse = TextureFormat::PVRTC_RGBA4;
    int m_StateFlags = 0;
    int m_UploadState = kProceduralNothingUploaded;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = kProceduralNoFormat;
    std::vector<UInt8> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_ReplacedTextureID;
};

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    // Values above 3 come from newer or damaged files; they mean compressed.
    if (m_Format > kProceduralFormatRawNoAlpha)
        m_Format = kProceduralFormatCompressed;
    transfer.Transfer(m_Format, "Format");
    if (m_Format > kProceduralFormatRawNoAlpha)
        m_Format = kProceduralFormatCompressed;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData");
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

void RegisterClass_ProceduralTexture();

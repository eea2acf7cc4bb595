/*
 * Holds a texture whose pixels come from a procedural material's computation, from baked data in
 * its file or, until either arrives, from a one-pixel placeholder. AwakeAfterLoad chooses between
 * the bake and the placeholder, and UploadSubstanceTexture later puts the computed output in their
 * place. The upload state, together with the recorded size, mip count and format, describes what
 * the device holds and decides whether the next output can reuse that storage. Texture and
 * materials refer to each other, so the destructor makes the processing system and each material
 * that noted itself here let go of the address before the memory goes.
 */
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/textures/base/TextureIdMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_CLASS(ProceduralTexture)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

namespace
{
// Upload flags of the device: 1 allocates the texture anew.
constexpr uint32_t kUploadNewAllocation = 1;

// Both formats take four bytes a pixel, which the copy kept by UploadSubstanceTexture and the
// reads of GetPixels32 rely on.
bool IsRGBAByteFormat(TextureFormat format)
{
    return format == TextureFormat::RGBA32 || format == TextureFormat::ARGB32;
}

/// Guards every texture's resolver list: the loading thread's materials
/// resolve while the main thread's do.
Mutex& ResolverMutex()
{
    // Built on first use, which the language makes safe when several threads arrive at once, and
    // independent of the order in which globals are initialized.
    static Mutex mutex;
    return mutex;
}
} // namespace

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

// Expects the object creation lock to be held on entry and holds it again when it ends. The system
// is told first, then the materials, and the device texture goes last.
ProceduralTexture::~ProceduralTexture()
{
    // The material may never have been asked for, leaving the cache empty. It is then looked up
    // among the existing objects, since the system has to be told if there is one.
    if (m_CachedMaterial == nullptr && !m_SubstanceMaterial.IsNull())
    {
        Object* object = Object::FindObjectByInstanceIDLocked(m_SubstanceMaterial.GetInstanceID());
        // The cast below checks nothing itself, so an object of another class under this ID must
        // be turned away here.
        if (object != nullptr && object->GetCachedClassID() == ClassID(ProceduralMaterial))
            m_CachedMaterial = static_cast<ProceduralMaterial*>(object);
    }
    if (m_CachedMaterial != nullptr)
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
        {
            // The creation lock is given up for the call, so that anything the system has to wait
            // for there can still take it.
            ReleaseObjectCreationLock();
            system->OnTextureDestroyed(this);
            AcquireObjectCreationLock();
        }
    }
    // No material may keep this address, its own or one sharing it; the
    // creation lock is held again here, so the IDs resolve safely.
    std::vector<int> resolvers;
    {
        // The list is taken out under the mutex and walked after its release, so ForgetTexture
        // never runs with the mutex held.
        Mutex::AutoLock lock(ResolverMutex());
        resolvers.swap(m_ResolverIDs);
    }
    // The list holds IDs and not pointers, so a material destroyed in the meantime is simply not
    // found.
    for (int id : resolvers)
    {
        Object* object = Object::FindObjectByInstanceIDLocked(id);
        if (object != nullptr && object->GetCachedClassID() == ClassID(ProceduralMaterial))
            static_cast<ProceduralMaterial*>(object)->ForgetTexture(this);
    }
    UnloadFromGfxDevice(false);
    std::vector<UInt8>().swap(m_BakedData);
}

// Called with a material that now holds this texture's address, so that the destructor can make it
// forget that address. Each material is entered once, however often it resolves the texture.
void ProceduralTexture::NoteResolvedBy(const ProceduralMaterial& material)
{
    const int id = material.GetInstanceID();
    Mutex::AutoLock lock(ResolverMutex());
    if (std::find(m_ResolverIDs.begin(), m_ResolverIDs.end(), id) == m_ResolverIDs.end())
        m_ResolverIDs.push_back(id);
}

// Resolves the reference on first use and keeps the pointer. A failed lookup is not remembered, so
// the next call tries again, and callers must expect null.
ProceduralMaterial* ProceduralTexture::GetSubstanceMaterial()
{
    if (m_CachedMaterial == nullptr && !m_SubstanceMaterial.IsNull())
        m_CachedMaterial = m_SubstanceMaterial.Resolve();
    return m_CachedMaterial;
}

// Sets the reference and the cached pointer together. Changing only one would let
// GetSubstanceMaterial return a different material than the one the reference names. Null clears
// both.
void ProceduralTexture::SetSubstanceMaterial(ProceduralMaterial* material)
{
    m_SubstanceMaterial = material;
    m_CachedMaterial = material;
}

void ProceduralTexture::SetFormat(int format)
{
    // A value outside the enumeration's range becomes the compressed format. The device format is
    // derived from the result, so it is recomputed at once.
    m_Format = format >= kProceduralFormatCompressed && format <= kProceduralFormatRawNoAlpha
                   ? format
                   : kProceduralFormatCompressed;
    ComputeTextureFormatInUse();
}

// Derives the device format from m_Format, and must run again whenever that field changes.
void ProceduralTexture::ComputeTextureFormatInUse()
{
    switch (m_Format)
    {
    case kProceduralFormatRaw:
    case kProceduralFormatRawNoAlpha:
        m_TextureFormatInUse = TextureFormat::RGBA32;
        break;
    case kProceduralFormatCompressedNoAlpha:
        m_TextureFormatInUse = TextureFormat::PVRTC_RGB4;
        break;
    // Also takes stored values that never passed through the range check of SetFormat.
    default:
        m_TextureFormatInUse = TextureFormat::PVRTC_RGBA4;
        break;
    }
    // A normal map in the DXT5nm layout is produced as a plain normal map.
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
    if ((m_LightmapFormat == 3 || m_LightmapFormat == 4) && m_TextureFormatInUse == TextureFormat::DXT1)
        m_TextureFormatInUse = TextureFormat::DXT5;
}

void ProceduralTexture::AwakeAfterLoadThreaded()
{
    ComputeTextureFormatInUse();
}

void ProceduralTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    // Skipped when the object was loaded on another thread. GetSubstanceMaterial then resolves the
    // reference when it is first needed.
    if ((mode & kDidLoadThreaded) == 0)
        m_SubstanceMaterial.Resolve();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // A bake may replace nothing or the placeholder. Generated pixels and a bake already on
        // the device are left alone when the object awakes again.
        if (m_UploadState == kProceduralNothingUploaded || m_UploadState == kProceduralPlaceholderUploaded)
            UploadBaked();
    }
    else if (m_UploadState == kProceduralNothingUploaded)
        UploadPlaceholder();
    ComputeTextureFormatInUse();
}

void ProceduralTexture::UploadPlaceholder()
{
    // Unloading also resets the upload state. Without a device the method ends right after it, so
    // no placeholder is recorded that was never sent.
    UnloadFromGfxDevice(false);
    if (!IsGfxDeviceCreated())
        return;
    static const UInt8 kOpaqueBlue[4] = {0xFF, 0x00, 0x00, 0xFF};
    EnsureTextureID(m_TexID);
    GetGfxDevice().UploadTexture2D(m_TexID, kTextureDimension2D, kOpaqueBlue, 4, 1, 1, TextureFormat::ARGB32, 1,
                                   kUploadNewAllocation, 0, m_LightmapFormat, 0);
    TextureIdMap::Insert(m_TexID, this);
    m_StateFlags |= kUploadedFlag;
    m_UploadState = kProceduralPlaceholderUploaded;
    m_TextureSettings.Apply(m_TexID, kTextureDimension2D, false);
    NotifyUsersOfMipBias();
}

void ProceduralTexture::UploadBaked()
{
    UnloadFromGfxDevice(false);
    const TextureFormat format = static_cast<TextureFormat>(m_BakedParameters.textureFormat);
    const int mips = m_BakedParameters.mipLevels;
    // An invalid format gives 0 without entering the size calculation, and the check below refuses
    // it.
    const int needed = TextureFormatIsValid(format)
                           ? MipChainByteSize(m_BakedParameters.width, m_BakedParameters.height, format, mips)
                           : 0;
    // Sizes from the file must describe the bytes the file holds.
    if (needed <= 0 || static_cast<size_t>(needed) > m_BakedData.size() || m_BakedParameters.height <= 0)
    {
        ErrorStringObject(FormatString("ProceduralTexture '%s' has %zu baked bytes where its sizes (%dx%d, format %d, "
                                       "%d mips) need %d",
                                       GetName(), m_BakedData.size(), m_BakedParameters.width, m_BakedParameters.height,
                                       m_BakedParameters.textureFormat, mips, needed),
                          GetInstanceID());
        // With the data gone, a later AwakeAfterLoad takes the placeholder path instead of failing
        // on the same sizes again.
        m_BakedData.clear();
        m_BakedParameters = TextureParameters();
        if (m_UploadState == kProceduralNothingUploaded)
            UploadPlaceholder();
        return;
    }
    if (IsGfxDeviceCreated())
    {
        EnsureTextureID(m_TexID);
        GetGfxDevice().UploadTexture2D(m_TexID, kTextureDimension2D, m_BakedData.data(), needed, m_BakedParameters.width,
                                       m_BakedParameters.height, format, mips, kUploadNewAllocation, 0, m_LightmapFormat,
                                       GetUploadColorSpace());
        TextureIdMap::Insert(m_TexID, this);
        m_StateFlags |= kUploadedFlag;
    }
    m_UploadState = kProceduralBakedUploaded;
    // Recorded so that UploadSubstanceTexture can tell whether a computed output fits the storage
    // the bake allocated.
    m_UploadedWidth = m_BakedParameters.width;
    m_UploadedHeight = m_BakedParameters.height;
    m_UploadedMipCount = mips;
    m_UploadedFormat = m_BakedParameters.textureFormat;
    if (IsGfxDeviceCreated())
    {
        m_TextureSettings.Apply(m_TexID, kTextureDimension2D, mips != 1);
        NotifyUsersOfMipBias();
    }
    // The capacity stays: a reload re-reads the object into it.
    m_BakedData.clear();
}

// Takes one computed output to the device. The record's buffer must hold the whole mip chain in
// m_TextureFormatInUse, because the byte count is worked out from the size, the mip count and that
// format.
void ProceduralTexture::UploadSubstanceTexture(SubstanceOutputRecord& record)
{
    // A count of 0 stands for the full chain: a 256x256 output gets 9 levels, from 256 down to 1.
    // The record itself is changed, so the caller sees the count too.
    if (record.mipmapCount == 0)
        record.mipmapCount = static_cast<uint8_t>(MipLevelCountForSize(record.level0Width, record.level0Height, 1));
    const int width = record.level0Width;
    const int height = record.level0Height;
    const int mips = record.mipmapCount;
    uint32_t flags = 0;
    // An output of the same size, mip count and format overwrites the existing storage with flags
    // 0. Any difference, such as 512x512 becoming 256x256, deletes the old texture first and
    // allocates a new one.
    if (width != m_UploadedWidth || height != m_UploadedHeight || mips != m_UploadedMipCount ||
        static_cast<int>(m_TextureFormatInUse) != m_UploadedFormat || !IsUploaded())
    {
        UnloadFromGfxDevice(false);
        flags = kUploadNewAllocation;
    }
    const int size = MipChainByteSize(width, height, m_TextureFormatInUse, mips);
    if (IsGfxDeviceCreated())
    {
        EnsureTextureID(m_TexID);
        // The number of skipped top levels is capped so that one level remains: a limit of 2 gives
        // 2 for ten mips, but 0 for a single mip.
        GetGfxDevice().UploadTexture2D(m_TexID, kTextureDimension2D, static_cast<const uint8_t*>(record.buffer), size,
                                       width, height, m_TextureFormatInUse, mips, flags,
                                       std::min(Texture::GetMasterTextureLimit(), mips - 1), m_LightmapFormat,
                                       GetUploadColorSpace());
        TextureIdMap::Insert(m_TexID, this);
        m_StateFlags |= kUploadedFlag;
    }
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mips;
    m_UploadedFormat = static_cast<int>(m_TextureFormatInUse);
    ProceduralMaterial* material = GetSubstanceMaterial();
    if (material != nullptr && material->IsReadable() && IsRGBAByteFormat(m_TextureFormatInUse))
    {
        // Only the top level is kept, for GetPixels32. A 64x64 output keeps 64 * 64 * 4 = 16384
        // bytes.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        const UInt8* pixels = static_cast<const UInt8*>(record.buffer);
        m_BakedData.assign(pixels, pixels + bytes);
        m_BakedParameters.width = width;
        m_BakedParameters.height = height;
        m_BakedParameters.mipLevels = mips;
        m_BakedParameters.textureFormat = static_cast<int>(m_TextureFormatInUse);
    }
    // Set on a clone that still stands behind its source's texture. Its first generated pixels are
    // on their way to being shown, so the material's slots now move over to it.
    if ((m_StateFlags & kReplacesTextureFlag) != 0)
        UpdateMaterialReferences();
    if (IsGfxDeviceCreated())
    {
        m_TextureSettings.Apply(m_TexID, kTextureDimension2D, mips != 1);
        NotifyUsersOfMipBias();
    }
    m_UploadState = kProceduralGeneratedUploaded;
}

// Puts this texture in place of the one it was cloned from, in the texture slots of its material
// that still show that one.
void ProceduralTexture::UpdateMaterialReferences()
{
    ProceduralMaterial* material = GetSubstanceMaterial();
    // Cleared before the early returns, so the swap is tried once and not at each later upload.
    m_StateFlags &= ~kReplacesTextureFlag;
    if (material == nullptr)
        return;
    if (material->GetProperties() == nullptr)
        material->BuildProperties();
    Tintora::PropertySheet* sheet = material->GetProperties();
    if (sheet == nullptr)
        return;
    // The slots are collected first and set afterwards, because SetTexture may change the very
    // sheet the loop walks.
    std::vector<ShaderPropertyID> slots;
    for (const auto& entry : sheet->GetTexEnvs())
        if (entry.second.env != nullptr && entry.second.env->GetTextureID() == m_ReplacedTextureID)
            slots.push_back(entry.first);
    for (ShaderPropertyID id : slots)
        material->SetTexture(id, this);
}

void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    // Makes a repeated call harmless, which the upload methods rely on when they unload before
    // they know whether anything is there.
    if ((m_StateFlags & kUploadedFlag) == 0)
        return;
    if (IsGfxDeviceCreated())
        GetGfxDevice().DeleteTexture(m_TexID);
    // Cleared even when the device no longer exists. The recorded size and format stay, and
    // ForgetUploadedDescription is what resets those.
    m_StateFlags &= ~kUploadedFlag;
    m_UploadState = kProceduralNothingUploaded;
}

void ProceduralTexture::UploadToGfxDevice()
{
    // Nothing was baked, so there is nothing to restore from here. Generated pixels have to come
    // from a new computation.
    if (m_BakedParameters.width == 0)
        return;
    if (m_BakedData.empty())
    {
        // The baked pixels went after their upload: the file has them.
        if (PersistentManager* manager = GetPersistentManager())
            manager->RereadObjectFromFile(*this);
        return;
    }
    UploadBaked();
}

// Makes the next computed output differ from the recorded one, so UploadSubstanceTexture allocates
// anew even if the size did not change. A texture showing the placeholder, or nothing, is left as
// it is.
void ProceduralTexture::ForgetUploadedDescription()
{
    if (m_UploadState != kProceduralBakedUploaded && m_UploadState != kProceduralGeneratedUploaded)
        return;
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kProceduralNoFormat;
}

// For a baking material the answer is the format recorded at the last upload, since a bake brings
// its own from the file. Otherwise it is the format derived from the settings.
int ProceduralTexture::GetScriptFormat()
{
    ProceduralMaterial* material = GetSubstanceMaterial();
    if (material != nullptr && (material->GetLoadingBehavior() == kProceduralLoadingBakeAndKeep ||
                                material->GetLoadingBehavior() == kProceduralLoadingBakeAndDiscard))
        return m_UploadedFormat;
    return static_cast<int>(m_TextureFormatInUse);
}

// Makes a texture for a cloned material from the source's settings, without its pixels. Returns
// null if no object could be made.
ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material)
{
    ProceduralTexture* clone = ProduceObject<ProceduralTexture>();
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // Runs before the fields are copied: it derives m_TextureFormatInUse from the clone's own
    // initial m_Format, and the copy below then replaces that with the source's value.
    clone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    clone->m_Type = source.m_Type;
    clone->m_AlphaSource = source.m_AlphaSource;
    clone->m_AlphaSourceUID = source.m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    clone->m_Mipmaps = source.m_Mipmaps;
    clone->m_Format = source.m_Format;
    clone->m_TextureFormatInUse = source.m_TextureFormatInUse;
    clone->SetName(source.GetName());
    clone->SetSubstanceMaterial(&material);
    // Remembers which texture the material shows for now. The first generated upload looks for
    // this ID in the material's slots and puts the clone there.
    clone->m_ReplacedTextureID = source.GetTextureID();
    clone->m_StateFlags |= kReplacesTextureFlag;
    clone->SetLightmapFormat(source.GetLightmapFormat());
    clone->SetStoredColorSpace(source.GetStoredColorSpace());
    return clone;
}

// Copies the kept top level into out, which must have room for blockWidth * blockHeight pixels. It
// works only for the raw format with a readable material, and returns false if pixels are not
// available.
bool ProceduralTexture::GetPixels32(int, int, int blockWidth, int blockHeight, ColorRGBA32* out)
{
    ProceduralMaterial* material = GetSubstanceMaterial();
    const char* name = material != nullptr ? material->GetName() : "";
    // The raw format without alpha is refused as well, although it is also stored as RGBA32.
    if (m_Format != kProceduralFormatRaw)
    {
        WarningString(
            FormatString("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.", name));
        return false;
    }
    if (material == nullptr || !material->IsReadable())
    {
        WarningString(FormatString("The isReadable property of Substance %s should be set to true in order to use "
                                   "GetPixels32 on its texture outputs.",
                                   name));
        return false;
    }
    const TextureFormat format = static_cast<TextureFormat>(m_BakedParameters.textureFormat);
    // The kept copy is empty until an output has been uploaded for a readable material, so a call
    // before that ends here without a warning.
    if (m_BakedData.empty() || !IsRGBAByteFormat(format) || out == nullptr || blockWidth <= 0 || blockHeight <= 0)
        return false;
    const ImageReference kept(m_BakedParameters.width, m_BakedParameters.height,
                              GetRowSize(m_BakedParameters.width, format), format, m_BakedData.data(),
                              m_BakedData.size());
    if (kept.IsEmpty())
        return false;
    // The array holds one block: a larger kept image is clipped to it.
    ImageReference destination(blockWidth, blockHeight, blockWidth * 4, TextureFormat::RGBA32, out);
    // A 64x64 image read into a 16x16 block gives the 16x16 pixels at the image's origin. They are
    // not scaled down.
    destination.BlitImageAt(0, 0, ImageReference::ClipImage(kept, 0, 0, blockWidth, blockHeight));
    return true;
}

#pragma once
// A volume texture: a CPU copy of its voxels in an uncompressed format of
// power-of-two sides (mip 0 first, slices after one another, rows
// unpadded), optional 3D mipmaps, uploaded as a device 3D texture.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/textures/base/Texture.h"

class Texture3D : public Texture
{
    REGISTER_DERIVED_CLASS(Texture3D, Texture)
    DECLARE_OBJECT_SERIALIZE()

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    bool ReleaseResources() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetAllocatedSize() const override { return m_DataSize; }

    int GetDimension() const override { return kTextureDimension3D; }
    bool ExtractImage(ImageReference& image, int frame) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int GetMipmapCount() const override;
    void UnloadFromGfxDevice(bool) override { DestroyTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    /// Power-of-two sides below 1025 in Alpha8 to AlphaLum16; the voxels are filled with 0xCD.
    bool Init(int width, int height, int depth, TextureFormat format, bool mipmap);
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    /// False when the device has no 3D textures (the voxels stay).
    bool UploadTexture(bool forceNew);
    void DestroyTexture();
    void SetPixels(int count, const ColorRGBAf* colors, int mip);
    bool GetPixels(ColorRGBAf* colors, int count, int mip) const;

    int GetDepth() const { return m_Depth; }
    TextureFormat GetFormat() const { return m_Format; }
    UInt8* GetVoxelData() const { return m_VoxelData; }
    unsigned GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_TextureUploaded; }

private:
    /// Bytes of the mips before `mip`.
    size_t MipOffset(int mip) const;
    void FreeVoxels();
    /// Read side: checks the read sizes against the data that follows.
    bool BeginReadVoxels(unsigned dataBytes);
    template <class TransferFunction>
    void TransferVoxels(TransferFunction& transfer);

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    TextureFormat m_Format = TextureFormat::ARGB32;
    UInt8* m_VoxelData = nullptr;
    unsigned m_DataSize = 0;
    bool m_MipMap = false;
    bool m_TextureUploaded = false;
};

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        unsigned format = static_cast<unsigned>(m_Format);
        transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
        transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
        transfer.Transfer(m_Depth, "m_Depth", kNotEditableMask);
        transfer.Transfer(format, "m_Format", kNotEditableMask);
        m_Format = static_cast<TextureFormat>(format);
        transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
        transfer.Align();
        transfer.Transfer(m_DataSize, "m_DataSize", kNotEditableMask);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        TransferVoxels(transfer);
    }
}

template <class TransferFunction>
void Texture3D::TransferVoxels(TransferFunction& transfer)
{
    unsigned dataBytes = m_VoxelData != nullptr ? m_DataSize : 0;
    transfer.TransferTypeless(&dataBytes, "image data", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
    {
        if (!BeginReadVoxels(dataBytes))
        {
            transfer.TransferTypelessData(dataBytes, nullptr);
            return;
        }
    }
    transfer.TransferTypelessData(dataBytes, m_VoxelData);
}

void RegisterClass_Texture3D();

/*
 * Fits a texture that lives only on the device into the common Texture interface. With no CPU
 * pixels to draw on, ExtractImage reports failure and UploadToGfxDevice does nothing. Unloading
 * therefore loses the tiles, and Create and the tile updates have to run again. Serialization
 * covers the texture's shape and settings, not its tile contents.
 */
#pragma once
// A device texture created empty and filled tile by tile; it keeps no CPU
// pixels and the device chooses its tile size. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/textures/base/Texture.h"

class SparseTexture : public Texture
{
    REGISTER_DERIVED_CLASS(SparseTexture, Texture)
    DECLARE_OBJECT_SERIALIZE()

    SparseTexture(MemoryLabel label, ObjectCreationMode mode);
    ~SparseTexture() override;

    bool ReleaseResources() override;

    int GetDimension() const override { return kTextureDimension2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int GetMipmapCount() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool) override { DestroyTexture(); }
    void UploadToGfxDevice() override {}

    /// mipCount -1 asks for the full chain.
    bool Create(int width, int height, TextureFormat format, int mipCount, bool linear);
    /// Null colours unload the tile.
    void UpdateTile(int tileX, int tileY, int mip, const ColorRGBA32* colors, int count);
    // bytes must be in the texture's own format, tightly packed for the tile's size at that mip;
    // null unloads the tile.
    void UpdateTileRaw(int tileX, int tileY, int mip, const UInt8* bytes, int length);
    void DestroyTexture();

    bool IsCreated() const { return m_IsCreated; }
    int GetTileWidth() const { return m_TileWidth; }
    int GetTileHeight() const { return m_TileHeight; }
    TextureFormat GetFormat() const { return m_Format; }

private:
    bool ValidateTile(int tileX, int tileY, int mip) const;
    /// The pixel size of a tile at the mip.
    void TileSize(int mip, int& width, int& height) const;

    int m_Width = 0;
    int m_Height = 0;
    int m_MipCount = 1;
    // Both stay 1 until Create stores what the device chose.
    int m_TileWidth = 1;
    int m_TileHeight = 1;
    TextureFormat m_Format = TextureFormat::ARGB32;
    bool m_IsCreated = false;
};

template <class TransferFunction>
void SparseTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        // The enum travels as an unsigned and is stored back afterwards, which matters when
        // reading and changes nothing when writing. m_IsCreated and the tile size are left out, so
        // a loaded object still needs Create.
        unsigned format = static_cast<unsigned>(m_Format);
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_MipCount, "m_MipCount");
        transfer.Transfer(format, "m_Format");
        m_Format = static_cast<TextureFormat>(format);
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    }
}

void RegisterClass_SparseTexture();

/*
 * Creates a texture on the graphics device without pixels and fills it one tile at a time. Create
 * has to succeed first: it checks the request and stores the tile size the device reports, on
 * which the later index checks and byte counts rest. Colours are converted to the texture's format
 * where needed and then take the same path as raw bytes. Destroying clears the created flag, and
 * tile updates are refused until Create runs again.
 */
#include "Runtime/textures/volume/SparseTexture.h"

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>

IMPLEMENT_CLASS(SparseTexture)
IMPLEMENT_OBJECT_SERIALIZE(SparseTexture)

namespace
{
constexpr int kMaxSparseSide = 16384;

// Rounds up so that a partly covered tile at the edge counts: 300 pixels in tiles of 128 give (300
// + 127) / 128 = 3. The max keeps a tile size of 0 from dividing by zero.
int TileCount(int size, int tile)
{
    return (size + tile - 1) / std::max(1, tile);
}
} // namespace

SparseTexture::SparseTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
}

SparseTexture::~SparseTexture()
{
    DestroyTexture();
}

bool SparseTexture::ReleaseResources()
{
    DestroyTexture();
    return Texture::ReleaseResources();
}

bool SparseTexture::Create(int width, int height, TextureFormat format, int mipCount, bool linear)
{
    if (!TextureFormatIsValid(format))
    {
        ErrorString("Invalid texture format for SparseTexture");
        return false;
    }
    if (!GetGraphicsCaps().hasSparseTextures || !IsGfxDeviceCreated())
    {
        ErrorString("Sparse textures are not supported");
        return false;
    }
    if (width < 1 || width > kMaxSparseSide || height < 1 || height > kMaxSparseSide)
    {
        ErrorString("SparseTexture has out of range width / height");
        return false;
    }
    // Neither device holds a format the blitter cannot write.
    if (!TextureFormatHasImageView(format) && !TextureFormatIsCompressed(format))
    {
        ErrorString("SparseTexture format is not supported on this platform");
        return false;
    }
    const int full = MipLevelCountForSize(width, height, 1);
    // -1 has to be replaced before the clamp, which would otherwise turn it into 1 mip instead of
    // the full chain.
    if (mipCount == -1)
        mipCount = full;
    mipCount = std::clamp(mipCount, 1, full);
    m_ColorSpace = linear ? 0 : 1;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_MipCount = mipCount;
    m_IsCreated = true;
    // Filled in by the device. The sizes are kept at 1 or more below, because UpdateTileRaw
    // divides by a height taken from them.
    int tile[2] = {1, 1};
    GetGfxDevice().CreateSparseTexture(EnsureTextureID(m_TexID), width, height, format, mipCount,
                                       GetUploadColorSpace() != 0, tile);
    m_TileWidth = std::max(1, tile[0]);
    m_TileHeight = std::max(1, tile[1]);
    TextureIdMap::Insert(m_TexID, this);
    ApplySettings();
    return true;
}

bool SparseTexture::ValidateTile(int tileX, int tileY, int mip) const
{
    // Fails without a message, unlike the tests that follow.
    if (!GetGraphicsCaps().hasSparseTextures)
        return false;
    if (!m_IsCreated)
    {
        ErrorStringObject("Uploading sparse texture tile before the texture is initialized!", GetInstanceID());
        return false;
    }
    if (mip < 0 || mip >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level for sparse texture tile upload", GetInstanceID());
        return false;
    }
    if (tileX < 0 || tileX >= TileCount(m_Width, m_TileWidth))
    {
        ErrorStringObject("Invalid tile X index for sparse texture tile upload", GetInstanceID());
        return false;
    }
    if (tileY < 0 || tileY >= TileCount(m_Height, m_TileHeight))
    {
        ErrorStringObject("Invalid tile Y index for sparse texture tile upload", GetInstanceID());
        return false;
    }
    return true;
}

// Small mips can be smaller than a tile: with a width of 1024 and tiles of 128, mip 2 (256 wide)
// gives 128, but mip 4 (64 wide) gives 64.
void SparseTexture::TileSize(int mip, int& width, int& height) const
{
    width = std::min(std::max(1, m_Width >> mip), m_TileWidth);
    height = std::min(std::max(1, m_Height >> mip), m_TileHeight);
}

void SparseTexture::UpdateTile(int tileX, int tileY, int mip, const ColorRGBA32* colors, int count)
{
    if (!ValidateTile(tileX, tileY, mip))
        return;
    // Tested before the null case, so tiles of a compressed texture are unloaded through
    // UpdateTileRaw, not here.
    if (TextureFormatIsCompressed(m_Format))
    {
        ErrorStringObject("Can't upload color data into a compressed sparse texture", GetInstanceID());
        return;
    }
    if (colors == nullptr)
    {
        UpdateTileRaw(tileX, tileY, mip, nullptr, 0);
        return;
    }
    int width = 0, height = 0;
    TileSize(mip, width, height);
    if (count < width * height)
    {
        ErrorStringObject("Not enough data passed for sparse texture tile upload", GetInstanceID());
        return;
    }
    // The colours already have the texture's layout, so no converted copy is needed.
    if (m_Format == TextureFormat::RGBA32)
    {
        UpdateTileRaw(tileX, tileY, mip, reinterpret_cast<const UInt8*>(colors), count * 4);
        return;
    }
    // Sized by the target format's rows, which may differ from the source's width * 4 bytes. Both
    // images have the same pixel size, so the blit changes only the format.
    dynamic_array<UInt8> converted(static_cast<size_t>(height) * static_cast<size_t>(GetRowSize(width, m_Format)),
                                   kMemTempAlloc);
    ImageReference source(width, height, width * 4, TextureFormat::RGBA32, const_cast<ColorRGBA32*>(colors));
    ImageReference target(width, height, GetRowSize(width, m_Format), m_Format, converted.data());
    target.BlitImage(source, kBlitNoScale);
    UpdateTileRaw(tileX, tileY, mip, converted.data(), static_cast<int>(converted.size()));
}

void SparseTexture::UpdateTileRaw(int tileX, int tileY, int mip, const UInt8* bytes, int length)
{
    if (!ValidateTile(tileX, tileY, mip))
        return;
    int width = 0, height = 0;
    TileSize(mip, width, height);
    const int expected = GetImageSize(width, height, m_Format);
    // Null bytes skip the length test and reach the device as null, which is how a tile is
    // unloaded. Extra bytes are accepted.
    if (bytes != nullptr && length < expected)
    {
        ErrorStringObject("Not enough data passed for sparse texture tile upload", GetInstanceID());
        return;
    }
    // The last argument is the bytes per row: a 128 x 128 RGBA32 tile has 65536 / 128 = 512.
    GetGfxDevice().UploadSparseTextureTile(m_TexID, tileX, tileY, mip, bytes, length, expected / height);
}

void SparseTexture::DestroyTexture()
{
    // The flag makes repeated calls harmless, as the destructor, ReleaseResources and
    // UnloadFromGfxDevice all come here.
    if (m_IsCreated && IsGfxDeviceCreated())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_IsCreated = false;
}

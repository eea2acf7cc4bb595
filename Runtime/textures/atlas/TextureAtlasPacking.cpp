// Texture2D::PackTexturesIntoAtlas: the core's packer places the textures;
// this creates the atlas and copies the pixels, block rows for DXT atlases
// (DXT1 widened to DXT5 when mixed), image blits otherwise.

#include "Runtime/core/geometry/AtlasPacking.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/image/formats/CompressedBlocks.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
// Copies each texture's blocks, level by level, to its placement. A source whose format differs
// from the atlas is widened as DXT1, so the caller must pass only compressed sources that fit the
// atlas format.
void CopyCompressed(Texture2D& atlas, const AtlasLayout& layout, Texture2D* const* unique, size_t count)
{
    const TextureFormat atlasFormat = atlas.GetTextureFormat();
    const int blockBytes = atlasFormat == TextureFormat::DXT1 ? 8 : 16;
    for (size_t i = 0; i < count; ++i)
    {
        const Texture2D& texture = *unique[i];
        // A texture without pixels in memory is reported and skipped; its area keeps the zeros
        // written by the caller, and it still gets its rectangle.
        if (texture.GetRawImageData() == nullptr)
        {
            ErrorStringObject(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write "
                                           "access is enabled in the texture importer advanced settings\n",
                                           texture.GetName()),
                              texture.GetInstanceID());
            continue;
        }
        const AtlasPlacement& place = layout.placements[i];
        const TextureFormat format = texture.GetTextureFormat();
        const int levels = std::min(texture.CountMipmaps(), atlas.CountMipmaps());
        int x = place.x, y = place.y, nw = place.leafWidth, nh = place.leafHeight;
        int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
        int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
        const UInt8* source = texture.GetRawImageData();
        // The end pointers stay fixed while source and destination advance, so the bounds check
        // below covers the whole mip chain of both buffers.
        const UInt8* sourceEnd = source + texture.GetRawImageDataSize();
        UInt8* destination = atlas.GetRawImageData();
        UInt8* destinationEnd = destination + atlas.GetRawImageDataSize();
        for (int level = 0; level < levels; ++level)
        {
            // Counts in whole blocks: at x = 8, y = 4 in a 64 pixel wide DXT5 level the offset is
            // (1 * 16 + 2) * 16 = 288 bytes.
            UInt8* target = destination + (static_cast<size_t>(y / 4) * (atlasWidth / 4) + x / 4) * blockBytes;
            const size_t sourceBytes = Texture2D::GetImageSize(sourceWidth, sourceHeight, format);
            const size_t rowBlocks = static_cast<size_t>((sourceWidth + 3) / 4);
            // Index of the last block row, with the height rounded up: height 6 takes two rows, so
            // 1. That row needs only rowBlocks blocks in the atlas, not a full atlas row.
            const size_t lastRow = static_cast<size_t>((sourceHeight + 3) / 4 - 1);
            // Both images must hold every block the copy touches.
            if (source + sourceBytes > sourceEnd ||
                target + (lastRow * (atlasWidth / 4) + rowBlocks) * blockBytes > destinationEnd)
                break;
            if (format == atlasFormat)
                CopyCompressedBlocks(format, source, sourceWidth, sourceHeight, target, atlasWidth, sourceHeight, false);
            else
                ExpandDXT1BlocksToDXT5(source, sourceWidth, sourceHeight, target, atlasWidth);
            // Levels lie one behind another in both buffers, so each pointer advances by the level
            // size of its own image.
            source += sourceBytes;
            destination += Texture2D::GetImageSize(atlasWidth, atlasHeight, atlasFormat);
            // The next level is copied only if its position falls on a block edge and the leaf
            // still spans a block. x = 24 gives 12, a multiple of 4, then 6, which is not, so at
            // most levels 0 and 1 are copied.
            if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || nw < 8 || nh < 8)
                break;
            x /= 2;
            y /= 2;
            nw /= 2;
            nh /= 2;
            sourceWidth = std::max(4, sourceWidth / 2);
            sourceHeight = std::max(4, sourceHeight / 2);
            atlasWidth = std::max(4, atlasWidth / 2);
            atlasHeight = std::max(4, atlasHeight / 2);
        }
    }
}

// Blits each mip level into a clipped view of the same atlas level, scaling when the sizes differ.
// A level that cannot be reached ends the copy for that texture only.
void CopyUncompressed(Texture2D& atlas, const AtlasLayout& layout, Texture2D* const* unique, size_t count, int padding)
{
    Image temporary;
    for (size_t i = 0; i < count; ++i)
    {
        Texture2D& texture = *unique[i];
        const int levels = std::min(atlas.CountMipmaps(), texture.CountMipmaps());
        const AtlasPlacement& place = layout.placements[i];
        int x = place.x, y = place.y;
        // The leaf less the padding, at least 1 and at most the placed width: leaf 64, padding 2,
        // width 64 gives 62, so the image is scaled down; with width 50 it stays 50.
        int cw = std::min(std::max(1, place.leafWidth - padding), place.width);
        int ch = std::min(std::max(1, place.leafHeight - padding), place.height);
        int sw = place.width, sh = place.height;
        for (int level = 0; level < levels; ++level)
        {
            ImageReference atlasLevel;
            if (!atlas.GetWriteImageReference(atlasLevel, 0, level))
                break;
            ImageReference target = ImageReference::ClipImage(atlasLevel, x, y, cw, ch);
            ImageReference source;
            if (!texture.GetWriteImageReference(source, 0, level))
            {
                // A texture that gives no view of its level is extracted into an RGBA32 image of
                // that level's size, which is why sw and sh are halved along.
                temporary.SetImage(sw, sh, TextureFormat::RGBA32, false);
                if (!texture.ExtractImage(temporary, true, 0))
                    break;
                source = temporary;
            }
            const bool sameSize = cw == source.GetWidth() && ch == source.GetHeight();
            target.BlitImage(source, sameSize ? kBlitNoScale : kBlitScaleBilinear);
            x /= 2;
            y /= 2;
            cw /= 2;
            ch /= 2;
            sw = std::max(1, sw / 2);
            sh = std::max(1, sh / 2);
        }
    }
}
} // namespace

// Packs each distinct texture once and gives duplicates the same rectangle. When it returns false,
// only the zero rectangles of entries with a negative slot have been written.
bool Texture2D::PackTexturesIntoAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures,
                                      Rectf* rects, int padding, bool apply, bool makeNoLongerReadable)
{
    if (GetGraphicsCaps().maxTextureSize > 0)
        maximumSize = std::min(maximumSize, GetGraphicsCaps().maxTextureSize);
    // The copies below work with the padding the packer placed by.
    padding = ClampAtlasPadding(padding, maximumSize);
    dynamic_array<const void*> unique(kMemTempAlloc);
    dynamic_array<int> slots(kMemTempAlloc);
    DeduplicateAtlasEntries(reinterpret_cast<const void* const*>(textures), static_cast<size_t>(std::max(0, count)),
                            unique, slots);
    for (int i = 0; i < count; ++i)
        if (slots[i] < 0)
            rects[i] = Rectf(0, 0, 0, 0);

    // With nothing to pack the atlas is not initialised again, yet the apply step below still runs
    // and the result is true.
    if (!unique.empty())
    {
        // The packer keeps the entries as they were given; they are this call's textures.
        dynamic_array<Texture2D*> inputList(kMemTempAlloc);
        for (const void* entry : unique)
            inputList.push_back(static_cast<Texture2D*>(const_cast<void*>(entry)));
        Texture2D* const* inputs = inputList.data();
        dynamic_array<AtlasInput> sizes(kMemTempAlloc);
        for (size_t i = 0; i < unique.size(); ++i)
            sizes.push_back({inputs[i]->GetDataWidth(), inputs[i]->GetDataHeight(),
                             static_cast<int>(inputs[i]->GetTextureFormat()), inputs[i]->HasMipMap()});
        AtlasLayout layout;
        if (!PackAtlasLayout(maximumSize, sizes.data(), sizes.size(), padding, apply ? 0 : kTextureCreateKeepOld,
                             layout))
            return false;
        if (!atlas.InitTexture(layout.width, layout.height, static_cast<TextureFormat>(layout.textureFormat),
                               layout.creationOptions, 1))
            return false;
        // The copies write only the placements, so the gaps and the areas of skipped textures
        // depend on this clear.
        std::memset(atlas.GetRawImageData(), 0, atlas.GetRawImageDataSize());
        if (layout.compression != kAtlasUncompressed)
            CopyCompressed(atlas, layout, inputs, unique.size());
        else
            CopyUncompressed(atlas, layout, inputs, unique.size(), padding);
        // A slot is the index of the input's distinct texture: with slots 0, 1, 0 the first and
        // third inputs get the same rectangle.
        for (int i = 0; i < count; ++i)
            if (slots[i] >= 0)
                rects[i] = layout.rects[static_cast<size_t>(slots[i])];
    }

    if (apply)
    {
        // Compressed atlases keep the levels copied above; the others have theirs rebuilt from the
        // packed result.
        if (!TextureFormatIsCompressed(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetReadAllowed(false);
        }
        atlas.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    return true;
}

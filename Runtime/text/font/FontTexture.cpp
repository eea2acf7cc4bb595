// A dynamic font's texture: glyphs rasterised on demand are packed into
// square pages of the 8-bit alpha texture, corner by corner. A full texture
// is first rebuilt with only the characters drawn this frame, and grows only
// when that fails again; each rebuild throws the cached text meshes away.
// A texture grown to the limit that still cannot hold a frame's characters
// leaves the rest out for that frame: the requests of the same frame (the
// text meshes the rebuild remakes among them) draw what fits and rebuild
// nothing, so the rebuild cannot call itself, and the font says so once.
//
// Two upload paths write the same texels. Both write each glyph into the
// texture's own pixels first. Devices that take a sub-image straight into
// the texture then get, once a request, the one rectangle the request's
// glyphs touched; the others get the whole texture with its mips.
//
// A sub-image upload per glyph cost 60 times one upload of the same bytes
// (the driver's fixed cost per call dominates small glyphs), so the direct
// path keeps the pixels on the CPU side too and sends one rectangle.

#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/font/FontFrame.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kStackClearBytes = 1984;
int g_RebuildNesting = 0;
FontTextureRebuiltCallback g_RebuiltCallback = nullptr;

UInt32 NextPowerOfTwo(UInt32 value)
{
    if (value == 0)
        return 1;
    --value;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return value + 1;
}

/// The request's own characters followed by those drawn this frame, each
/// with the size and style it was drawn at (-1: the markup's).
struct CombinedRequest
{
    dynamic_array<UInt16> text = dynamic_array<UInt16>(kMemTempAlloc);
    dynamic_array<int> sizes = dynamic_array<int>(kMemTempAlloc);
    dynamic_array<int> styles = dynamic_array<int>(kMemTempAlloc);
    bool active = false;
};

struct FormatStackEntry
{
    int style;
    int size;
};

/// One glyph row: mostly a few bytes, where a call of memcpy costs more
/// than the copy. Two fixed-size moves that overlap cover any width of 4 to
/// 32 exactly.
inline void CopyGlyphRow(UInt8* target, const UInt8* source, size_t width)
{
    if (width >= 16 && width <= 32)
    {
        std::memcpy(target, source, 16);
        std::memcpy(target + width - 16, source + width - 16, 16);
    }
    else if (width >= 8 && width < 16)
    {
        std::memcpy(target, source, 8);
        std::memcpy(target + width - 8, source + width - 8, 8);
    }
    else if (width >= 4 && width < 8)
    {
        std::memcpy(target, source, 4);
        std::memcpy(target + width - 4, source + width - 4, 4);
    }
    else if (width < 4)
    {
        for (size_t i = 0; i < width; ++i)
            target[i] = source[i];
    }
    else
    {
        std::memcpy(target, source, width);
    }
}
} // namespace

void SetFontTextureRebuiltCallback(FontTextureRebuiltCallback callback)
{
    g_RebuiltCallback = callback;
}

int Font::GetTextureSizeLimit()
{
    const int device = GetGraphicsCaps().maxTextureSize;
    return device > 0 ? std::min(device, kFontTextureSizeLimit) : kFontTextureSizeLimit;
}

bool Font::UsesImageUploadPath() const
{
    return !GetGraphicsCaps().hasDirectTextureSubUpload || !IsGfxDeviceCreated();
}

void Font::WriteGlyph(Texture2D& texture, const UInt8* pixels, int x, int y, int width, int rows)
{
    if (width <= 0 || rows <= 0)
        return;
    const bool imagePath = UsesImageUploadPath();
    // The first mip of an Alpha8 texture: one byte a texel, rows one after another.
    UInt8* data = texture.GetRawImageData();
    const int textureWidth = texture.GetDataWidth(), textureHeight = texture.GetDataHeight();
    if (data == nullptr || texture.GetTextureFormat() != TextureFormat::Alpha8 || x < 0 || y < 0 ||
        x + width > textureWidth || y + rows > textureHeight ||
        texture.GetRawImageDataSize() < static_cast<size_t>(textureWidth) * textureHeight)
    {
        // A texture without its pixels (made before this font kept them) takes the glyph directly.
        if (!imagePath)
            GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * rows, 0, x, y, width, rows,
                                                  TextureFormat::Alpha8, 0);
        return;
    }
    UInt8* target = data + static_cast<size_t>(y) * textureWidth + x;
    for (int row = 0; row < rows; ++row, target += textureWidth, pixels += width)
        CopyGlyphRow(target, pixels, static_cast<size_t>(width));
    if (imagePath)
    {
        m_PendingImageUpload = true;
        return;
    }
    if (m_DirtyRight <= m_DirtyLeft)
    {
        m_DirtyLeft = x, m_DirtyTop = y, m_DirtyRight = x + width, m_DirtyBottom = y + rows;
        return;
    }
    m_DirtyLeft = std::min(m_DirtyLeft, x);
    m_DirtyTop = std::min(m_DirtyTop, y);
    m_DirtyRight = std::max(m_DirtyRight, x + width);
    m_DirtyBottom = std::max(m_DirtyBottom, y + rows);
}

void Font::FlushGlyphUploads(Texture2D& texture)
{
    if (m_PendingImageUpload)
    {
        texture.ApplyAndRebuildMips();
        m_PendingImageUpload = false;
    }
    if (m_DirtyRight <= m_DirtyLeft)
        return;
    const int x = m_DirtyLeft, y = m_DirtyTop, width = m_DirtyRight - m_DirtyLeft, rows = m_DirtyBottom - m_DirtyTop;
    m_DirtyLeft = m_DirtyTop = m_DirtyRight = m_DirtyBottom = 0;
    const UInt8* data = texture.GetRawImageData();
    const int textureWidth = texture.GetDataWidth();
    if (data == nullptr)
        return;
    // Whole rows lie one after another; a narrower rectangle is gathered
    // first, as the device takes tight rows only.
    const UInt8* source = data + static_cast<size_t>(y) * textureWidth + x;
    dynamic_array<UInt8> gathered(kMemTempAlloc);
    if (width != textureWidth)
    {
        gathered.resize_uninitialized(static_cast<size_t>(width) * rows);
        for (int row = 0; row < rows; ++row)
            CopyGlyphRow(gathered.data() + static_cast<size_t>(row) * width, source + static_cast<size_t>(row) * textureWidth,
                         static_cast<size_t>(width));
        source = gathered.data();
    }
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), source, width * rows, 0, x, y, width, rows,
                                          TextureFormat::Alpha8, 0);
}

bool Font::AddCharacterToTexture(int ch, int size, int style)
{
    RenderedGlyph glyph;
    if (!RenderGlyph(ch, size, style, glyph))
        glyph = RenderedGlyph(); // no face has it: an empty entry, so it is not asked for again
    else if (glyph.pixels == nullptr && glyph.width * glyph.rows > 0)
        glyph.width = glyph.rows = 0, glyph.advance = 0.0f;

    // Wider than tall goes in transposed, so cells stay closer to square.
    int width = glyph.width, rows = glyph.rows;
    dynamic_array<UInt8> tight(kMemTempAlloc);
    const UInt8* pixels = glyph.pixels;
    bool flipped = false;
    if (pixels != nullptr && width > rows)
    {
        tight.resize_uninitialized(static_cast<size_t>(width) * rows);
        for (int r = 0; r < rows; ++r)
        {
            for (int c = 0; c < width; ++c)
                tight[static_cast<size_t>(width - 1 - c) * rows + (rows - 1 - r)] =
                    pixels[static_cast<size_t>(r) * glyph.pitch + c];
        }
        std::swap(width, rows);
        pixels = tight.data();
        flipped = true;
    }
    else if (pixels != nullptr && glyph.pitch > width)
    {
        tight.resize_uninitialized(static_cast<size_t>(width) * rows);
        for (int r = 0; r < rows; ++r)
            std::memcpy(tight.data() + static_cast<size_t>(r) * width, pixels + static_cast<size_t>(r) * glyph.pitch,
                        width);
        pixels = tight.data();
    }

    // A font file's padding and spacing come unchecked: negative ones would
    // lay cells over each other, huge ones overflowed the sums below, and
    // ones past the font's size made cells no page of that size holds, so
    // the texture grew to its limit for nothing. Neither goes past the size.
    const int margin = std::clamp(m_FontSize, 1, kFontTextureSizeLimit);
    const int padding = std::clamp(m_CharacterPadding, 0, margin);
    const int spacing = std::clamp(m_CharacterSpacing, 0, margin);
    const Rectf vert(glyph.rect.x - padding, glyph.rect.y + padding, glyph.rect.width + 2 * padding,
                     glyph.rect.height - 2 * padding);
    const int cellWidth = width + spacing + 2 * padding;
    const int cellHeight = rows + spacing + 2 * padding;
    Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve());
    if (texture == nullptr)
        return false;
    // A cell larger than a page fits none of them: no need to try each.
    if (cellWidth > static_cast<int>(m_PageSize) || cellHeight > static_cast<int>(m_PageSize))
        return false;

    for (;;)
    {
        int x = 0, y = 0;
        if (m_Packer.Place(cellWidth, cellHeight, x, y))
        {
            const UInt32 origin = m_PageSize * m_PageIndex;
            const int textureX = x + static_cast<int>(origin % m_TexWidth);
            const int textureY = y + static_cast<int>(m_PageSize * (origin / m_TexWidth));
            WriteGlyph(*texture, pixels, textureX + padding, textureY + padding, width, rows);

            CharacterInfo info;
            const float texWidth = static_cast<float>(m_TexWidth), texHeight = static_cast<float>(m_TexHeight);
            info.uv = Rectf(textureX / texWidth, (textureY + rows + 2 * padding) / texHeight,
                            (width + 2 * padding) / texWidth, -(rows + 2 * padding) / texHeight);
            info.vert = vert;
            info.width = glyph.advance;
            info.flipped = flipped;
            info.size = size == m_FontSize ? 0 : size;
            info.style = style;
            info.lastUsedFrame = GetFontFrameCount();
            info.index = static_cast<UInt32>(GetCharacterIndex(ch));
            m_CharacterRects.push_back(info);
            AddCharacterInfoEntry(info);
            return true;
        }
        if (m_PageIndex + 1 >= (m_TexWidth / m_PageSize) * (m_TexHeight / m_PageSize))
            return false;
        ++m_PageIndex;
        m_Packer.Reset(static_cast<int>(m_PageSize));
    }
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    // The GUI's waiting text is placed in the texture as it is.
    FlushGUIDrawBatch();
    m_CharacterRects.clear();
    CacheRects();

    const UInt32 limit = static_cast<UInt32>(GetTextureSizeLimit());
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                          "a single texture. Try using less text or a smaller font size.",
                          GetInstanceID());
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve());
    if (texture == nullptr)
        return false;
    // Both paths keep the pixels: glyphs are written there first.
    const bool imagePath = UsesImageUploadPath();
    texture->SetIsReadable(true);
    if (!imagePath)
        texture->SetIsUnreloadable(true);

    const int width = static_cast<int>(m_TexWidth), height = static_cast<int>(m_TexHeight);
    if (texture->GetDataWidth() != width || texture->GetDataHeight() != height || !texture->IsUploaded() ||
        texture->GetTextureFormat() != TextureFormat::Alpha8)
    {
        if (!texture->InitTexture(width, height, TextureFormat::Alpha8, 0, 1))
            return false;
        texture->ApplyAndRebuildMips();
    }

    const size_t bytes = static_cast<size_t>(width) * height;
    UInt8* data = texture->GetRawImageData();
    const bool keptPixels = data != nullptr && texture->GetRawImageDataSize() >= bytes;
    if (data != nullptr)
        std::memset(data, 0, std::min(bytes, texture->GetRawImageDataSize()));
    if (imagePath)
    {
        texture->ApplyAndRebuildMips();
    }
    else
    {
        UInt8 stackZeros[kStackClearBytes] = {};
        dynamic_array<UInt8> heapZeros(kMemTempAlloc);
        const UInt8* zeros = keptPixels ? data : stackZeros;
        if (!keptPixels && bytes > kStackClearBytes)
        {
            heapZeros.resize_initialized(bytes, 0);
            zeros = heapZeros.data();
        }
        GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), zeros, static_cast<int>(bytes), 0, 0, 0, width,
                                              height, TextureFormat::Alpha8, 0);
    }
    m_PendingImageUpload = false;
    m_DirtyLeft = m_DirtyTop = m_DirtyRight = m_DirtyBottom = 0;

    m_PageIndex = 0;
    const UInt32 fontPage = NextPowerOfTwo(static_cast<UInt32>(8 * std::clamp(m_FontSize, 0, kFontTextureSizeLimit)));
    m_PageSize = std::min(m_TexWidth, std::max(m_PageSize, fontPage));
    m_Packer.Reset(static_cast<int>(m_PageSize));
    return true;
}

void Font::GrowTexture(int maxSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_PageSize = std::min(m_TexWidth, std::max(m_PageSize, NextPowerOfTwo(static_cast<UInt32>(4 * std::max(maxSize, 0)))));
}

bool Font::CacheFontForText(const UInt16* text, int length, int size, int style, const FormatChanges& changes)
{
    if (!IsDynamic())
        return true;
    if (m_Texture.Resolve() == nullptr && !ResetCachedTexture())
        return false;

    const int limit = GetTextureSizeLimit();
    CombinedRequest combined;
    bool rebuilt = false;
    bool failedOnce = false;
    bool warnedSize = false;
    bool result = true;
    int maxSize = 0;
    const UInt16* chars = text;
    int count = length;

    for (bool again = true; again;)
    {
        again = false;
        dynamic_array<FormatStackEntry> stack(kMemTempAlloc);
        stack.push_back(FormatStackEntry{style, size});
        size_t nextChange = 0;
        for (int c = 0; c < count; ++c)
        {
            while (nextChange < changes.size() && changes[nextChange].position <= c)
            {
                const FormatChange& change = changes[nextChange++];
                c += change.length;
                if ((change.flags & kFormatClosing) != 0)
                {
                    if (stack.size() > 1)
                        stack.pop_back();
                    continue;
                }
                FormatStackEntry top = stack.back();
                top.style |= change.flags & (kFormatBold | kFormatItalic);
                if ((change.flags & kFormatSize) != 0)
                    top.size = change.size;
                stack.push_back(top);
            }
            if (c >= count)
                break;
            int charSize = stack.back().size, charStyle = stack.back().style;
            if (combined.active && combined.sizes[static_cast<size_t>(c)] != -1)
            {
                charSize = combined.sizes[static_cast<size_t>(c)];
                charStyle = combined.styles[static_cast<size_t>(c)];
            }
            if (charSize == 0)
                charSize = m_FontSize;
            const int ch = chars[c];
            if (ch < 32)
                continue;
            if (charSize > limit)
            {
                // A glyph taller than the texture can hold is never drawn.
                if (!warnedSize)
                    WarningStringObject("A character was asked for at a size larger than the font texture allows; "
                                        "it is not drawn.",
                                        GetInstanceID());
                warnedSize = true;
                continue;
            }
            maxSize = std::max(maxSize, charSize);
            if (HasCharacterInTexture(ch, charSize, charStyle) || AddCharacterToTexture(ch, charSize, charStyle))
                continue;

            const int frame = GetFontFrameCount();
            if (m_TextureFullFrame == frame)
            {
                result = false;
                continue;
            }
            if (failedOnce && 2 * std::min(m_TexWidth, m_TexHeight) > static_cast<UInt32>(limit))
            {
                m_TextureFullFrame = frame;
                result = false;
                if (!m_ReportedTextureFull)
                    ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do "
                                      "not fit onto a single texture. Try using less text or a smaller font size.",
                                      GetInstanceID());
                m_ReportedTextureFull = true;
                continue;
            }
            if (!failedOnce)
            {
                failedOnce = true;
                // The rebuilt texture gets this frame's characters back first.
                combined.text.assign(text, text + length);
                combined.sizes.resize_initialized(static_cast<size_t>(length), -1);
                combined.styles.resize_initialized(static_cast<size_t>(length), -1);
                for (const CharacterInfo& info : m_CharacterRects)
                {
                    if (info.lastUsedFrame != frame)
                        continue;
                    combined.text.push_back(static_cast<UInt16>(info.index + m_AsciiStartOffset));
                    combined.sizes.push_back(info.size);
                    combined.styles.push_back(info.style);
                }
                combined.active = true;
                chars = combined.text.data();
                count = static_cast<int>(combined.text.size());
            }
            else
            {
                GrowTexture(maxSize);
            }
            rebuilt = true;
            if (!ResetCachedTexture())
            {
                result = false;
                break;
            }
            again = true;
            break;
        }
    }
    // A texture that holds a whole request again may say so again when it next overflows.
    if (result)
        m_ReportedTextureFull = false;

    if (Texture2D* texture = dynamic_cast<Texture2D*>(m_Texture.Resolve()))
        FlushGlyphUploads(*texture);
    if (rebuilt)
    {
        ++g_RebuildNesting;
        TextMeshGenerator::FlushAll();
        RefreshAllTextMeshes();
        --g_RebuildNesting;
        if (g_RebuildNesting == 0 && g_RebuiltCallback != nullptr)
            g_RebuiltCallback(*this);
    }
    return result;
}

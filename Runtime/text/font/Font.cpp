/*
 * Character lookups go through two indexes built from m_CharacterRects: a table for indices 0 to
 * 255 at the default size and style, and a hash map for everything else. Loading converts old
 * scales, fills both through CacheRects and then, for a dynamic font, loads the font data and
 * resets the texture. A lookup normalises size and style, turns the character into an index and
 * only then searches. Both indexes hold copies, so an edit to m_CharacterRects shows only once the
 * entries are entered again.
 */
#include "Runtime/text/font/Font.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/text/font/FontFrame.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>

IMPLEMENT_CLASS(Font)
IMPLEMENT_OBJECT_SERIALIZE(Font)

namespace
{
constexpr const char* kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

CharacterInfo EmptyCharacter()
{
    return CharacterInfo();
}
} // namespace

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_CharacterRects(kMemFont),
      m_AsciiTable(256, EmptyCharacter(), kMemFont), m_FontData(kMemFont), m_Packer(kMemFont)
{
    // Members are built in declaration order, m_Packer before m_PageSize, so the page size can be
    // handed over only here in the body.
    m_Packer.Reset(static_cast<int>(m_PageSize));
}

Font::~Font()
{
    CloseFaces();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

Material* Font::GetDefaultMaterial() const
{
    return m_DefaultMaterial.Resolve();
}

Texture* Font::GetTexture() const
{
    return m_Texture.Resolve();
}

void Font::SetTexture(Texture* texture)
{
    m_Texture = texture;
}

void Font::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_PixelScale < 0.0f)
    {
        // An old file kept its pixel scale negated, in texels of the texture.
        Texture* texture = m_Texture.Resolve();
        if (texture == nullptr)
        {
            if (Material* material = m_DefaultMaterial.Resolve())
                texture = material->GetTexture(Tintora::GetPropertyID("_MainTex"));
        }
        // A stored -25.6 on a texture 256 texels wide gives 0.1, so each quad becomes 10 by 10 and
        // widths grow tenfold. With no texture, or one of width 0, the scale is 1, which avoids a
        // division by zero. The result is positive, so a second call does not convert again.
        const float scale = texture != nullptr && texture->GetDataWidth() > 0
                                ? -m_PixelScale / static_cast<float>(texture->GetDataWidth())
                                : 1.0f;
        m_PixelScale = scale;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0, 0, 1.0f / scale, -1.0f / scale);
            info.width /= scale;
        }
        m_LineSpacing /= scale;
    }
    // Must follow the rescaling above, since the table and the map take copies of the entries.
    CacheRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        LoadFontData();
        ResetCachedTexture();
    }
    if ((mode & 1) == 0)
        RefreshAllTextMeshes();
}

long long Font::GetCharacterIndex(int ch) const
{
    if (m_ConvertCase == 2 && ch >= 'A' && ch <= 'Z')
        ch |= 0x20;
    else if (m_ConvertCase == 1 && ch >= 'a' && ch <= 'z')
        ch &= ~0x20;
    // Widened before the subtraction so that an extreme offset cannot overflow; the caller checks
    // the range. With m_ConvertCase 2 and offset 32, 'A' (65) becomes 97 and then index 65.
    return static_cast<long long>(ch) - m_AsciiStartOffset;
}

void Font::NormalizeRequest(int& size, int& style) const
{
    // Comes before the static check, so a static font asked for its own size, say 16 at m_FontSize
    // 16, passes without an error.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringObject(kOverrideError, GetInstanceID());
        size = 0;
        style = 0;
    }
}

CharacterInfo* Font::FindCharacter(int ch, int size, int style)
{
    NormalizeRequest(size, style);
    const long long index = GetCharacterIndex(ch);
    if (index < 0 || index > 0xffffffffLL)
        return nullptr;
    if (index <= 255 && size == 0 && style == 0)
    {
        CharacterInfo& entry = m_AsciiTable[static_cast<size_t>(index)];
        // A blank slot has width 0 and the all-ones index. It falls through to the map, which
        // never holds such a key, so the result is null.
        if (entry.width != 0.0f || entry.index != 0xffffffffu)
            return &entry;
    }
    const auto found = m_CharacterCache.find(std::make_tuple(static_cast<UInt32>(index), size, style));
    return found != m_CharacterCache.end() ? &found->second : nullptr;
}

void Font::GetCharacterRenderInfo(int ch, int size, int style, Rectf& vert, Rectf& uv, bool& flipped)
{
    if (const CharacterInfo* info = FindCharacter(ch, size, style))
    {
        vert = info->vert;
        uv = info->uv;
        flipped = info->flipped;
        return;
    }
    vert = uv = Rectf(0, 0, 0, 0);
    flipped = false;
}

bool Font::HasCharacterInTexture(int ch, int size, int style)
{
    // An occupied slot counts even at width 0: a character no face has is
    // entered once with nothing drawn, not packed again every request.
    CharacterInfo* entry = FindCharacter(ch, size, style);
    if (entry == nullptr)
        return false;
    entry->lastUsedFrame = GetFontFrameCount();
    return true;
}

bool Font::HasCharacter(int ch, int size, int style)
{
    if (IsDynamic())
        return ch >= 32;
    return HasCharacterInTexture(ch, size, style);
}

float Font::GetCharacterWidth(int ch, int size, int style)
{
    const CharacterInfo* info = FindCharacter(ch, size, style);
    return info != nullptr ? m_Kerning * info->width : 0.0f;
}

float Font::GetLineSpacing(int size) const
{
    // Scales linearly: spacing 20 at font size 16 gives 40 for size 32. A font size of 0 would
    // divide by zero, so the spacing is then returned unscaled.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
    return m_LineSpacing;
}

// Codes are range-checked before narrowing, as 65601 would otherwise wrap to 65 and match 'A'. No
// case conversion or start offset applies here, and offset is left untouched on false.
bool Font::GetKerning(int previous, int ch, float& offset) const
{
    // Full codes: the pairs are kept in that order by the map.
    if (previous < 0 || previous > 0xffff || ch < 0 || ch > 0xffff)
        return false;
    const auto found = m_KerningValues.find({static_cast<UInt16>(previous), static_cast<UInt16>(ch)});
    if (found == m_KerningValues.end())
        return false;
    offset = found->second;
    return true;
}

void Font::CacheRects()
{
    m_AsciiTable.resize_initialized(256);
    std::fill(m_AsciiTable.begin(), m_AsciiTable.end(), EmptyCharacter());
    m_CharacterCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        // An entry without an index takes its position in the list, and keeps it, because info
        // refers into m_CharacterRects.
        if (info.index == 0xffffffffu)
            info.index = static_cast<UInt32>(i);
        AddCharacterInfoEntry(info);
    }
}

void Font::AddCharacterInfoEntry(const CharacterInfo& info)
{
    // The index came from data: only 0..255 may reach the table.
    if (info.index <= 255 && info.size == 0 && info.style == 0)
    {
        m_AsciiTable[info.index] = info;
        return;
    }
    // For a repeated key emplace keeps the first entry, whereas the table above keeps the last.
    m_CharacterCache.emplace(std::make_tuple(info.index, info.size, info.style), info);
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringObject("Font.names can only be set for dynamic fonts.", GetInstanceID());
        return;
    }
    // An equal list returns early, because the reset below drops every glyph packed so far.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

void Font::SetCharacterInfo(const dynamic_array<CharacterInfo>& characters)
{
    m_CharacterRects = characters;
    for (CharacterInfo& info : m_CharacterRects)
        info.lastUsedFrame = 0;
    CacheRects();
}

namespace
{
void (*g_RefreshTextMeshes)() = nullptr;
}

void SetTextMeshRefreshFunction(void (*refresh)())
{
    g_RefreshTextMeshes = refresh;
}

void RefreshAllTextMeshes()
{
    // Null until a function is set, and then a refresh does nothing.
    if (g_RefreshTextMeshes != nullptr)
        g_RefreshTextMeshes();
}

// Where a dynamic font finds a face for a character: the faces of its own
// data, its fallback fonts' faces, and the system fonts, by family name and
// style. A face opened from a system file is kept in the asking font's
// cache under the key it was asked by, also when opening failed, so no
// file is opened twice for one font.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FreeTypeLibrary.h"
#include "Runtime/text/systemfonts/SystemFontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

namespace
{
struct SystemFontLocation
{
    std::string path;
    int faceIndex = 0;
};

std::unique_ptr<std::map<FontFaceKey, SystemFontLocation>> g_SystemFontIndex;

/// FreeType's style flags (1 italic, 2 bold) as engine bits (1 bold, 2 italic).
int EngineStyle(long freeTypeFlags)
{
    return ((freeTypeFlags & FT_STYLE_FLAG_ITALIC) != 0 ? kFontStyleItalic : 0) |
           ((freeTypeFlags & FT_STYLE_FLAG_BOLD) != 0 ? kFontStyleBold : 0);
}

bool IsCanonicalStyleName(const std::string& name, int style)
{
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return style >= 0 && style < 4 && name == kNames[style];
}

const std::map<FontFaceKey, SystemFontLocation>& SystemFontIndex()
{
    if (g_SystemFontIndex != nullptr)
        return *g_SystemFontIndex;
    g_SystemFontIndex = std::make_unique<std::map<FontFaceKey, SystemFontLocation>>();
    std::vector<std::string> paths;
    GetFontPaths(paths);
    for (const std::string& path : paths)
    {
        int faceCount = 1;
        for (int face = 0; face < faceCount; ++face)
        {
            const FontFaceInfo info = GetFontFaceInfo(path, face);
            if (info.faceCount > 0)
                faceCount = info.faceCount;
            if (!info.found || (info.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const int style = EngineStyle(info.styleFlags);
            const FontFaceKey key{info.familyName, style};
            auto [entry, added] = g_SystemFontIndex->emplace(key, SystemFontLocation{path, face});
            const bool differs = entry->second.path != path || entry->second.faceIndex != face;
            if (!added && differs && IsCanonicalStyleName(info.styleName, style))
                entry->second = SystemFontLocation{path, face};
        }
    }
    return *g_SystemFontIndex;
}

bool HasGlyph(FT_Face face, int ch)
{
    return face != nullptr && FT_Get_Char_Index(face, static_cast<FT_ULong>(ch)) != 0;
}

/// A face for the key: the font's own, a fallback font's, else a system
/// file's, which then joins the font's cache.
FT_Face FindFaceForKey(Font& font, const FontFaceKey& key)
{
    Font::FaceCache& cache = font.GetFaceCache();
    if (const auto own = cache.find(key); own != cache.end())
        return own->second;
    for (const PPtr<Font>& fallback : font.GetFallbackFonts())
    {
        Font* other = fallback.Resolve();
        if (other == nullptr || other == &font)
            continue;
        const auto found = other->GetFaceCache().find(key);
        if (found != other->GetFaceCache().end())
            return found->second;
    }
    const auto& index = SystemFontIndex();
    const auto location = index.find(key);
    if (location == index.end() || location->second.path.empty() || GetFreeTypeLibrary() == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(GetFreeTypeLibrary(), location->second.path.c_str(), location->second.faceIndex, &face) != 0)
        face = nullptr;
    cache[key] = face;
    return face;
}

FT_Face TryKey(Font& font, const FontFaceKey& key, int ch)
{
    FT_Face face = FindFaceForKey(font, key);
    if (HasGlyph(face, ch))
        return face;
    if (key.style != 0)
    {
        face = FindFaceForKey(font, FontFaceKey{key.family, 0});
        if (HasGlyph(face, ch))
            return face;
    }
    return nullptr;
}

void EraseWord(std::string& name, const char* word, int bit, int& style)
{
    const size_t at = name.find(word);
    if (at == std::string::npos)
        return;
    name.erase(at, std::char_traits<char>::length(word));
    style |= bit;
}

/// The names in order, each also without a " Bold" or " Italic" it carries
/// (which then become style bits).
FT_Face FindFaceByNames(Font& font, const std::vector<std::string>& names, int ch, int style)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = TryKey(font, FontFaceKey{name, style}, ch))
            return face;
        std::string plain = name;
        int plainStyle = style;
        EraseWord(plain, " Bold", kFontStyleBold, plainStyle);
        EraseWord(plain, " Italic", kFontStyleItalic, plainStyle);
        if (plain == name && plainStyle == style)
            continue;
        if (FT_Face face = TryKey(font, FontFaceKey{plain, plainStyle}, ch))
            return face;
    }
    return nullptr;
}
} // namespace

void ForgetSystemFontIndex()
{
    g_SystemFontIndex.reset();
}

FT_Face FindFaceInFont(Font& font, const std::vector<std::string>& names, int ch, int style)
{
    return FindFaceByNames(font, names, ch, style);
}

void Font::LoadFontData()
{
    if (m_FontData.empty() || GetFreeTypeLibrary() == nullptr)
        return;
    // FreeType reads the bytes in place for the face's life: they stay in
    // m_FontData, which is not changed while faces are open.
    FT_Face face = nullptr;
    const auto* bytes = reinterpret_cast<const FT_Byte*>(m_FontData.data());
    if (FT_New_Memory_Face(GetFreeTypeLibrary(), bytes, static_cast<FT_Long>(m_FontData.size()), 0, &face) != 0)
    {
        ErrorStringObject("Failed to load font from memory", GetInstanceID());
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int style = EngineStyle(face->style_flags);
    const FontFaceKey key{family, style};
    if (FT_Face old = m_FaceCache[key])
        FT_Done_Face(old);
    m_FaceCache[key] = face;
    if (style != 0)
    {
        FT_Face regular = nullptr;
        if (FT_New_Memory_Face(GetFreeTypeLibrary(), bytes, static_cast<FT_Long>(m_FontData.size()), 0, &regular) == 0)
        {
            if (FT_Face old = m_FaceCache[FontFaceKey{family, 0}])
                FT_Done_Face(old);
            m_FaceCache[FontFaceKey{family, 0}] = regular;
        }
    }
}

FT_Face Font::GetFaceForCharacter(int ch, int style)
{
    if (FT_Face face = FindFaceByNames(*this, m_FontNames, ch, style))
        return face;
    for (const std::string& family : GetFallbackFontNames())
    {
        if (FT_Face face = TryKey(*this, FontFaceKey{family, style}, ch))
            return face;
    }
    return nullptr;
}

void Font::CloseFaces()
{
    if (GetFreeTypeLibrary() != nullptr)
    {
        for (auto& entry : m_FaceCache)
        {
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
        }
    }
    m_FaceCache.clear();
}

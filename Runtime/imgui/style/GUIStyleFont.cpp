/*
 * Picks the font that styles measure and draw with, and finds the built-in skin. The lookups share
 * one static record that holds instance IDs, not pointers, and resolves them at each use, so an
 * object that has gone away reads as null and the next source gets its turn.
 */
#include "Runtime/imgui/style/GUIStyleFont.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/text/font/Font.h"

namespace
{
// The line the missing font has always been reported with.
constexpr int kMissingFontReportLine = 355;
constexpr int kBuiltinSkinCount = 3;

struct StyleFonts
{
    // 0 means nothing was found or set.
    int defaultFont = 0;
    int builtinFont = 0;
    int builtinSkins[kBuiltinSkinCount] = {0, 0, 0};
};

StyleFonts& Fonts()
{
    static StyleFonts fonts;
    return fonts;
}

Font* FindBuiltinFont()
{
    return GetBuiltinResourceManager().GetResource<Font>("Arial.ttf");
}
} // namespace

void SetGUIStyleDefaultFont(Font* font)
{
    if (font == nullptr)
        font = FindBuiltinFont();
    // This replaces the previous default even when neither the argument nor the built-in font
    // exists; the ID is then 0.
    Fonts().defaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

Font* GetGUIStyleDefaultFont()
{
    return PPtr<Font>::FromInstanceID(Fonts().defaultFont).Resolve();
}

Font* LoadDefaultGUIFont()
{
    StyleFonts& fonts = Fonts();
    if (Font* cached = PPtr<Font>::FromInstanceID(fonts.builtinFont).Resolve())
        return cached;
    // A failed search stores 0, so the next call searches and reports again.
    Font* font = FindBuiltinFont();
    fonts.builtinFont = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr)
        ReportLogEntry("Couldn't load default font or font material!", 0, __FILE__, kMissingFontReportLine,
                       kLogModeLog);
    return font;
}

Font* GetStyleFont(const GUIStyle& style)
{
    // A style whose font ID no longer resolves is treated like one that names no font.
    if (Font* own = PPtr<Font>::FromInstanceID(style.m_Font).Resolve())
        return own;
    if (Font* fallback = GetGUIStyleDefaultFont())
        return fallback;
    return LoadDefaultGUIFont();
}

float GetStyleLineHeight(const GUIStyle& style)
{
    Font* font = GetStyleFont(style);
    return font != nullptr ? font->GetLineSpacing(style.m_FontSize) : 0.0f;
}

Object* GetBuiltinSkin(int index)
{
    if (index < 0 || index >= kBuiltinSkinCount)
        return nullptr;
    StyleFonts& fonts = Fonts();
    // Slot 0 is checked whichever index was asked for, so asking for 1 or 2 can also load the game
    // skin. The other slots are never filled.
    if (PPtr<Object>::FromInstanceID(fonts.builtinSkins[0]).Resolve() == nullptr)
    {
        Object* skin = GetBuiltinResourceManager().GetResource<MonoBehaviour>("GameSkin/GameSkin.guiskin");
        fonts.builtinSkins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return PPtr<Object>::FromInstanceID(fonts.builtinSkins[index]).Resolve();
}

Object* GetDefaultSkin()
{
    return GetBuiltinSkin(0);
}

void ResetGUIStyleFonts()
{
    Fonts() = StyleFonts();
}

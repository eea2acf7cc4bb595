#pragma once
// The font asset every text path draws with. A static font carries glyphs
// baked into its texture and listed in m_CharacterRects; a dynamic one
// (m_ConvertCase -2) carries the font file itself and rasterises glyphs on
// demand into pages of its 8-bit alpha texture (FontTexture.cpp), through
// faces found in its own data, its fallback fonts and the system fonts
// (Runtime/text/freetype/). Lookups take a UTF-16 unit as int, a pixel size
// (0: the font's own) and style bits (1 bold, 2 italic). Main thread.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/text/font/GlyphPagePacker.h"
#include "Runtime/text/richtext/RichTextParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class Material;
class Texture;
class Texture2D;
struct FT_FaceRec_;

/// Dynamic fonts mark themselves with this m_ConvertCase.
constexpr int kDynamicFontConvertCase = -2;
/// The largest font texture side and glyph pixel size a font will use.
constexpr int kFontTextureSizeLimit = 4096;

enum FontStyleBits
{
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
};

/// One character of a font: where it sits in the texture and on the pen.
struct CharacterInfo
{
    /// Character code after case conversion minus m_AsciiStartOffset; all
    /// bits set marks an empty slot.
    UInt32 index = 0xffffffffu;
    /// Texture coordinates; glyphs packed at run time have y at the far edge
    /// and a negative height.
    Rectf uv = Rectf(0, 0, 0, 0);
    /// Quad relative to the pen, y up: y is the top, the height negative.
    Rectf vert = Rectf(0, 0, 0, 0);
    /// Advance in font pixels before the m_Kerning scale.
    float width = 0.0f;
    /// 0: the font's own size.
    int size = 0;
    int style = 0;
    int lastUsedFrame = 0;
    /// Stored transposed in the texture.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

/// What FreeType drew for one character (Runtime/text/freetype/).
struct RenderedGlyph
{
    /// Null when nothing is drawn; rows * pitch bytes of 8-bit coverage.
    const UInt8* pixels = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    /// (left, top - m_Ascent, width, -rows).
    Rectf rect = Rectf(0, 0, 0, 0);
    float advance = 0.0f;
};

struct FontFaceKey
{
    std::string family;
    int style = 0;
    bool operator<(const FontFaceKey& other) const
    {
        return family != other.family ? family < other.family : style < other.style;
    }
};

class Font : public NamedObject
{
    REGISTER_DERIVED_CLASS(Font, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    using KerningValues = std::map<std::pair<UInt16, UInt16>, float>;
    using FaceCache = std::map<FontFaceKey, FT_FaceRec_*>;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    // Lookups (Font.cpp).

    bool IsDynamic() const { return m_ConvertCase == kDynamicFontConvertCase; }
    /// The code after case conversion (full code, a-z and A-Z only) minus
    /// m_AsciiStartOffset.
    long long GetCharacterIndex(int ch) const;
    /// Zero rectangles and false flipped for a missing character.
    void GetCharacterRenderInfo(int ch, int size, int style, Rectf& vert, Rectf& uv, bool& flipped);
    bool HasCharacterInTexture(int ch, int size, int style);
    /// Dynamic fonts can draw every ch >= 32.
    bool HasCharacter(int ch, int size, int style);
    /// m_Kerning times the advance; 0 for a missing character.
    float GetCharacterWidth(int ch, int size, int style);
    float GetLineSpacing(int size) const;
    /// The pair's offset in font pixels; false when the font has no such pair.
    bool GetKerning(int previous, int ch, float& offset) const;
    bool HasKerning() const { return !m_KerningValues.empty(); }
    /// Rebuilds the 256-entry table and the cache from m_CharacterRects.
    void CacheRects();
    /// Dynamic fonts only; a changed list rebuilds the texture.
    void SetFontNames(const std::vector<std::string>& names);
    void SetCharacterInfo(const dynamic_array<CharacterInfo>& characters);

    // Dynamic texture (FontTexture.cpp).

    /// Makes sure every character of text (markup applied) is in the
    /// texture at its size and style; false when they cannot all fit.
    bool CacheFontForText(const UInt16* text, int length, int size, int style, const FormatChanges& changes);
    bool AddCharacterToTexture(int ch, int size, int style);
    bool ResetCachedTexture();
    void GrowTexture(int maxSize);
    /// The glyph limit: the device's largest texture side, at most 4096.
    static int GetTextureSizeLimit();

    // FreeType (Runtime/text/freetype/).

    void LoadFontData();
    FT_FaceRec_* GetFaceForCharacter(int ch, int style);
    bool RenderGlyph(int ch, int size, int style, RenderedGlyph& glyph);
    /// Closes every face of the cache.
    void CloseFaces();
    FaceCache& GetFaceCache() { return m_FaceCache; }

    // Fields.

    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    void SetKerningValues(const KerningValues& values) { m_KerningValues = values; }
    float GetKerningScale() const { return m_Kerning; }
    void SetKerningScale(float scale) { m_Kerning = scale; }
    float GetRawLineSpacing() const { return m_LineSpacing; }
    void SetRawLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    PPtr<Material> GetDefaultMaterialPPtr() const { return m_DefaultMaterial; }
    Material* GetDefaultMaterial() const;
    void SetDefaultMaterialInstanceID(int instanceID) { m_DefaultMaterial.SetInstanceID(instanceID); }
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    const dynamic_array<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    dynamic_array<char>& GetFontData() { return m_FontData; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    /// The names as they stand, without a rebuild (building and loading).
    void SetFontNamesUnchecked(const std::vector<std::string>& names) { m_FontNames = names; }
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const std::vector<PPtr<Font>>& fonts) { m_FallbackFonts = fonts; }
    UInt32 GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(UInt32 style) { m_DefaultStyle = style; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    int GetTextureWidth() const { return static_cast<int>(m_TexWidth); }
    int GetTextureHeight() const { return static_cast<int>(m_TexHeight); }
    int GetPageSize() const { return static_cast<int>(m_PageSize); }

    /// Puts width x rows coverage bytes at (x, y) of the font texture's
    /// pixels; they reach the device at FlushGlyphUploads.
    void WriteGlyph(Texture2D& texture, const UInt8* pixels, int x, int y, int width, int rows);
    /// Sends what WriteGlyph wrote since the last flush: on the direct path
    /// the rectangle it touched, in one sub-image upload; on the image path
    /// the texture with its mips. The end of every glyph request calls it.
    void FlushGlyphUploads(Texture2D& texture);
    /// No direct sub-image upload on this device, or no device.
    bool UsesImageUploadPath() const;

private:
    /// Case conversion and the size rule shared by the lookups: a size equal
    /// to m_FontSize counts as 0; a static font takes no overrides.
    void NormalizeRequest(int& size, int& style) const;
    CharacterInfo* FindCharacter(int ch, int size, int style);
    void AddCharacterInfoEntry(const CharacterInfo& info);

    KerningValues m_KerningValues;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_AsciiStartOffset = 0;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale = 0.1f;
    dynamic_array<CharacterInfo> m_CharacterRects;
    /// Entries above index 255 or with a size or style, by (index, size, style).
    /// Hashed, not a sorted array (a text of many characters at many sizes
    /// moved the whole array along for each one entered) nor a tree (every
    /// character of every laid-out text looks itself up, and a tree's walk
    /// of tuple comparisons was a quarter of a layout's time).
    using CharacterKey = std::tuple<UInt32, int, int>;
    struct CharacterKeyHash
    {
        size_t operator()(const CharacterKey& key) const
        {
            const UInt64 packed = (UInt64(std::get<0>(key)) << 32) ^ (UInt64(UInt32(std::get<1>(key))) << 8) ^
                                  UInt64(UInt32(std::get<2>(key)));
            return std::hash<UInt64>()(packed * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<CharacterKey, CharacterInfo, CharacterKeyHash> m_CharacterCache;
    dynamic_array<CharacterInfo> m_AsciiTable;
    dynamic_array<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    UInt32 m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int m_FontRenderingMode = 0;
    FaceCache m_FaceCache;

    GlyphPagePacker m_Packer;
    UInt32 m_TexWidth = 256;
    UInt32 m_TexHeight = 256;
    UInt32 m_PageSize = 1;
    UInt32 m_PageIndex = 0;
    /// Glyphs written on the image path since the last upload.
    bool m_PendingImageUpload = false;
    /// The frame the texture, grown to the limit, could not hold its
    /// characters (requests of that frame leave out what does not fit), and
    /// whether that was reported since the texture last held a whole request.
    int m_TextureFullFrame = std::numeric_limits<int>::min();
    bool m_ReportedTextureFull = false;
    /// Texels written on the direct path since the last upload (empty when
    /// right <= left).
    int m_DirtyLeft = 0, m_DirtyTop = 0, m_DirtyRight = 0, m_DirtyBottom = 0;
};

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(index);
    TRANSFER(uv);
    TRANSFER(vert);
    TRANSFER(width);
    TRANSFER(flipped);
    transfer.Align();
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    TRANSFER(m_AsciiStartOffset);
    TRANSFER(m_Kerning);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_CharacterSpacing);
    TRANSFER(m_CharacterPadding);
    TRANSFER(m_ConvertCase);
    TRANSFER(m_DefaultMaterial);
    if (IsDynamic())
    {
        // A dynamic font's glyphs are made anew on first use, never stored.
        dynamic_array<CharacterInfo> discarded(kMemTempAlloc);
        transfer.Transfer(discarded, "m_CharacterRects");
    }
    else
    {
        TRANSFER(m_CharacterRects);
    }
    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMask);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kHideInEditorMask);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kHideInEditorMask);
    transfer.Align();
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
    // A file may hold any number; past 65536 points (or not a number) it is no size a font is drawn at.
    if constexpr (TransferFunction::IsReading())
        m_FontSize = std::isfinite(fontSize) ? static_cast<int>(std::clamp(fontSize, -65536.0f, 65536.0f)) : 0;
    transfer.Transfer(m_Ascent, "m_Ascent", kHideInEditorMask);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
    transfer.Transfer(m_FontNames, "m_FontNames", kHideInEditorMask);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kHideInEditorMask);
    transfer.Align();
    TRANSFER(m_FontRenderingMode);
}

/// Every loaded TextMesh lays its text out again, by the function the text
/// module sets while it is initialised (so the font alone links no TextMesh).
void RefreshAllTextMeshes();
void SetTextMeshRefreshFunction(void (*refresh)());
/// Told after a font's texture was rebuilt (the outermost rebuild only):
/// the scripting layer's call of the font's managed rebuild callback.
using FontTextureRebuiltCallback = void (*)(Font& font);
void SetFontTextureRebuiltCallback(FontTextureRebuiltCallback callback);

void RegisterClass_Font();

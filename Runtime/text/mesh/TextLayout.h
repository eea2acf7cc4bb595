#pragma once
// The one layout engine of engine-drawn text: lines broken at spaces and at
// the wrap width, tab stops, markup applied as it goes, lines aligned around
// x = 0, y growing downwards. Every position of the text (and the end) owns
// four vertices; invisible ones enclose no area. Text mesh cache entries
// and the scripts' text generator both lay out through it. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/buffers/ColoredTexturedVertex.h"
#include "Runtime/text/richtext/RichTextParser.h"

#include <cfloat>

class Font;

/// Position, colour, uv: 24 bytes, the stride text meshes are drawn with.
using TextVertex = ColoredTexturedVertex;

/// Markup may name materials 0 to 7.
constexpr int kMaxTextMaterials = 8;
/// The most characters laid out: their vertex indices must fit 16 bits.
constexpr int kMaxLaidOutCharacters = 16382;

struct TextLayoutSettings
{
    Font* font = nullptr;
    const UInt16* text = nullptr;
    int length = 0;
    /// 0: the font's own size.
    int fontSize = 0;
    int style = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    /// 0 left, 1 centre, 2 right.
    int alignment = 0;
    /// 0: no wrapping.
    float wrapWidth = 0.0f;
    float maxHeight = FLT_MAX;
    bool richText = true;
    bool pixelCorrect = false;
    int tabSize = 4;
    float lineSpacing = 1.0f;
    /// Multiplies every size; 1 for cached meshes.
    float scale = 1.0f;
};

class TextLayout
{
public:
    /// Vertices go into `vertices` (resized by Prepare).
    TextLayout(const TextLayoutSettings& settings, dynamic_array<TextVertex>& vertices);

    /// Parses markup, requests the characters from the font and sizes the
    /// outputs; false when not even one line fits the height.
    bool Prepare();
    /// Prepares and lays out; strict stops at once when Prepare fails.
    /// False when the text did not fit the height (the partial result stays).
    bool Generate(bool strict);

    /// The laid-out block: (x, 0, width, height).
    Rectf GetBounds() const;
    int GetCharacterCount() const { return m_CharCount; }
    /// Vertices that hold a laid-out position (4 each).
    int GetVertexCount() const { return m_VertexCount; }
    int GetMaterialCount() const { return m_MaterialCount; }
    float GetLineHeight() const { return m_LineHeight; }
    const dynamic_array<UInt16>& GetIndices(int material) const { return m_Indices[material]; }
    /// One per position and one for the end.
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetAdvances() const { return m_Advances; }
    const dynamic_array<int>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }

private:
    struct FormatState
    {
        int style;
        ColorRGBA32 color;
        int size;
        int material;
    };

    bool Layout();
    void ApplyFormatChanges();
    bool DoCharacter(int ch);
    void DoSpace();
    void DoTab();
    bool DoNewline();
    void PenVertices(int position);
    void AlignLine(int begin, int end, float width);
    void MoveRange(int begin, int end, float dx, float dy);
    float MaxLineHeight(int begin, int end) const;
    float LineSpacingFor(int size) const;
    float Round(float value) const;
    void AddQuadIndices(int material, int position);

    TextLayoutSettings m_Settings;
    Font* m_Font;
    dynamic_array<TextVertex>& m_Vertices;
    int m_PixelSize = 0;
    FormatChanges m_Changes = FormatChanges(kMemTempAlloc);
    size_t m_NextChange = 0;
    dynamic_array<FormatState> m_Stack = dynamic_array<FormatState>(kMemTempAlloc);
    int m_MaterialCount = 1;
    float m_CursorX = 0.0f;
    float m_CursorY = 0.0f;
    int m_CharCount = 0;
    int m_Current = 0;
    int m_VertexCount = 0;
    int m_LineStart = 0;
    int m_WordStart = 0;
    int m_PreviousChar = -1;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_SpaceRunX = 0.0f;
    float m_WordStartX = 0.0f;
    float m_PendingSpace = 0.0f;
    float m_MaxLineWidth = 0.0f;
    float m_BaseLineHeight = 0.0f;
    float m_LineHeight = 0.0f;
    dynamic_array<float> m_CharLineHeights = dynamic_array<float>(kMemTempAlloc);
    dynamic_array<bool> m_IsMarkup = dynamic_array<bool>(kMemTempAlloc);
    bool m_FirstLine = true;
    float m_FirstLineOffset = 0.0f;
    bool m_Prepared = false;
    bool m_PrepareResult = false;

    dynamic_array<UInt16> m_Indices[kMaxTextMaterials];
    dynamic_array<Vector2f> m_CursorPositions = dynamic_array<Vector2f>(kMemTempAlloc);
    dynamic_array<float> m_Advances = dynamic_array<float>(kMemTempAlloc);
    dynamic_array<int> m_LineStarts = dynamic_array<int>(kMemTempAlloc);
    dynamic_array<float> m_LineHeights = dynamic_array<float>(kMemTempAlloc);
};

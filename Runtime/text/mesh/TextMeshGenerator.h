#pragma once
// The process-wide cache of laid-out text: one entry per text and set of
// parameters, with its mesh, its block rectangle and the cursor position of
// every character. Entries unused for more than 5 frames go once a frame;
// the whole cache goes when a dynamic font's texture is rebuilt, at a level
// change and at shutdown. Main thread; lookups are linear.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/text/mesh/TextLayout.h"
#include "Runtime/text/unicode/UTF16String.h"

class ChannelAssigns;
class Font;
class Mesh;

/// Matches entries of every anchor and alignment; stored as anchor 0.
constexpr int kTextAnchorAny = 9;
/// The alignment that follows from the anchor's column.
constexpr int kTextAlignmentFromAnchor = 3;
/// Entries unused for more frames than this are dropped.
constexpr int kTextMeshUnusedFrames = 5;

class TextMeshGenerator
{
public:
    /// The cached entry for these parameters, laid out on a miss; never
    /// null. font null: the default font. text null compares equal to any
    /// text of the same length.
    static TextMeshGenerator& Get(const UTF16String& text, Font* font, int anchor, int alignment, float wordWrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                                  ColorRGBA32 color, int fontSize, int fontStyle);
    /// Drops the entries unused for more than 5 frames.
    static void GarbageCollect();
    static void FlushAll();
    static int GetCacheSize();

    /// The default font (the built-in "Arial.ttf" unless set).
    static Font* GetDefaultFont();
    static void SetDefaultFont(Font* font);

    ~TextMeshGenerator();

    /// Top-left of the block inside r for the entry's anchor.
    Vector2f GetTextOffset(const Rectf& r) const;
    Vector2f GetCursorPosition(const Rectf& r, int index) const;
    int GetCursorIndexAtPosition(const Rectf& r, const Vector2f& point) const;
    Font* GetFont() const;
    /// Copies the geometry into the device's dynamic buffer and draws it.
    void Render(const ChannelAssigns& channels);
    /// Keeps the entry for kTextMeshUnusedFrames more frames (its geometry drawn by the caller).
    void MarkUsed();

    const Rectf& GetRect() const { return m_Rect; }
    Mesh* GetMesh() const;
    const dynamic_array<TextVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UInt16>& GetIndices() const { return m_AllIndices; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    bool IsPixelCorrect() const { return m_PixelCorrect; }
    int GetFontSize() const { return m_FontSize; }

private:
    TextMeshGenerator() = default;
    bool Matches(const UTF16String& text, int fontID, int anchor, int alignment, float wordWrapWidth, float tabSize,
                 float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                 int fontStyle) const;
    void Build();
    void BuildMesh(const TextLayout& layout);

    float m_WordWrapWidth = 0.0f;
    int m_Anchor = 0;
    int m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_PixelCorrect = false;
    Rectf m_Rect = Rectf(0, 0, 0, 0);
    UTF16String m_Text;
    PPtr<Mesh> m_Mesh;
    dynamic_array<Vector2f> m_CursorPositions = dynamic_array<Vector2f>(kMemFont);
    dynamic_array<TextVertex> m_Vertices = dynamic_array<TextVertex>(kMemFont);
    dynamic_array<UInt16> m_AllIndices = dynamic_array<UInt16>(kMemFont);
    int m_LastUsedFrame = 0;
};

/*
 * Walks the text once with a pen and gives each position four vertices, a caret and an advance.
 * Prepare must run first: it parses the markup, has the font cache the characters and sizes the
 * arrays that Layout then writes by index. Layout applies the markup due at a position and hands
 * the character to one of four handlers for tabs, spaces, newlines and the rest. Lines are built
 * from x = 0 and moved only when they end, since their height and width are not known earlier.
 * Handlers share the pen, the line start and the word start, which decide what a wrap carries
 * down.
 */
#include "Runtime/text/mesh/TextLayout.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/text/font/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

TextLayout::TextLayout(const TextLayoutSettings& settings, dynamic_array<TextVertex>& vertices)
    : m_Settings(settings), m_Font(settings.font), m_Vertices(vertices)
{
    for (dynamic_array<UInt16>& indices : m_Indices)
        indices.set_memory_label(kMemTempAlloc);
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
float TextLayout::Round(float value) const
{
    return m_Settings.pixelCorrect ? std::floor(value + 0.5f) : value;
}

float TextLayout::LineSpacingFor(int size) const
{
    return Round(m_Font->GetLineSpacing(size) * m_Settings.lineSpacing);
}

bool TextLayout::Prepare()
{
    m_Prepared = true;
    const int length = std::max(m_Settings.length, 0);
    // The end position needs four vertices too. 16382 characters take 65532 vertices, while 16383
    // would take 65536, so longer text is cut. The sum is done in 64 bits so that a huge length
    // cannot overflow.
    m_CharCount = 4 * static_cast<long long>(length) + 4 > 65535 ? kMaxLaidOutCharacters : length;
    const int fontSize = m_Settings.fontSize != 0 ? m_Settings.fontSize : m_Font->GetFontSize();
    // Rounded, because a scale made by dividing two sizes may not multiply back to a whole number.
    m_PixelSize = static_cast<int>(std::floor(m_Settings.scale * static_cast<float>(fontSize) + 0.5f));

    m_Changes.clear();
    if (m_Settings.richText)
        ParseRichText(m_Settings.text, m_CharCount, m_Settings.scale, m_Changes);
    m_MaterialCount = 1;
    bool warned = false;
    for (FormatChange& change : m_Changes)
    {
        if ((change.flags & (kFormatMaterial | kFormatImage)) == 0)
            continue;
        // An index outside 0 to 7 would run off m_Indices, so it falls back to material 0. The
        // warning comes once per Prepare, however many tags are affected.
        if (change.materialIndex >= kMaxTextMaterials || change.materialIndex < 0)
        {
            if (!warned)
                WarningStringObject("Only " + std::to_string(kMaxTextMaterials) + " materials are allowed per TextMesh.",
                                    m_Font->GetInstanceID());
            warned = true;
            change.materialIndex = 0;
        }
        m_MaterialCount = std::max(m_MaterialCount, change.materialIndex + 1);
    }
    // The base line height follows the smallest size in use. Lines with larger text are later
    // pushed down by what they need beyond it.
    int smallest = m_PixelSize;
    for (const FormatChange& change : m_Changes)
    {
        if ((change.flags & kFormatSize) == 0 || (change.flags & kFormatClosing) != 0)
            continue;
        const int size = change.size != 0 ? static_cast<int>(m_Settings.scale * static_cast<float>(change.size))
                                          : m_PixelSize;
        smallest = std::min(smallest, size);
    }
    // Must come before the layout loop, which reads the metrics and texture coordinates of these
    // characters.
    m_Font->CacheFontForText(m_Settings.text, m_CharCount, m_PixelSize, m_Settings.style, m_Changes);

    m_BaseLineHeight = m_LineHeight = LineSpacingFor(smallest);
    m_CharLineHeights.clear();
    m_CursorX = m_CursorY = 0.0f;
    m_Stack.clear();
    m_Stack.push_back(FormatState{m_Settings.style, m_Settings.color, m_PixelSize, 0});
    m_NextChange = 0;

    // One slot more than there are characters, for the end of the text.
    const size_t positions = static_cast<size_t>(m_CharCount) + 1;
    m_CursorPositions.resize_initialized(positions, Vector2f(0, 0));
    m_Advances.resize_initialized(positions, 0.0f);
    m_IsMarkup.resize_initialized(positions, false);
    m_Vertices.resize_initialized(4 * positions, TextVertex{Vector3f(0, 0, 0), ColorRGBA32(0, 0, 0, 0), 0, 0});
    for (dynamic_array<UInt16>& indices : m_Indices)
        indices.clear();
    m_Indices[0].reserve(6 * positions);
    m_LineStarts.clear();
    m_LineHeights.clear();
    m_PrepareResult = m_Settings.maxHeight >= m_BaseLineHeight;
    return m_PrepareResult;
}

// Without strict, a box too low for even one line is still laid out, and the caller gets the
// partial result.
bool TextLayout::Generate(bool strict)
{
    const bool prepared = Prepare();
    if (!prepared && strict)
        return false;
    return Layout();
}

bool TextLayout::Layout()
{
    m_Current = 0;
    m_LineStart = m_WordStart = 0;
    m_PreviousChar = -1;
    m_LineWidth = m_WordWidth = m_SpaceRunX = m_WordStartX = m_PendingSpace = m_MaxLineWidth = 0.0f;
    m_FirstLine = true;
    m_FirstLineOffset = 0.0f;
    m_VertexCount = 0;
    // Runs one step past the last character. That step acts as a newline, so the last line is
    // aligned, measured and recorded like the others.
    for (m_Current = 0; m_Current <= m_CharCount; ++m_Current)
    {
        ApplyFormatChanges();
        m_CursorPositions[static_cast<size_t>(m_Current)] = Vector2f(m_CursorX, m_CursorY);
        const int ch = m_Current < m_CharCount ? m_Settings.text[m_Current] : '\n';
        switch (ch)
        {
            case '\t':
                DoTab();
                break;
            case ' ':
                DoSpace();
                break;
            case '\n':
                // DoNewline fails when no further line would fit. At the end of the text none is
                // needed, so that still counts as fitting.
                if (!DoNewline())
                    return m_Current == m_CharCount;
                break;
            default:
                if (!DoCharacter(ch))
                    return false;
                break;
        }
        m_VertexCount = 4 * (m_Current + 1);
    }
    return true;
}

// Collapses a position's quad onto the pen, so that it encloses no area but still moves with its
// line.
void TextLayout::PenVertices(int position)
{
    TextVertex* v = &m_Vertices[4 * static_cast<size_t>(position)];
    for (int i = 0; i < 4; ++i)
        v[i].position = Vector3f(m_CursorX, m_CursorY, 0);
}

// Two triangles share corner b: position 2 gives 9, 10, 8 and 10, 11, 8. The 16-bit casts hold
// because Prepare limits the character count.
void TextLayout::AddQuadIndices(int material, int position)
{
    const UInt16 b = static_cast<UInt16>(4 * position);
    const UInt16 quad[6] = {static_cast<UInt16>(b + 1), static_cast<UInt16>(b + 2), b,
                            static_cast<UInt16>(b + 2), static_cast<UInt16>(b + 3), b};
    dynamic_array<UInt16>& indices = m_Indices[material];
    for (UInt16 index : quad)
        indices.push_back(index);
}

// Consumes the tags that start at m_Current and leaves m_Current on the next position to lay out.
// It also appends to m_CharLineHeights for each position passed, markup included, so that the
// array can be indexed by text position.
void TextLayout::ApplyFormatChanges()
{
    // A loop, since skipping one tag may land directly on the next.
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].position <= m_Current)
    {
        const FormatChange& change = m_Changes[m_NextChange];
        const int first = m_Current;
        m_Current += change.length;
        if (m_Current > m_CharCount)
        {
            // A tag running past the end: every position still has its height.
            m_Current = m_CharCount;
            while (m_CharLineHeights.size() < static_cast<size_t>(m_CharCount) + 1)
                m_CharLineHeights.push_back(m_LineHeight);
            return;
        }
        for (int markup = first; markup < m_Current; ++markup)
        {
            PenVertices(markup);
            m_IsMarkup[static_cast<size_t>(markup)] = true;
            m_CharLineHeights.push_back(m_LineHeight);
        }
        if ((change.flags & kFormatClosing) != 0)
        {
            // The bottom entry holds the settings' own style and is never popped, so surplus
            // closing tags do no harm and back() stays valid.
            if (m_Stack.size() > 1)
                m_Stack.pop_back();
        }
        else
        {
            // Copied from the enclosing format, so a nested tag changes only what it names. The
            // bold and italic flags go into style unchanged and must therefore be the same bits
            // there.
            FormatState top = m_Stack.back();
            top.style |= change.flags & (kFormatBold | kFormatItalic);
            if ((change.flags & kFormatColor) != 0)
                top.color = change.color;
            if ((change.flags & kFormatSize) != 0)
                top.size = change.size;
            if ((change.flags & kFormatMaterial) != 0)
                top.material = change.materialIndex;
            m_Stack.push_back(top);
        }
        // The image is drawn on the tag's last position, so a tag of no length has nowhere to put
        // it.
        if ((change.flags & kFormatImage) != 0 && (change.flags & kFormatClosing) == 0 && m_Current > first)
        {
            const FormatState& top = m_Stack.back();
            const float ascent = m_Font->GetAscent();
            const int fontSize = m_Font->GetFontSize();
            // A font of no size, or an image of no height, gives the quad no area.
            float height = ascent;
            // The image is as tall as the ascent at the current size, and its width keeps the
            // ratio of quadWidth to quadHeight. Ascent 15 at font size 20 and text size 40 gives
            // height 30; a quad of 0.5 by 0.25 is then 60 wide.
            if (fontSize != 0)
                height = ascent * static_cast<float>(top.size != 0 ? top.size : fontSize) / static_cast<float>(fontSize);
            else if (m_Font->IsDynamic())
                height = 0.0f;
            const float width = change.quadHeight != 0.0f ? height * change.quadWidth / change.quadHeight : 0.0f;
            if (change.quadHeight == 0.0f)
                height = 0.0f;
            const int last = m_Current - 1;
            TextVertex* v = &m_Vertices[4 * static_cast<size_t>(last)];
            const float x = m_CursorX, y = m_CursorY;
            const float ix = change.quadX, iy = change.quadY, iw = change.quadWidth, ih = change.quadHeight;
            v[0] = TextVertex{Vector3f(x, y + ascent - height, 0), top.color, ix, iy + ih};
            v[1] = TextVertex{Vector3f(x + width, y + ascent - height, 0), top.color, ix + iw, iy + ih};
            v[2] = TextVertex{Vector3f(x + width, y + ascent, 0), top.color, ix + iw, iy};
            v[3] = TextVertex{Vector3f(x, y + ascent, 0), top.color, ix, iy};
            AddQuadIndices(top.material, last);
            m_CursorX += Round(width);
            m_LineWidth = m_CursorX;
            m_LineHeight = std::max(m_LineHeight, height);
        }
        ++m_NextChange;
    }
    m_CharLineHeights.push_back(LineSpacingFor(m_Stack.back().size));
}

// Covers begin up to but not including end; an empty range gives 0.
float TextLayout::MaxLineHeight(int begin, int end) const
{
    float height = 0.0f;
    for (int i = std::max(begin, 0); i < end && i < static_cast<int>(m_CharLineHeights.size()); ++i)
        height = std::max(height, m_CharLineHeights[static_cast<size_t>(i)]);
    return height;
}

void TextLayout::MoveRange(int begin, int end, float dx, float dy)
{
    for (int i = std::max(begin, 0); i < end && i <= m_CharCount; ++i)
    {
        TextVertex* v = &m_Vertices[4 * static_cast<size_t>(i)];
        for (int k = 0; k < 4; ++k)
        {
            v[k].position.x += dx;
            v[k].position.y += dy;
        }
        // Layout records no caret for markup, so those entries keep the zero from Prepare and must
        // not be moved.
        if (!m_IsMarkup[static_cast<size_t>(i)])
        {
            m_CursorPositions[static_cast<size_t>(i)].x += dx;
            m_CursorPositions[static_cast<size_t>(i)].y += dy;
        }
    }
}

void TextLayout::AlignLine(int begin, int end, float width)
{
    if (m_Settings.alignment == 1)
        MoveRange(begin, end, Round(-0.5f * width), 0.0f);
    else if (m_Settings.alignment == 2)
        MoveRange(begin, end, -width, 0.0f);
}

// Places one glyph and, when it crosses the wrap width, moves the current word to a new line.
// Returns false when that line has no room in the height.
bool TextLayout::DoCharacter(int ch)
{
    const FormatState& top = m_Stack.back();
    Rectf vert, uv;
    bool flipped = false;
    m_Font->GetCharacterRenderInfo(ch, top.size, top.style, vert, uv, flipped);
    float advance = m_Font->GetCharacterWidth(ch, top.size, top.style);
    if (m_Settings.pixelCorrect)
    {
        advance = Round(advance);
        vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));
    }
    m_Advances[static_cast<size_t>(m_Current)] = advance;

    float kerning = 0.0f;
    // Kerning is scaled from the font's own size to the pixel size: 1 unit at font size 16 becomes
    // 2 at 32. The caret was recorded before this shift.
    if (m_Font->HasKerning() && m_PreviousChar != -1 && m_Font->GetKerning(m_PreviousChar, ch, kerning))
    {
        if (m_PixelSize != 0 && m_Font->GetFontSize() != 0)
            kerning = Round(kerning * static_cast<float>(m_PixelSize) / static_cast<float>(m_Font->GetFontSize()));
        m_CursorX += kerning;
    }

    const float x = m_CursorX, y = m_CursorY;
    TextVertex* v = &m_Vertices[4 * static_cast<size_t>(m_Current)];
    // The glyph rectangle has y growing upwards, hence the subtraction. With vert.y -3 and height
    // -10, the quad runs from y + 3 down to y + 13.
    v[0].position = Vector3f(vert.x + x, y - vert.y, 0);
    v[1].position = Vector3f(vert.x + vert.width + x, y - vert.y, 0);
    v[2].position = Vector3f(vert.x + vert.width + x, y - (vert.y + vert.height), 0);
    v[3].position = Vector3f(vert.x + x, y - (vert.y + vert.height), 0);
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    if (!flipped)
    {
        v[0].u = u0, v[0].v = v1;
        v[1].u = u1, v[1].v = v1;
        v[2].u = u1, v[2].v = v0;
        v[3].u = u0, v[3].v = v0;
    }
    else
    {
        // For a flipped glyph the texture axes are swapped: v runs along the quad's width and u
        // along its height.
        v[0].u = u1, v[0].v = v0;
        v[1].u = u1, v[1].v = v1;
        v[2].u = u0, v[2].v = v1;
        v[3].u = u0, v[3].v = v0;
    }
    for (int k = 0; k < 4; ++k)
        v[k].color = top.color;
    AddQuadIndices(top.material, m_Current);
    m_LineHeight = std::max(m_LineHeight, m_CharLineHeights[static_cast<size_t>(m_Current)]);

    const float wrap = m_Settings.wrapWidth;
    if (wrap > 0.0f && wrap < m_CursorX + advance)
    {
        // No space or tab since the line began means there is no word to carry down, so the line
        // breaks right before this character.
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = m_Current;
            m_WordWidth = 0.0f;
            m_SpaceRunX = m_WordStartX = m_CursorX;
        }
        const float widest = MaxLineHeight(m_LineStart, m_WordStart);
        const float fontSize = static_cast<float>(m_Font->GetFontSize());
        const float rawSpacing = m_Font->GetRawLineSpacing();
        // RenderGlyph subtracts the same m_Ascent at every size, so the first line of a dynamic
        // font needs a shift for its real height. Ascent 20, raw spacing 24 and a tallest height
        // of 36 give 20 * (36 / 24 - 1) = 10 downwards. The pen moves along, so later lines keep
        // their distance.
        if (m_FirstLine && m_Font->IsDynamic())
        {
            // A font of no size or line height has no correction to give.
            if (fontSize != 0.0f && rawSpacing != 0.0f)
                m_FirstLineOffset = Round(m_Font->GetAscent() * (widest * fontSize / rawSpacing / fontSize - 1.0f));
            MoveRange(m_LineStart, m_Current + 1, 0.0f, m_FirstLineOffset);
            m_CursorY += m_FirstLineOffset;
            m_FirstLine = false;
        }
        else if (widest > m_BaseLineHeight)
        {
            MoveRange(m_LineStart, m_Current + 1, 0.0f, widest - m_BaseLineHeight);
            m_CursorY += widest - m_BaseLineHeight;
        }
        m_LineHeight = MaxLineHeight(m_WordStart, m_Current + 1);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        // m_SpaceRunX is where the spaces before the carried word began, so trailing spaces do not
        // pull the line off its alignment.
        AlignLine(m_LineStart, m_WordStart, m_SpaceRunX);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
        m_CursorY += m_LineHeight;
        // The first line's shift does not count against the limit. The carried word's indices are
        // already stored, so its vertices are zeroed to draw nothing, and the vertex count ends
        // before it.
        if (m_CursorY + m_LineHeight - m_FirstLineOffset > m_Settings.maxHeight)
        {
            for (int i = m_WordStart; i <= m_Current; ++i)
                for (int k = 0; k < 4; ++k)
                    m_Vertices[4 * static_cast<size_t>(i) + k] = TextVertex{Vector3f(0, 0, 0), ColorRGBA32(0, 0, 0, 0), 0, 0};
            m_VertexCount = 4 * m_WordStart;
            return false;
        }
        // Takes the word to x = 0 of the new line. If it began at 60 and the pen is at 95, the pen
        // goes to 35 and this character follows there. The spaces before it stay on the line
        // above, so none are pending.
        MoveRange(m_WordStart, m_Current + 1, -m_WordStartX, m_LineHeight);
        m_CursorX -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordStart;
        m_WordStartX = 0.0f;
        m_PendingSpace = 0.0f;
    }
    m_WordWidth += advance;
    m_CursorX += advance;
    // Spaces join the line width only once a character follows them, which keeps trailing ones out
    // of the alignment.
    m_LineWidth += advance + m_PendingSpace;
    m_PendingSpace = 0.0f;
    m_PreviousChar = ch;
    return true;
}

// Never wraps: a space may run beyond the wrap width, and the next character then breaks the line
// at m_WordStart.
void TextLayout::DoSpace()
{
    PenVertices(m_Current);
    const FormatState& top = m_Stack.back();
    const float advance = m_Font->GetCharacterWidth(' ', top.size, top.style);
    m_Advances[static_cast<size_t>(m_Current)] = advance;
    // Only the first space of a run marks where the visible text ended.
    if (m_PendingSpace == 0.0f)
        m_SpaceRunX = m_CursorX;
    m_PendingSpace += advance;
    m_WordStart = m_Current + 1;
    m_WordWidth = 0.0f;
    m_CursorX += advance;
    m_WordStartX = m_CursorX;
}

void TextLayout::DoTab()
{
    if (m_PendingSpace == 0.0f)
        m_SpaceRunX = m_CursorX;
    m_PendingSpace = 0.0f;
    // A tab size of 0 has no stops: the tab takes no room.
    const float tab = static_cast<float>(m_Settings.tabSize);
    // A pen already on a stop goes to the next one: with tab size 40, both 40 and 50 lead to 80.
    const float stop = tab > 0.0f ? tab * (std::floor(m_CursorX / tab) + 1.0f) : m_CursorX;
    // A stop beyond the wrap width ends the line before the tab, and the new line starts one tab
    // in.
    if (m_Settings.wrapWidth > 0.0f && m_Settings.wrapWidth < stop)
    {
        PenVertices(m_Current);
        m_Advances[static_cast<size_t>(m_Current)] = 0.0f;
        AlignLine(m_LineStart, m_Current, m_LineWidth);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        m_LineHeight = m_BaseLineHeight;
        m_CursorY += m_BaseLineHeight;
        m_CursorX = m_LineWidth = std::max(tab, 0.0f);
        m_LineStart = m_WordStart = m_Current + 1;
        m_MaxLineWidth = std::max(m_MaxLineWidth, tab);
        return;
    }
    // Unlike spaces, a tab counts towards the line width at once, even at the end of a line.
    m_CursorX = m_LineWidth = stop;
    PenVertices(m_Current);
    m_Advances[static_cast<size_t>(m_Current)] = 0.0f;
    m_WordStart = m_Current + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_CursorX;
}

// Closes the current line: aligns it, pushes it down for its tallest text, records it and returns
// the pen to x = 0. False means that no further line fits the height.
bool TextLayout::DoNewline()
{
    PenVertices(m_Current);
    m_Advances[static_cast<size_t>(m_Current)] = 0.0f;
    AlignLine(m_LineStart, m_Current + 1, m_LineWidth);
    float recorded = 0.0f;
    const float fontSize = static_cast<float>(m_Font->GetFontSize());
    const float rawSpacing = m_Font->GetRawLineSpacing();
    if (m_FirstLine && m_Font->IsDynamic())
    {
        // The same first-line shift as in DoCharacter, for a first line that ends without
        // wrapping.
        if (fontSize != 0.0f && rawSpacing != 0.0f)
            m_FirstLineOffset = Round(m_Font->GetAscent() * (m_LineHeight * fontSize / rawSpacing / fontSize - 1.0f));
        MoveRange(m_LineStart, m_Current + 1, 0.0f, m_FirstLineOffset);
        m_FirstLine = false;
        recorded = m_FirstLineOffset + m_BaseLineHeight;
    }
    else
    {
        if (m_LineHeight > m_BaseLineHeight)
            MoveRange(m_LineStart, m_Current + 1, 0.0f, m_LineHeight - m_BaseLineHeight);
        recorded = m_LineHeight;
        // A later line with nothing above the base height takes the height of the format at its
        // newline, so an empty line inside a large size tag is as tall as that size. m_FirstLine
        // is cleared for dynamic fonts only, so other fonts skip this.
        if (!m_FirstLine && m_LineHeight == m_BaseLineHeight)
        {
            recorded = m_CharLineHeights[static_cast<size_t>(m_Current)];
            m_LineHeight = recorded;
        }
    }
    m_CursorY += recorded;
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(recorded);
    m_LineHeight = m_BaseLineHeight;
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    // Asks for room for one more base line. With height limit 50 and base 20, the second line
    // leaves the pen at 40, and 60 is too much.
    if (m_BaseLineHeight + m_CursorY - m_FirstLineOffset > m_Settings.maxHeight)
    {
        m_VertexCount = 4 * (m_Current + 1);
        return false;
    }
    m_CursorX = 0.0f;
    m_LineWidth = 0.0f;
    m_PendingSpace = 0.0f;
    m_LineStart = m_WordStart = m_Current + 1;
    return true;
}

// Meaningful after Layout, when the pen stands below the last recorded line. The first line's
// shift is taken out again, as it places glyphs and adds no height.
Rectf TextLayout::GetBounds() const
{
    const float height = m_CursorY - m_FirstLineOffset;
    float width = Round(m_MaxLineWidth);
    float x = 0.0f;
    if (m_Settings.alignment == 1)
        x = m_Settings.pixelCorrect ? -std::floor(width / 2.0f + 0.5f) : -width / 2.0f;
    else if (m_Settings.alignment == 2)
    {
        x = -width;
        width = std::fabs(width);
    }
    return Rectf(x, 0.0f, width, height);
}

/*
 * Paints a text field in layers: the background, then the highlight, caret or composition
 * underline when the field has keyboard focus, then the content on top. Text indices become pixels
 * through the measuring functions, and the coloured shapes go out as stretched white rectangles.
 * The selection and composition helpers set the clip texture for themselves and put the visible
 * area back afterwards if they narrowed it.
 */
#include "Runtime/imgui/style/GUIStyleTextField.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/imgui/style/GUIStyleMeasure.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <algorithm>
#include <cmath>

namespace
{
void DrawRect(const Rectf& rect, const ColorRGBAf& color)
{
    DrawClippedTexture(rect, GetBuiltinWhiteTexture(), 0, 0, 0, 0, color.ToColorRGBA32());
}

// The clip of the selection forms; true when a content clip was set.
bool SetSelectionClip(const GUIState& state, const GUIStyle& style, const Rectf& contentRect)
{
    SetGUIClipRect(state.clipState.visibleRect);
    // Without text clipping only the visible area limits the shapes, and the caller has nothing to
    // restore.
    if (style.m_TextClipping == 0)
        return false;
    Rectf clip = contentRect;
    IntersectRect(clip, state.clipState.visibleRect);
    // The clip is shifted by the same two offsets that move the text.
    clip.x += style.m_ContentOffset.x + style.m_ClipOffset.x;
    clip.y += style.m_ContentOffset.y + style.m_ClipOffset.y;
    SetGUIClipRect(clip);
    return true;
}

// The measured position contains both offsets; taking the clip offset off again leaves the point
// moved by the content offset alone.
Vector2f CursorAt(const GUIStyle& style, const Rectf& drawRect, const GUIContent& content, int index)
{
    return GetGUIStyleCursorPixelPosition(style, drawRect, content, index) - style.m_ClipOffset;
}

void DrawTextSelection(GUIState& state, const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                       int firstPos, int lastPos, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    if (!state.enabled)
        return;
    const Rectf contentRect = RemoveStylePadding(style, drawRect);
    const bool clipped = SetSelectionClip(state, style, contentRect);
    const float lineHeight = GetStyleLineHeight(style);
    const float contentLeft = contentRect.x, contentRight = contentRect.x + contentRect.width;
    // Equal positions mean there is no selection, only a caret one pixel wide.
    if (firstPos == lastPos)
    {
        Vector2f p = CursorAt(style, drawRect, content, firstPos);
        // A caret after the last character can land on the right edge, where it would fall outside
        // the field; with the edge at 100, a caret at 100 moves to 99.
        if (firstPos == content.text.length() && p.x >= drawRect.x + drawRect.width)
            p.x -= 1.0f;
        DrawRect(Rectf(p.x, p.y, 1.0f, lineHeight), cursorColor * state.color);
    }
    else
    {
        const ColorRGBAf color = selectionColor * state.color;
        // A selection dragged backwards has firstPos after lastPos, so the ends are sorted before
        // any width is computed.
        const Vector2f p1 = CursorAt(style, drawRect, content, std::min(firstPos, lastPos));
        const Vector2f p2 = CursorAt(style, drawRect, content, std::max(firstPos, lastPos));
        if (p1.y == p2.y)
            DrawRect(Rectf(p1.x, p1.y, p2.x - p1.x + 1.0f, lineHeight), color);
        else
        {
            // A selection over several rows takes up to three rectangles: the first row from p1 to
            // the right edge, the full-width rows between, and the last row up to p2. With a line
            // height of 16, p1.y 0 and p2.y 48, the middle one starts at 16 and is 32 high; for
            // two adjacent rows its height is 0.
            DrawRect(Rectf(p1.x, p1.y, contentRight - p1.x, lineHeight), color);
            DrawRect(Rectf(contentLeft, p1.y + lineHeight, contentRect.width, p2.y - p1.y - lineHeight), color);
            // A selection ending at the start of a row would otherwise leave a sliver one pixel
            // wide there.
            if (p2.x != contentLeft)
                DrawRect(Rectf(contentLeft, p2.y, p2.x - contentLeft + 1.0f, lineHeight), color);
        }
    }
    if (clipped)
        SetGUIClipRect(state.clipState.visibleRect);
}

void DrawTextComposition(GUIState& state, const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                         int firstPos, int lastPos, const GUIStyleState& styleState)
{
    if (!state.enabled)
        return;
    const Rectf contentRect = RemoveStylePadding(style, drawRect);
    const bool clipped = SetSelectionClip(state, style, contentRect);
    const ColorRGBAf color = styleState.m_TextColor * state.color * state.contentColor;
    Vector2f p1 = CursorAt(style, drawRect, content, std::min(firstPos, lastPos));
    const Vector2f p2 = CursorAt(style, drawRect, content, std::max(firstPos, lastPos));
    const float lineHeight = GetStyleLineHeight(style);
    // At least one pixel, so small fonts keep a visible line: a line height of 20 gives 0.6,
    // raised to 1, while 50 gives 1.5.
    const float thickness = std::max(1.0f, lineHeight * 0.03f);
    const float contentLeft = contentRect.x, contentRight = contentRect.x + contentRect.width;
    float x = p1.x;
    // Underlines each row before the last up to the right edge, moving p1.y down by whole pixels.
    // The tolerance of 0.01 keeps a tiny rounding difference from counting as another row.
    while (static_cast<double>(p1.y) < static_cast<double>(p2.y) - 0.01)
    {
        // The underline ends at 95% of the line height: for a height of 20 and a thickness of 1 it
        // covers 18 to 19 below the row's top.
        DrawRect(Rectf(x, p1.y + lineHeight * 0.95f - thickness, contentRight - x + 1.0f, thickness), color);
        p1.y += std::ceil(lineHeight);
        x = contentLeft;
    }
    DrawRect(Rectf(x, p1.y + lineHeight * 0.95f - thickness, p2.x - x + 1.0f, thickness), color);
    if (clipped)
        SetGUIClipRect(state.clipState.visibleRect);
}
} // namespace

void DrawGUIStyleWithTextSelection(GUIState& state, const GUIStyle& style, const Rectf& position,
                                   const GUIContent& content, const TextSelectionDraw& draw)
{
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : position.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : position.height;
    // The helpers below all get this rounded rectangle, so background, highlight and text line up
    // on the same pixels.
    const Rectf drawRect(RoundHalfUp(position.x), RoundHalfUp(position.y), RoundHalfUp(width), RoundHalfUp(height));
    const GUIStyleState& styleState =
        GetStyleStateForFlags(state, style, draw.isHover, draw.isActive, draw.on, draw.hasKeyboardFocus);
    DrawStyleBackground(state, style, drawRect, styleState);
    if (draw.hasKeyboardFocus)
    {
        if (draw.drawSelectionAsComposition)
        {
            DrawTextComposition(state, style, drawRect, content, draw.firstPos, draw.lastPos, styleState);
            // Passing lastPos twice selects the caret branch, which adds the caret to the
            // underlined text without a highlight.
            DrawTextSelection(state, style, drawRect, content, draw.lastPos, draw.lastPos, draw.cursorColor,
                              draw.selectionColor);
        }
        else
            DrawTextSelection(state, style, drawRect, content, draw.firstPos, draw.lastPos, draw.cursorColor,
                              draw.selectionColor);
    }
    DrawStyleContent(state, style, drawRect, content, styleState);
}

// Uses the position as given, without rounding or fixed sizes, and draws under whatever clip is
// currently set.
void DrawGUIStyleCursor(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                        int pos, const ColorRGBAf& cursorColor)
{
    if (!state.enabled)
        return;
    const Vector2f p = CursorAt(style, position, content, pos);
    DrawRect(Rectf(p.x, p.y, 1.0f, GetStyleLineHeight(style)), cursorColor * state.color);
}

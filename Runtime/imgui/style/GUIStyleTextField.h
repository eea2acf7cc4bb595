#pragma once
// The text-field forms of style drawing: between the background and the
// text, a selection highlight with a caret, or the underline of text an
// input method is composing; and a caret alone. Positions are UTF-16
// indices of the content text, turned into pixels by the style's cursor
// positions. Everything is drawn as rectangles of the white texture with
// the GUI's clip material. Main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Rectf.h"

class GUIState;
class GUIStyle;
struct GUIContent;

struct TextSelectionDraw
{
    bool isHover = false;
    bool isActive = false;
    bool on = false;
    bool hasKeyboardFocus = false;
    bool drawSelectionAsComposition = false;
    int firstPos = 0;
    int lastPos = 0;
    ColorRGBAf cursorColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf selectionColor = ColorRGBAf(1, 1, 1, 1);
};

void DrawGUIStyleWithTextSelection(GUIState& state, const GUIStyle& style, const Rectf& position,
                                   const GUIContent& content, const TextSelectionDraw& draw);
void DrawGUIStyleCursor(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                        int pos, const ColorRGBAf& cursorColor);

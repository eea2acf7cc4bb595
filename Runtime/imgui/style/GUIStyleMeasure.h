#pragma once
// How much room a GUI style takes for a content, and the conversions
// between string indices and pixel positions of text fields, over the same
// cached text meshes the drawing uses (measured with the normal state's
// colour, so measuring and drawing a normal control share one mesh).
// Main thread.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"

class GUIStyle;
class UTF16String;
struct GUIContent;

Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContent& content);
float CalcGUIStyleHeight(const GUIStyle& style, const GUIContent& content, float width);
void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth);
Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& position, const GUIContent& content,
                                        int index);
int GetGUIStyleCursorStringIndex(const GUIStyle& style, const Rectf& position, const GUIContent& content,
                                 const Vector2f& point);
/// How many units of text fit in width less the padding; -1 at a unit
/// without advance.
int GetGUIStyleNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width);

#pragma once
// Drawing a GUI style for one rectangle and one content during a repaint:
// one of the eight states chosen from the control's flags (only a state
// with a background counts), its background as a nine-slice grown by the
// overflow, then the text mesh and the image placed inside the padding,
// clipped to the content rectangle when the style clips and the content
// does not fit. Everything is clipped to the clip stack's visible area by
// the clip texture. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"

class GUIState;
class GUIStyle;
struct GUIContent;
struct GUIStyleState;
class Texture2D;
class TextMeshGenerator;

/// The state's background; null when it does not resolve.
Texture2D* GetStyleStateBackground(const GUIStyleState& state);
const GUIStyleState& GetStyleStateForFlags(const GUIState& state, const GUIStyle& style, bool isHover,
                                           bool isActive, bool on, bool hasKeyboardFocus);

/// Draws with explicit flags.
/// Whether the point lies in the rectangle: left and top edges in, right and bottom out.
inline bool GUIRectContains(const Rectf& r, const Vector2f& p)
{
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

void DrawGUIStyle(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                  bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
/// Works the flags out from the control ID, draws, and sets the tooltips.
void DrawGUIStyleControl(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                         int controlID, bool on);
/// Background only (resets the clip to the visible area first).
void DrawStyleBackground(GUIState& state, const GUIStyle& style, const Rectf& drawRect,
                         const GUIStyleState& styleState);
void DrawStyleContent(GUIState& state, const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                      const GUIStyleState& styleState);

/// The cached text mesh of the content; null for ImageOnly with word wrap.
TextMeshGenerator* GetStyleTextMesh(const GUIStyle& style, const Rectf& contentRect, const GUIContent& content,
                                    ColorRGBA32 color);

struct ContentPlacement
{
    Rectf imageRect = Rectf(0, 0, 0, 0);
    Rectf textRect = Rectf(0, 0, 0, 0);
    Vector2f totalSize = Vector2f(0.0f, 0.0f);
};
ContentPlacement CalcContentPlacement(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize,
                                      int imagePosition, int alignment, const Vector2f& contentOffset);

/// The rectangle less the padding.
Rectf RemoveStylePadding(const GUIStyle& style, const Rectf& rect);
/// The colour text of the normal state is drawn with.
ColorRGBA32 GetStyleMeasureColor(const GUIState* state, const GUIStyle& style);
/// The texture drawn at rect with the GUI's clip material (borders in pixels).
void DrawClippedTexture(const Rectf& rect, Texture2D* texture, int left, int right, int top, int bottom,
                        ColorRGBA32 color);

#pragma once
// The three controls drawn and handled natively, the most common ones: the
// label (draws on repaint, sets the mouse tooltip), the button (true once
// on a release inside after a press inside, or on space while it has
// keyboard focus) and the toggle (the same, flipping its value). Main thread.

#include "Runtime/core/math/Rectf.h"

class GUIState;
class GUIStyle;
struct GUIContent;

/// The hint of every button's control ID.
constexpr int kButtonHint = 2001146706;

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
/// The new value.
bool DoToggle(GUIState& state, const Rectf& rect, int controlID, bool value, const GUIContent& content,
              const GUIStyle& style);

#pragma once
// Which font a GUI style without one of its own uses, and the built-in
// skin. The process keeps one default GUI font, set from scripts (a skin's
// font when the skin is made current) and at start-up to the built-in
// "Arial.ttf"; a style's font comes first, then the default, then the
// built-in font. The built-in skin is the script object
// "GameSkin/GameSkin.guiskin" of the built-in resources. Main thread.

class Font;
class GUIStyle;
class Object;

/// font null: the built-in "Arial.ttf" (none when it is missing).
void SetGUIStyleDefaultFont(Font* font);
Font* GetGUIStyleDefaultFont();
/// The style's font, else the default, else the built-in font; null when none.
Font* GetStyleFont(const GUIStyle& style);
/// The built-in "Arial.ttf", looked up again once it stops resolving; null,
/// reported, when the resources have none.
Font* LoadDefaultGUIFont();
/// The line spacing of the style's font at its size; 0 without a font.
float GetStyleLineHeight(const GUIStyle& style);
/// Index 0: the game skin; 1 and 2 are always null.
Object* GetBuiltinSkin(int index);
Object* GetDefaultSkin();
/// Forgets the looked-up IDs (shutdown and tests).
void ResetGUIStyleFonts();

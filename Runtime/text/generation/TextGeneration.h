#pragma once
// The scripts' text generator: text laid out into a rectangle of given
// extents, with an optional search for the largest or smallest size that
// fits, placed by its anchor and a pivot and flipped to y up. The records
// are laid out as the managed UIVertex, UICharInfo and UILineInfo, so the
// script arrays are filled by plain copies. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/text/mesh/TextLayout.h"

class Font;

struct UICharInfo
{
    /// The caret before the character.
    Vector2f cursorPos;
    /// The character's advance.
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "the managed UICharInfo");

struct UILineInfo
{
    int startCharIdx;
    /// Whole pixels.
    int height;
};
static_assert(sizeof(UILineInfo) == 8, "the managed UILineInfo");
static_assert(sizeof(TextVertex) == 24, "the managed UIVertex");

/// How the text is fitted into the extents.
enum TextFitMode
{
    kTextFitPlain = 0,
    /// No wrapping, no height limit.
    kTextFitOverflow = 1,
    /// Shrinks until it fits (dynamic fonts).
    kTextFitShrink = 2,
    /// Grows while it fits (dynamic fonts).
    kTextFitGrow = 3,
    /// Grows when it fits, else shrinks (dynamic fonts).
    kTextFitBest = 4,
};

struct TextGenerationOutput
{
    dynamic_array<TextVertex> vertices = dynamic_array<TextVertex>(kMemDynamicArray);
    dynamic_array<UICharInfo> characters = dynamic_array<UICharInfo>(kMemDynamicArray);
    dynamic_array<UILineInfo> lines = dynamic_array<UILineInfo>(kMemDynamicArray);
    bool success = false;
    /// Width and height the text was placed in.
    Vector2f extents = Vector2f(0, 0);
    int vertexCount = 0;
};

struct TextGenerationSettings
{
    const UInt16* text = nullptr;
    int length = 0;
    Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    /// 0: the font's own size.
    int fontSize = 0;
    int fontStyle = 0;
    bool richText = true;
    int fitMode = kTextFitPlain;
    /// 0..8, row-major.
    int anchor = 0;
    Vector2f extents = Vector2f(0, 0);
    Vector2f pivot = Vector2f(0, 0);
};

/// A null font writes nothing and leaves success false.
void PopulateTextGeneration(TextGenerationOutput& output, const TextGenerationSettings& settings);

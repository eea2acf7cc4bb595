/*
 * Lays text out at one size, or steps through sizes until the last one that fits the height is
 * found, and converts that layout into the script records. PopulateTextGeneration chooses the
 * sizes, RunPass makes one trial and WriteResult converts the trial that is kept. All trials write
 * straight into the output's own vertex array, so only the latest trial can be converted.
 * WriteResult is also the one place that sets success.
 */
#include "Runtime/text/generation/TextGeneration.h"

#include "Runtime/text/font/Font.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace
{
// Lays out one trial size and tells whether the text fitted the height. The trial is expressed as
// a scale on baseSize, because the scale reaches sizes named in markup too: base 20 tried at 30
// gives 1.5.
bool RunPass(const TextGenerationSettings& settings, int baseSize, int size, bool strict, float widthLimit,
             float heightLimit, dynamic_array<TextVertex>& vertices, std::optional<TextLayout>& layout)
{
    layout.reset();
    TextLayoutSettings pass;
    pass.font = settings.font;
    pass.text = settings.text;
    pass.length = settings.length;
    pass.fontSize = baseSize;
    pass.style = settings.fontStyle;
    pass.color = settings.color;
    const int column = settings.anchor % 3;
    pass.alignment = column < 0 ? 0 : column;
    pass.wrapWidth = widthLimit;
    pass.maxHeight = heightLimit;
    pass.richText = settings.richText;
    pass.pixelCorrect = false;
    pass.tabSize = 4;
    pass.lineSpacing = 1.0f;
    pass.scale = baseSize != 0 ? static_cast<float>(size) / static_cast<float>(baseSize) : 1.0f;
    vertices.clear();
    layout.emplace(pass, vertices);
    return layout->Generate(strict);
}

// Moves the layout, whose lines are aligned around x = 0, into pivot-relative space with y up. ox
// puts that x = 0 at the left, middle or right of the extents, so the column must be the one
// RunPass aligned by.
void WriteResult(TextGenerationOutput& output, const TextGenerationSettings& settings, const TextLayout& layout,
                 float heightLimit)
{
    int anchor = settings.anchor;
    // When a line is taller than the box, the text hangs from the top: anchors 3 to 8 drop to 0 to
    // 2 and keep their column.
    if (layout.GetLineHeight() > heightLimit && anchor >= 3 && anchor <= 8)
        anchor %= 3;
    const Rectf bounds = layout.GetBounds();
    Vector2f extents = settings.extents;
    if (settings.fitMode == kTextFitOverflow)
        extents = Vector2f(std::floor(bounds.width + 0.5f), std::floor(bounds.height + 0.5f));
    output.extents = extents;
    const float w = extents.x, h = extents.y;
    // With h 100, text 40 high, the middle row and pivot.y 0.5, extra is 60 and oy is 30 - 50 =
    // -20, so the flipped text spans y 20 down to -20. Text taller than the box has no extra and
    // starts at the top.
    const float extra = std::max(h - bounds.height, 0.0f);
    const int column = std::clamp(anchor % 3, 0, 2), row = std::clamp(anchor / 3, 0, 2);
    const float ox = (column == 0 ? 0.0f : column == 1 ? w / 2 : w) - w * settings.pivot.x;
    const float oy = (row == 0 ? 0.0f : row == 1 ? extra / 2 : extra) - h * (1.0f - settings.pivot.y);

    // Cuts off the quads of positions the layout did not reach.
    output.vertexCount = std::min(layout.GetVertexCount(), static_cast<int>(output.vertices.size()));
    output.vertices.resize_uninitialized(static_cast<size_t>(output.vertexCount));
    for (TextVertex& vertex : output.vertices)
    {
        vertex.position.x += ox;
        vertex.position.y = -(vertex.position.y + oy);
    }
    const dynamic_array<Vector2f>& cursors = layout.GetCursorPositions();
    const dynamic_array<float>& advances = layout.GetAdvances();
    output.characters.resize_uninitialized(cursors.size());
    for (size_t k = 0; k < cursors.size(); ++k)
        output.characters[k] = UICharInfo{Vector2f(cursors[k].x + ox, -(cursors[k].y + oy)), advances[k]};
    const dynamic_array<int>& starts = layout.GetLineStarts();
    const dynamic_array<float>& heights = layout.GetLineHeights();
    output.lines.resize_uninitialized(starts.size());
    for (size_t k = 0; k < starts.size(); ++k)
        output.lines[k] = UILineInfo{starts[k], static_cast<int>(heights[k])};
    output.success = true;
}
} // namespace

void PopulateTextGeneration(TextGenerationOutput& output, const TextGenerationSettings& settings)
{
    output.success = false;
    output.vertexCount = 0;
    output.vertices.clear();
    output.characters.clear();
    output.lines.clear();
    if (settings.font == nullptr)
        return;
    Font& font = *settings.font;
    int mode = settings.fitMode;
    if (!font.IsDynamic() && (mode == kTextFitShrink || mode == kTextFitGrow || mode == kTextFitBest))
        mode = kTextFitPlain;
    const bool overflow = mode == kTextFitOverflow;
    const float widthLimit = overflow ? FLT_MAX : settings.extents.x;
    const float heightLimit = overflow ? FLT_MAX : settings.extents.y;
    const int baseSize = settings.fontSize != 0 ? settings.fontSize : font.GetFontSize();

    std::optional<TextLayout> layout;
    dynamic_array<TextVertex>& vertices = output.vertices;

    if (mode == kTextFitPlain || mode == kTextFitOverflow || baseSize <= 0)
    {
        // Not strict: text cut off by the height is still written and counts as success.
        RunPass(settings, baseSize, baseSize, false, widthLimit, heightLimit, vertices, layout);
        WriteResult(output, settings, *layout, heightLimit);
        return;
    }

    // Sizes beyond the glyph limit draw nothing, so the search stops there.
    int size = std::min(baseSize, kFontTextureSizeLimit);
    bool growing = mode == kTextFitGrow;
    bool first = true;
    if (mode == kTextFitBest)
    {
        const bool fits = RunPass(settings, baseSize, size, true, widthLimit, heightLimit, vertices, layout);
        growing = fits;
        first = false;
        if (fits)
            ++size;
        else
            --size;
    }
    if (!growing)
    {
        // Going down, the first fit is the largest. If even size 1 fails, success stays false.
        for (; size > 0; --size)
        {
            if (RunPass(settings, baseSize, size, true, widthLimit, heightLimit, vertices, layout))
            {
                WriteResult(output, settings, *layout, heightLimit);
                return;
            }
        }
        return;
    }
    for (;; ++size)
    {
        // In grow mode the starting size runs non-strict, so that a failure still leaves a partial
        // layout to write below. That size is already capped at the limit, so the pass does run
        // and layout holds a value.
        const bool fits = size <= kFontTextureSizeLimit &&
                          RunPass(settings, baseSize, size, !first, widthLimit, heightLimit, vertices, layout);
        if (fits)
        {
            first = false;
            continue;
        }
        if (first)
        {
            WriteResult(output, settings, *layout, heightLimit);
            return;
        }
        if (size - 1 <= 0)
            return;
        // A larger failed trial has overwritten the vertices, so the last fitting size is laid out
        // again: 24 fits, 25 fails, 24 is redone.
        RunPass(settings, baseSize, size - 1, true, widthLimit, heightLimit, vertices, layout);
        WriteResult(output, settings, *layout, heightLimit);
        return;
    }
}

/*
 * Measures contents and maps text positions by asking for the text mesh of the padded rectangle
 * and reading its extents or cursor positions. The size functions combine text and image according
 * to the image position and then add the padding back, while a non-zero fixed dimension overrides
 * the result. The minimum and maximum widths come from a mesh requested without any rectangle, and
 * the fitting count adds up character advances with no mesh at all.
 */
#include "Runtime/imgui/style/GUIStyleMeasure.h"

#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/richtext/RichTextParser.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>

namespace
{
constexpr float kWordWrapMinWidth = 32.0f;

// Takes the outer rectangle and removes the padding itself, so callers must not remove it first.
// The result can be null, as GetStyleTextMesh returns none for ImageOnly with word wrap.
TextMeshGenerator* MeasureMesh(const GUIStyle& style, const Rectf& position, const GUIContent& content)
{
    return GetStyleTextMesh(style, RemoveStylePadding(style, position), content,
                            GetStyleMeasureColor(GetGUIState(), style));
}

// A content without an image counts as 0 by 0, which lets the callers add it or take a maximum
// without a special case.
Vector2f ImageSize(const GUIContent& content)
{
    if (Texture* image = content.GetImage())
        return Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()));
    return Vector2f(0.0f, 0.0f);
}
} // namespace

Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContent& content)
{
    // With both dimensions fixed the content cannot matter, so no mesh is requested.
    if (style.m_FixedWidth != 0.0f && style.m_FixedHeight != 0.0f)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    Vector2f text(0.0f, 0.0f);
    if (!content.text.empty() && style.m_ImagePosition != kImageOnly)
    {
        if (TextMeshGenerator* mesh = MeasureMesh(style, Rectf(0, 0, 0, 0), content))
            text = mesh->GetRect().GetSize();
    }
    const Vector2f image = style.m_ImagePosition != kTextOnly ? ImageSize(content) : Vector2f(0.0f, 0.0f);
    Vector2f size(0.0f, 0.0f);
    // With text of 40 by 16 and an image of 20 by 32, ImageLeft gives 60 by 32 and ImageAbove
    // gives 40 by 48.
    switch (style.m_ImagePosition)
    {
        case kImageLeft: size = Vector2f(text.x + image.x, std::max(text.y, image.y)); break;
        case kImageAbove: size = Vector2f(std::max(text.x, image.x), text.y + image.y); break;
        case kImageOnly: size = image; break;
        case kTextOnly: size = text; break;
        default: break;
    }
    // Without text or image the height would be the padding alone; one line of the font keeps an
    // empty text field as tall as a line.
    if (style.m_ImagePosition != kImageOnly && content.text.empty() && content.GetImage() == nullptr)
        size.y = GetStyleLineHeight(style);
    size.x += static_cast<float>(style.m_Padding.left + style.m_Padding.right);
    size.y += static_cast<float>(style.m_Padding.top + style.m_Padding.bottom);
    // Fixed sizes are applied after the padding and therefore include it: a fixed height of 20
    // with padding 4 and 4 stays 20, not 28.
    if (style.m_FixedHeight != 0.0f)
        size.y = style.m_FixedHeight;
    if (style.m_FixedWidth != 0.0f)
        size.x = style.m_FixedWidth;
    return size;
}

float CalcGUIStyleHeight(const GUIStyle& style, const GUIContent& content, float width)
{
    if (style.m_FixedHeight != 0.0f)
        return style.m_FixedHeight;
    const float imageHeight = ImageSize(content).y;
    float textHeight = 0.0f;
    // The width includes the padding: 100 with padding 10 and 10 leaves a content rectangle 80
    // wide for the text.
    if (TextMeshGenerator* mesh = MeasureMesh(style, Rectf(0, 0, width, 1000), content))
        textHeight = mesh->GetRect().height;
    float height = 0.0f;
    switch (style.m_ImagePosition)
    {
        case kImageLeft: height = std::max(textHeight, imageHeight); break;
        case kImageAbove: height = textHeight + imageHeight; break;
        case kImageOnly: height = imageHeight; break;
        case kTextOnly: height = textHeight; break;
        default: break;
    }
    return height + static_cast<float>(style.m_Padding.top + style.m_Padding.bottom);
}

void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth)
{
    if (style.m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.m_FixedWidth;
        return;
    }
    Font* own = PPtr<Font>::FromInstanceID(style.m_Font).Resolve();
    // The style's font size and font style are passed only when its own font resolves; with a
    // fallback font both are 0.
    TextMeshGenerator& mesh = TextMeshGenerator::Get(
        content.text, GetStyleFont(style), style.m_Alignment, kTextAlignmentFromAnchor, 0.0f, 16.0f, 1.0f,
        style.m_RichText != 0, true, ColorRGBA32(255, 255, 255, 255), own != nullptr ? style.m_FontSize : 0,
        own != nullptr ? style.m_FontStyle : 0);
    const float textWidth = mesh.GetRect().width;
    maxWidth = textWidth;
    // A wrapping text can shrink to 32 but never needs more than its full width: a text 200 wide
    // gives 32 to 200, one 20 wide gives 20 to 20. Padding is added to both ends afterwards.
    minWidth = style.m_WordWrap ? std::min(textWidth, kWordWrapMinWidth) : textWidth;
    if (Texture* image = content.GetImage())
    {
        const float w = static_cast<float>(image->GetDataWidth());
        switch (style.m_ImagePosition)
        {
            case kImageOnly: minWidth = maxWidth = w; break;
            case kImageAbove:
                minWidth = std::max(minWidth, w);
                maxWidth = std::max(maxWidth, w);
                break;
            case kImageLeft:
                minWidth += w;
                maxWidth += w;
                break;
            // TextOnly lands here, so an image that is set but not shown adds no width.
            default: break;
        }
    }
    const float padding = static_cast<float>(style.m_Padding.left + style.m_Padding.right);
    minWidth += padding;
    maxWidth += padding;
}

Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& position, const GUIContent& content,
                                        int index)
{
    TextMeshGenerator* mesh = MeasureMesh(style, position, content);
    if (mesh == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f p = mesh->GetCursorPosition(RemoveStylePadding(style, position), index);
    // The mesh knows nothing of the style's two offsets, so they are added here;
    // GetGUIStyleCursorStringIndex subtracts the same sum before its lookup, and the two must stay
    // in step.
    return p + style.m_ContentOffset + style.m_ClipOffset;
}

int GetGUIStyleCursorStringIndex(const GUIStyle& style, const Rectf& position, const GUIContent& content,
                                 const Vector2f& point)
{
    TextMeshGenerator* mesh = MeasureMesh(style, position, content);
    if (mesh == nullptr)
        return 0;
    return mesh->GetCursorIndexAtPosition(RemoveStylePadding(style, position),
                                          point - (style.m_ContentOffset + style.m_ClipOffset));
}

int GetGUIStyleNumCharactersThatFitWithinWidth(const GUIStyle& style, const UTF16String& text, float width)
{
    Font* font = GetStyleFont(style);
    // -1 also reports that there is no font, so callers must not take the result as a count
    // unchecked.
    if (font == nullptr)
        return -1;
    font->CacheFontForText(text.data(), text.length(), 0, 0, FormatChanges());
    const float available = width - static_cast<float>(style.m_Padding.left + style.m_Padding.right);
    float sum = 0.0f;
    for (int i = 0; i < text.length(); ++i)
    {
        const float advance = font->GetCharacterWidth(text[i], style.m_FontSize, style.m_FontStyle);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        // The index of the first unit that overflows equals the number that fit: with advances of
        // 10 and 25 available, the sums 10, 20 and 30 return 2. A sum exactly equal to the
        // available width still fits.
        if (sum > available)
            return i;
    }
    return text.length();
}

/*
 * Draws one GUI box from a style: background first, then text and image on top.
 * DrawGUIStyleControl works out hover, active and focus from the mouse and the state, DrawGUIStyle
 * snaps the rectangle and picks a style state, and DrawStyleBackground and DrawStyleContent do the
 * drawing. Tints are state.color times a background or content colour, at half alpha when the GUI
 * is disabled. Drawing depends on the clip rectangle last given to SetGUIClipRect, so both drawing
 * steps set it themselves.
 */
#include "Runtime/imgui/style/GUIStyleDraw.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/camera/gui/GUITextureDrawing.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
// The on states repeat the off states four places later, so kOnNormal + kHover is kOnHover (4 + 1
// = 5). The order must match m_States.
enum StateIndex
{
    kNormal,
    kHover,
    kActive,
    kFocused,
    kOnNormal,
    kOnHover,
    kOnActive,
    kOnFocused,
};

// A state takes part only when its background resolves; one that differs only in text colour is
// never chosen over normal.
bool Qualifies(const GUIStyleState& state)
{
    return GetStyleStateBackground(state) != nullptr;
}

float AlignFactor(int value)
{
    return value == 0 ? 0.0f : value == 1 ? 0.5f : 1.0f;
}

ColorRGBAf HalvedWhenDisabled(const GUIState& state, ColorRGBAf color)
{
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

// Images shrink but never grow. Text wider than the content makes the room for an image negative,
// which becomes scale 0.
float ClampedScale(float s)
{
    return s < 0.0f ? 0.0f : std::min(s, 1.0f);
}

void DrawStyleTextMesh(const Rectf& textRect, TextMeshGenerator& mesh)
{
    Material* material = GetGUITextMaterial();
    if (material == nullptr || !IsGfxDeviceCreated())
        return;
    const ShaderPropertyID color = Tintora::GetPropertyID("_Color");
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    // White, because the tint was already given to the mesh as its colour.
    material->SetColor(color, ColorRGBAf(1, 1, 1, 1));
    Texture* texture = nullptr;
    if (Font* font = mesh.GetFont())
    {
        texture = font->GetTexture();
        if (texture == nullptr)
        {
            if (Material* fontMaterial = font->GetDefaultMaterial())
                texture = fontMaterial->GetTexture(mainTex);
        }
    }
    // The vertices are left as generated and the offset goes into the matrix, so one mesh can be
    // drawn at several places.
    const Vector2f offset = mesh.GetTextOffset(textRect);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    mesh.MarkUsed();
    const dynamic_array<TextVertex>& vertices = mesh.GetVertices();
    const dynamic_array<UInt16>& indices = mesh.GetIndices();
    AddGUIDrawBatchGeometry(*material, texture, material->GetTextureScale(mainTex), translation, vertices.data(),
                            static_cast<uint32_t>(vertices.size()), indices.data(),
                            static_cast<uint32_t>(indices.size()));
}
} // namespace

Texture2D* GetStyleStateBackground(const GUIStyleState& state)
{
    return state.m_Background != 0 ? PPtr<Texture2D>::FromInstanceID(state.m_Background).Resolve() : nullptr;
}

// Later tests override earlier ones: hover, then focus, then active. Focus without its own
// background borrows the hover one, even with the mouse elsewhere, and active counts only while
// hovering. Example: on, hover and active start at base 4 and try states 5 and 6; if neither has a
// background, 4 is used when it has one, otherwise 0.
const GUIStyleState& GetStyleStateForFlags(const GUIState& state, const GUIStyle& style, bool isHover,
                                           bool isActive, bool on, bool hasKeyboardFocus)
{
    const GUIStyleState* states = style.m_States;
    const int base = on ? kOnNormal : kNormal;
    const GUIStyleState* candidate = nullptr;
    if (isHover && Qualifies(states[base + kHover]))
        candidate = &states[base + kHover];
    if (hasKeyboardFocus)
    {
        if (Qualifies(states[base + kFocused]))
            candidate = &states[base + kFocused];
        else if (Qualifies(states[base + kHover]))
            candidate = &states[base + kHover];
    }
    if (isActive && isHover && Qualifies(states[base + kActive]))
        candidate = &states[base + kActive];
    if (!state.enabled)
        candidate = nullptr;
    if (candidate != nullptr)
        return *candidate;
    if (on && Qualifies(states[kOnNormal]))
        return states[kOnNormal];
    return states[kNormal];
}

Rectf RemoveStylePadding(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& p = style.m_Padding;
    return Rectf(rect.x + p.left, rect.y + p.top, rect.width - p.left - p.right, rect.height - p.top - p.bottom);
}

// With a state, this repeats the text colour DrawStyleContent computes for the normal state, so
// both can ask for the same mesh.
ColorRGBA32 GetStyleMeasureColor(const GUIState* state, const GUIStyle& style)
{
    ColorRGBAf color = style.m_States[kNormal].m_TextColor;
    if (state != nullptr)
        color = HalvedWhenDisabled(*state, state->color * state->contentColor * color);
    return color.ToColorRGBA32();
}

void DrawClippedTexture(const Rectf& rect, Texture2D* texture, int left, int right, int top, int bottom,
                        ColorRGBA32 color)
{
    if (!IsGfxDeviceCreated())
        return;
    GUITextureDraw draw;
    draw.screenRect = rect;
    draw.leftBorder = left;
    draw.rightBorder = right;
    draw.topBorder = top;
    draw.bottomBorder = bottom;
    draw.color = color;
    DrawGUITexture(draw, texture, GetGUIBlendMaterial());
}

void DrawStyleBackground(GUIState& state, const GUIStyle& style, const Rectf& drawRect,
                         const GUIStyleState& styleState)
{
    SetGUIClipRect(state.clipState.visibleRect);
    Texture2D* background = GetStyleStateBackground(styleState);
    if (background == nullptr)
        return;
    const ColorRGBAf color = HalvedWhenDisabled(state, state.color * state.backgroundColor);
    // Overflow grows the box outward: left 2 and right 3 make a rectangle 100 wide 105 wide,
    // starting 2 further left. It affects only the background, not the content.
    const RectOffset& o = style.m_Overflow;
    const Rectf rect(drawRect.x - o.left, drawRect.y - o.top, drawRect.width + o.left + o.right,
                     drawRect.height + o.top + o.bottom);
    const RectOffset& b = style.m_Border;
    DrawClippedTexture(rect, background, b.left, b.right, b.top, b.bottom, color.ToColorRGBA32());
}

TextMeshGenerator* GetStyleTextMesh(const GUIStyle& style, const Rectf& contentRect, const GUIContent& content,
                                    ColorRGBA32 color)
{
    float wrapWidth = 0.0f;
    if (style.m_WordWrap)
    {
        if (style.m_ImagePosition == kImageOnly)
            return nullptr;
        wrapWidth = contentRect.width;
        if (style.m_ImagePosition == kImageLeft)
        {
            if (Texture* image = content.GetImage())
            {
                const float w = static_cast<float>(image->GetDataWidth());
                const float h = static_cast<float>(image->GetDataHeight());
                // The text size is not known yet, so the image is fitted to the whole content box.
                // A 40 by 40 image in a 200 by 20 box gets scale 0.5 and leaves 200 - 20 = 180 for
                // wrapping.
                float s = std::min(contentRect.height / h, contentRect.width / w);
                s = ClampedScale(s);
                wrapWidth -= RoundHalfUp(w * s);
            }
        }
    }
    return &TextMeshGenerator::Get(content.text, GetStyleFont(style), style.m_Alignment, kTextAlignmentFromAnchor,
                                   wrapWidth, 16.0f, 1.0f, style.m_RichText != 0, true, color, style.m_FontSize,
                                   style.m_FontStyle);
}

// Scales the image into the room the text leaves, sums up the total size, then aligns that total
// and places both parts in it. Example: image left, 40 by 40, text 50 by 10, box 100 by 20 at 0,0,
// alignment 4, no offset. The scale is min(50/40, 20/40) = 0.5, the total 70 by 20 and left is
// floor(15.5) = 15. The image lands at 15,0 and the text at 36,5.
ContentPlacement CalcContentPlacement(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize,
                                      int imagePosition, int alignment, const Vector2f& contentOffset)
{
    float w = imageSize.x, h = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    const float cw = contentRect.width, ch = contentRect.height;
    ContentPlacement placement;
    switch (imagePosition)
    {
        case kImageLeft:
            if (w > 0.0f)
            {
                const float s = ClampedScale(std::min((cw - tw) / w, ch / h));
                w = RoundHalfUp(w * s);
                h = RoundHalfUp(h * s);
            }
            placement.totalSize = Vector2f(tw + w, std::max(th, h));
            break;
        case kImageAbove:
            if (w > 0.0f)
            {
                // Here the text takes height: text 10 high in a box of 50 leaves 40, so an image
                // 80 high gets at most 0.5.
                const float s = ClampedScale(std::min(cw / w, (ch - th) / h));
                w = RoundHalfUp(w * s);
                h = RoundHalfUp(h * s);
            }
            placement.totalSize = Vector2f(std::max(w, tw), th + h);
            break;
        case kImageOnly:
            if (w > 0.0f)
            {
                const float s = std::min({1.0f, cw / w, ch / h});
                w = RoundHalfUp(w * s);
                h = RoundHalfUp(h * s);
            }
            placement.totalSize = Vector2f(w, h);
            break;
        default:
            placement.totalSize = Vector2f(tw, th);
            break;
    }
    // Alignment counts row by row in threes: 5 is column 2 and row 1, so right and vertically
    // centred. Anything outside 0 to 8 goes top left.
    const bool known = alignment >= 0 && alignment <= 8;
    const float fx = known ? AlignFactor(alignment % 3) : 0.0f;
    const float fy = known ? AlignFactor(alignment / 3) : 0.0f;
    const float totalW = placement.totalSize.x, totalH = placement.totalSize.y;
    // The offset is added before rounding, so the origin lands on a whole unit even with a
    // fractional offset.
    const float left = std::floor(contentRect.x + fx * (cw - totalW) + contentOffset.x + 0.5f);
    const float top = std::floor(contentRect.y + fy * (ch - totalH) + contentOffset.y + 0.5f);
    switch (imagePosition)
    {
        // Both parts are centred vertically in the total. The text starts one unit after the
        // image, or at left without one.
        case kImageLeft:
            if (w > 0.0f)
                placement.imageRect = Rectf(left, top + (totalH - h) * 0.5f, w, h);
            if (tw > 0.0f)
                placement.textRect = Rectf(w > 0.0f ? left + w + 1.0f : left, top + (totalH - th) * 0.5f, tw, th);
            break;
        case kImageAbove:
            if (w > 0.0f)
                placement.imageRect = Rectf(RoundHalfUp(left + (totalW - w) * 0.5f), top, w, h);
            if (tw > 0.0f)
                placement.textRect =
                    Rectf(RoundHalfUp(left + (totalW - tw) * 0.5f), top + (w > 0.0f ? h : 0.0f), tw, th);
            break;
        case kImageOnly:
            if (w > 0.0f)
                placement.imageRect = Rectf(RoundHalfUp(left + (totalW - w) * 0.5f), top, w, h);
            break;
        default:
            if (tw > 0.0f)
                placement.textRect = Rectf(left, top, tw, th);
            break;
    }
    return placement;
}

void DrawStyleContent(GUIState& state, const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                      const GUIStyleState& styleState)
{
    const ColorRGBAf imageColor = HalvedWhenDisabled(state, state.color * state.contentColor);
    ColorRGBAf textColor = state.color * state.contentColor * styleState.m_TextColor;
    textColor = HalvedWhenDisabled(state, textColor);
    const Rectf contentRect = RemoveStylePadding(style, drawRect);

    TextMeshGenerator* mesh = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    // The mesh comes first because its size decides how much room CalcContentPlacement gives the
    // image.
    if (style.m_ImagePosition != kImageOnly && !content.text.empty())
    {
        mesh = GetStyleTextMesh(style, contentRect, content, textColor.ToColorRGBA32());
        if (mesh != nullptr)
            textSize = mesh->GetRect().GetSize();
    }
    Texture* image = style.m_ImagePosition != kTextOnly ? content.GetImage() : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f(static_cast<float>(image->GetDataWidth()),
                                                           static_cast<float>(image->GetDataHeight()))
                                                : Vector2f(0.0f, 0.0f);
    const ContentPlacement placement = CalcContentPlacement(contentRect, imageSize, textSize, style.m_ImagePosition,
                                                            style.m_Alignment, style.m_ContentOffset);

    bool clipped = false;
    // Content that fits is not clipped to the box, even with clipping on; only the visible
    // rectangle applies.
    if (style.m_TextClipping != 0 &&
        (placement.totalSize.x > contentRect.width || placement.totalSize.y > contentRect.height))
    {
        Rectf clip(contentRect.x + style.m_ContentOffset.x + style.m_ClipOffset.x,
                   contentRect.y + style.m_ContentOffset.y + style.m_ClipOffset.y, contentRect.width,
                   contentRect.height);
        // Cutting against the visible rectangle keeps the content inside the outer clip. An empty
        // result returns before the narrow clip is set, so nothing needs restoring.
        IntersectRect(clip, state.clipState.visibleRect);
        if (clip.width == 0.0f || clip.height == 0.0f)
            return;
        SetGUIClipRect(clip);
        clipped = true;
    }
    else
        SetGUIClipRect(state.clipState.visibleRect);

    if (placement.textRect.width != 0.0f && mesh != nullptr)
        DrawStyleTextMesh(placement.textRect, *mesh);
    if (placement.imageRect.width != 0.0f && image != nullptr && IsGfxDeviceCreated())
    {
        GUITextureDraw draw;
        draw.screenRect = placement.imageRect;
        draw.color = imageColor.ToColorRGBA32();
        DrawGUITexture(draw, image, GetGUIBlendMaterial());
    }
    // Later drawing must not inherit the narrow clip.
    if (clipped)
        SetGUIClipRect(state.clipState.visibleRect);
}

void DrawGUIStyle(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                  bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : position.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : position.height;
    // Rounds both edges rather than the size, so neighbours meet: x 10.4 and width 20.4 give 10 to
    // 31, and a box starting at 30.8 also starts at 31.
    const float x0 = RoundHalfUp(position.x), y0 = RoundHalfUp(position.y);
    const float x1 = RoundHalfUp(position.x + width), y1 = RoundHalfUp(position.y + height);
    const Rectf drawRect(x0, y0, x1 - x0, y1 - y0);
    const Rectf& visible = state.clipState.visibleRect;
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    // Also takes away the active look, since GetStyleStateForFlags wants hover with it.
    isHover = isHover && state.processState->hoverAllowed;
    const GUIStyleState& styleState = GetStyleStateForFlags(state, style, isHover, isActive, on, hasKeyboardFocus);
    DrawStyleBackground(state, style, drawRect, styleState);
    DrawStyleContent(state, style, drawRect, content, styleState);
}

void DrawGUIStyleControl(GUIState& state, const GUIStyle& style, const Rectf& position, const GUIContent& content,
                         int controlID, bool on)
{
    const int hot = state.processState->hotControl;
    const bool inside = GUIRectContains(position, state.GetEvent().mousePosition);
    bool isHover = false;
    if (inside && state.clipState.mouseInClip)
    {
        // Marked even while another control is hot: with hot 7, control 5 uses the mouse but shows
        // no hover.
        state.mouseUsed = true;
        isHover = hot == controlID || hot == 0;
    }
    // A held control loses the active look while the mouse is off it and regains it on return.
    const bool isActive = hot == controlID && state.enabled && inside;
    const bool hasKeyboardFocus = state.keyboardControl == controlID && state.enabled && state.showKeyboardFocus;
    DrawGUIStyle(state, style, position, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.empty())
        return;
    // The hot control keeps its tooltip when the mouse leaves it. A tooltip set by a control drawn
    // later replaces this one.
    if ((inside && state.clipState.mouseInClip) || hot == controlID)
        state.SetMouseTooltip(content.tooltip);
    if (hasKeyboardFocus)
        state.SetKeyboardTooltip(content.tooltip);
}

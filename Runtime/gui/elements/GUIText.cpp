/*
 * Lays out a string through TextMeshGenerator and draws or measures it at the transform's
 * position, read as a fraction of the viewport or window. RenderGUIElement and GetScreenRect both
 * take the block and its offset from GetTextBlock and then place it by the same formulas, so a
 * change to the placement belongs in both. Pixel-correct text is snapped to whole pixels and
 * ignores the transform's scale; other text is scaled by it. Font and material fall back to a
 * default font that is cached in g_DefaultFont.
 */
#include "Runtime/gui/elements/GUIText.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"

#include <cmath>

IMPLEMENT_CLASS(GUIText)
IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace
{
PPtr<Font> g_DefaultFont;

Vector3f WorldPosition(GUIText& text)
{
    GameObject* gameObject = text.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Vector3f WorldScale(GUIText& text)
{
    GameObject* gameObject = text.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
}
} // namespace

void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0, 0);
}

Font* GUIText::GetDefaultFont()
{
    // The cached reference is resolved on each call, so a default font that has since been
    // destroyed is fetched again.
    if (Font* font = g_DefaultFont.Resolve())
        return font;
    Font* font = GetBuiltinResourceManager().GetResource<Font>("Arial.ttf");
    g_DefaultFont = font;
    return font;
}

void GUIText::ForgetDefaultFont()
{
    g_DefaultFont = PPtr<Font>();
}

Font* GUIText::GetFont()
{
    if (Font* font = m_Font.Resolve())
        return font;
    return GetDefaultFont();
}

// Fills in what the text lacks: a font without a material brings its own default material, while a
// material without a font is kept and paired with the default font. When the default font or its
// material cannot be loaded, both results are null, even if one was set.
void GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = m_Font.Resolve();
    material = m_Material.Resolve();
    if (font != nullptr && material == nullptr)
        material = font->GetDefaultMaterial();
    if (font != nullptr && material != nullptr)
        return;
    Font* defaultFont = g_DefaultFont.Resolve();
    if (defaultFont == nullptr)
    {
        defaultFont = GetBuiltinResourceManager().GetResource<Font>("Arial.ttf");
        if (defaultFont == nullptr)
        {
            LogString("Couldn't load default font!");
            font = nullptr, material = nullptr;
            return;
        }
        if (defaultFont->GetDefaultMaterial() == nullptr)
        {
            LogString("Couldn't load default font material!");
            font = nullptr, material = nullptr;
            return;
        }
        // Reached only once the font has a material, so a failed load is tried, and logged, again
        // on the next call.
        g_DefaultFont = defaultFont;
    }
    if (font == nullptr)
        font = defaultFont;
    if (material == nullptr)
        material = defaultFont->GetDefaultMaterial();
}

Material* GUIText::GetMaterial()
{
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

TextMeshGenerator* GUIText::GetTextBlock(Font* font, Vector2f& offset)
{
    if (m_Text.empty() || font == nullptr)
        return nullptr;
    const UTF16String text(m_Text.c_str());
    TextMeshGenerator& entry = TextMeshGenerator::Get(text, font, m_Anchor, m_Alignment, 0.0f, m_TabSize,
                                                      m_LineSpacing, m_RichText, m_PixelCorrect, m_Color, m_FontSize,
                                                      m_FontStyle);
    const Rectf& block = entry.GetRect();
    offset = entry.GetTextOffset(Rectf(0, 0, -block.width, block.height * 2.0f));
    // A whole-pixel offset keeps the text on the pixel grid after its position has been snapped.
    if (m_PixelCorrect)
        offset = Vector2f(RoundHalfUp(offset.x), RoundHalfUp(offset.y));
    return &entry;
}

Vector2f GUIText::GetScaledModeScale(Font& font)
{
    // The y scale is negative because the block's y runs down and the screen's runs up. World and
    // pixel scales of 1 give 0.05 and -0.05, so a block 20 units wide spans the full 0 to 1 width.
    const Vector3f scale = WorldScale(*this);
    return Vector2f(scale.x * font.GetPixelScale() * 0.05f, scale.y * font.GetPixelScale() * -0.05f);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return;
    Vector2f offset;
    TextMeshGenerator* entry = GetTextBlock(font, offset);
    if (entry == nullptr || entry->GetIndices().empty())
        return;
    const float w = entry->GetRect().width;
    // Alignment 1 moves the origin by half the block's width and 2 by all of it: 50 or 100 for a
    // block 100 wide.
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? RoundHalfUp(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        offset.x += w;

    GfxDevice& device = GetGfxDevice();
    DeviceMatrixState saved(device);
    Matrix4x4f view;
    const Vector3f p = WorldPosition(*this);
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, false);
        // Adding a half before the floor rounds to the nearest pixel: 0.5 of a width of 801 is
        // 400.5 and lands on 401.
        const float px = std::floor(p.x * cameraRect.width + m_PixelOffset.x + 0.5f);
        const float py = std::floor(p.y * cameraRect.height + m_PixelOffset.y + 0.5f);
        view.SetTranslate(Vector3f(px, py, 0));
        view.Scale(Vector3f(1, -1, 1));
        view.Translate(Vector3f(offset.x, -offset.y, 0));
    }
    else
    {
        Matrix4x4f projection;
        // The viewport spans 0 to 1 on both axes, so the position needs no pixel size and the text
        // stretches with the viewport.
        projection.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(projection);
        const Vector2f s = GetScaledModeScale(*font);
        view.SetTranslate(Vector3f(p.x + offset.x * s.x, p.y - offset.y * s.y, 0));
        view.Scale(Vector3f(s.x, s.y, 1));
    }
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.SetViewMatrix(view);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        // A pass that yields no channels is skipped and the others still draw.
        if (const ChannelAssigns* channels = material->SetPass(pass))
            entry->Render(*channels);
    }
}

// Measures in pixels of the whole window and ignores the camera's rect, which is why
// GUILayer::HitTest scales its point to the window first.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    Vector2f offset;
    TextMeshGenerator* entry = GetTextBlock(m_Text.empty() ? nullptr : GetFont(), offset);
    if (entry == nullptr)
        return Rectf(0, 0, 0, 0);
    const Rectf& window = GetRenderManager().GetWindowRect();
    const float W = window.width, H = window.height;
    const float w = entry->GetRect().width, h = entry->GetRect().height;
    const Vector3f p = WorldPosition(*this);
    Rectf r;
    if (m_PixelCorrect)
    {
        const float px = std::floor(W * p.x + m_PixelOffset.x + 0.5f);
        const float py = std::floor(H * p.y + m_PixelOffset.y + 0.5f);
        // The block hangs down from its top at py + offset.y, so its lower edge lies h below: py
        // 300, offset 10 and h 40 give a rect from 270 to 310.
        r = Rectf(px + offset.x, py + offset.y - h, w, h);
    }
    else
    {
        const Vector2f s = GetScaledModeScale(*GetFont());
        r = Rectf((p.x + offset.x * s.x) * W, (p.y - offset.y * s.y) * H, w * s.x * W, h * s.y * H);
    }
    // The negative y scale makes the height negative, while HitTest needs the lower edge and a
    // positive height: y 400 with height -300 becomes y 100 with height 300.
    if (r.height < 0)
    {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

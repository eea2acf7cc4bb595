#pragma once
// A text shown in screen space: laid out into a cached text mesh in its
// font (the built-in "Arial.ttf" without one) and drawn with the font's
// material (or its own) at the transform's viewport position, either in
// whole screen pixels or scaled by the font's pixel scale. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/gui/elements/GUIElement.h"
#include "Runtime/objects/model/PPtr.h"

#include <string>

class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUIText, GUIElement)
    DECLARE_OBJECT_SERIALIZE()

    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

    void Reset() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    /// In the pixels of the whole window; the camera rect is not used.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    /// The font, else the default font.
    Font* GetFont();
    /// Either may be null (with the default font's messages).
    void GetFontAndMaterial(Font*& font, Material*& material);
    Material* GetMaterial();
    void SetFont(PPtr<Font> font) { m_Font = font; }
    void SetMaterial(PPtr<Material> material) { m_Material = material; }
    PPtr<Font> GetFontPPtr() const { return m_Font; }
    PPtr<Material> GetMaterialPPtr() const { return m_Material; }

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = static_cast<SInt16>(anchor); }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = static_cast<SInt16>(alignment); }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool on) { m_PixelCorrect = on; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool on) { m_RichText = on; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }

    /// The built-in "Arial.ttf", looked up on first need; dropped with the module.
    static Font* GetDefaultFont();
    static void ForgetDefaultFont();

private:
    /// The cached mesh entry and the anchor offset; null for empty text or no font.
    TextMeshGenerator* GetTextBlock(Font* font, Vector2f& offset);
    /// The (sx, sy) of the scaled mode.
    Vector2f GetScaledModeScale(Font& font);

    std::string m_Text;
    SInt16 m_Alignment = 0;
    SInt16 m_Anchor = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_PixelCorrect = true;
    bool m_RichText = true;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
};

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_TabSize);
    TRANSFER(m_Font);
    TRANSFER(m_Material);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_Color);
    TRANSFER(m_PixelCorrect);
    TRANSFER(m_RichText);
}

void RegisterClass_GUIText();

#pragma once
// A texture shown in screen space: a pixel rect from the transform's
// viewport position and scale plus a pixel inset, drawn as a nine-slice
// whose borders keep their pixel size, with the built-in GUI texture shader
// through the element's own hidden material (the texture and its padding
// correction). Main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/gui/elements/GUIElement.h"
#include "Runtime/objects/model/PPtr.h"

class Material;
class Texture;

class GUITexture : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUITexture, GUIElement)
    DECLARE_OBJECT_SERIALIZE()

    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    /// Destroys the element's material.
    ~GUITexture() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    /// Caches its size and mip limit and rebuilds the material.
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    void SetBorders(int left, int right, int top, int bottom);

    /// The element's material (the texture on "_MainTex"); null before a texture.
    Material* GetSheetMaterial() const;
    /// How many times the material was built.
    int GetSheetBuildCount() const { return m_SheetBuilds; }

private:
    void BuildPropertySheet();
    void CacheTextureSize(Texture* texture);
    void ReleaseSheet();

    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    Rectf m_PixelInset = Rectf(0, 0, 0, 0);
    PPtr<Material> m_Sheet;
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedMipLimit = 0;
    int m_SheetBuilds = 0;
};

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800 | 0x200000);
    TRANSFER(m_PixelInset);
    TRANSFER(m_LeftBorder);
    TRANSFER(m_RightBorder);
    TRANSFER(m_TopBorder);
    TRANSFER(m_BottomBorder);
}

void RegisterClass_GUITexture();

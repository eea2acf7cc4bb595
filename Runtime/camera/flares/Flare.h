#pragma once
// A lens flare asset: a chain of textured elements placed along the line from
// the light's screen position through the screen centre, cut from one flare
// texture in one of a few layouts of images.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/textures/base/Texture.h"

#include <vector>

struct FlareElement
{
    UInt32 m_ImageIndex = 0;
    /// 0 at the light, 1 at the screen centre.
    float m_Position = 0.0f;
    float m_Size = 0.5f;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f);
    /// Multiplies by the source colour.
    bool m_UseLightColor = true;
    /// Turns the quad towards the flare direction.
    bool m_Rotate = false;
    /// Scales the size by the brightness.
    bool m_Zoom = true;
    /// With the light colour: scales the colour by the brightness.
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ImageIndex, "m_ImageIndex", 0x800);
        transfer.Transfer(m_Position, "m_Position", 0x800);
        transfer.Transfer(m_Size, "m_Size", 0x800);
        transfer.Transfer(m_Color, "m_Color", 0x800);
        TRANSFER(m_UseLightColor);
        TRANSFER(m_Rotate);
        TRANSFER(m_Zoom);
        TRANSFER(m_Fade);
    }
};

class Flare : public NamedObject
{
    REGISTER_DERIVED_CLASS(Flare, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    /// One element {image 0, position 0, size 0.5, colour (1, 1, 1, 0), light
    /// colour, zoom and fade}, layout 0, fog on.
    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Null when none is set or it does not resolve.
    Texture* GetTexture() const;
    /// Half a texel of the flare texture, worked out once; (0, 0) without one.
    void GetInset(float& x, float& y);

    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    bool m_UseFog = true;

private:
    float m_InsetX = -1.0f;
    float m_InsetY = -1.0f;
};

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", 0x800);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", 0x800);
    transfer.Transfer(m_Elements, "m_Elements", 0x800);
    TRANSFER(m_UseFog);
}

/// The part of the flare texture an image of the layout covers, y measured
/// from the top, pulled in by the inset on each side: x0 = x, x1 = x + width,
/// y0 = y, y1 = y + height. A layout below 0 is taken as 0.
Rectf FlareImageRect(int layout, UInt32 image, float insetX, float insetY);

void RegisterClass_Flare();

/*
 * Maps a layout and an image index to a rectangle of the flare texture in units of 0 to 1. The
 * inset of half a texel keeps filtering from reaching into neighbouring images; it is worked out
 * on first use and kept until the next load.
 */
#include "Runtime/camera/flares/Flare.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(Flare)
IMPLEMENT_OBJECT_SERIALIZE(Flare)

namespace
{
Rectf Span(float x0, float x1, float y0, float y1)
{
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}
} // namespace

void Flare::Reset()
{
    NamedObject::Reset();
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // The texture may have changed with the load.
    m_InsetX = m_InsetY = -1.0f;
}

Texture* Flare::GetTexture() const
{
    // The ID may lead to an object of another class, so the class is checked before the static
    // cast.
    Object* object = DerefInstanceID(m_FlareTexture.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Texture)))
        return nullptr;
    return static_cast<Texture*>(object);
}

void Flare::GetInset(float& x, float& y)
{
    // -1 marks the inset as not worked out, a value no half texel can have. Testing x is enough
    // because both are set together.
    if (m_InsetX == -1.0f)
    {
        const Texture* texture = GetTexture();
        m_InsetX = texture != nullptr ? texture->GetTexelSizeX() * 0.5f : 0.0f;
        m_InsetY = texture != nullptr ? texture->GetTexelSizeY() * 0.5f : 0.0f;
    }
    x = m_InsetX;
    y = m_InsetY;
}

Rectf FlareImageRect(int layout, UInt32 image, float hx, float hy)
{
    if (layout <= 0)
    {
        // One large image on top, the others in a 2-column grid below it.
        if (image == 0)
            return Span(hx, 1.0f - hx, hy, 0.5f - hy);
        // Image 0 has the top half, so counting starts at image 1: image 4 gives k = 1 and r = 1,
        // the cell from (0.5, 0.75) to (1, 1) before the inset.
        const float k = static_cast<float>((image - 1) % 2);
        const float r = static_cast<float>((image - 1) / 2);
        return Span(0.5f * k + hx, 0.5f * (k + 1) - hx, 0.5f + 0.25f * r + hy, 0.5f + 0.25f * (r + 1) - hy);
    }
    if (layout == 1)
    {
        // One large, two medium, the rest small.
        if (image == 0)
            return Span(0.0f, 1.0f - hx, 0.0f, 0.5f - hy);
        if (image == 1)
            return Span(0.0f, 0.5f - hx, 0.5f, 0.75f - hy);
        if (image == 2)
            return Span(0.0f, 0.5f - hx, 0.75f, 1.0f - hy);
        const float k = static_cast<float>((image - 3) % 2);
        const float r = static_cast<float>((image - 3) / 2);
        return Span(0.5f + 0.25f * k + hx, 0.5f + 0.25f * (k + 1) - hx, 0.5f + 0.125f * r + hy,
                    0.5f + 0.125f * (r + 1) - hy);
    }
    // An n x n grid.
    const UInt32 n = static_cast<UInt32>(layout - 1);
    const float size = static_cast<float>(n);
    const float k = static_cast<float>(image % n);
    const float r = static_cast<float>(image / n);
    return Span(k / size + hx, (k + 1) / size - hx, r / size + hy, (r + 1) / size - hy);
}

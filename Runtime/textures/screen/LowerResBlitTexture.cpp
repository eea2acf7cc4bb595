/*
 * Records the presented surface's size and binds the texture's device ID to a native texture.
 */
#include "Runtime/textures/screen/LowerResBlitTexture.h"

#include "Runtime/gfxdevice/GfxDevice.h"

void LowerResBlitTexture::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
    // A zero side has no reciprocal, so the old texel size stays.
    if (width > 0 && height > 0)
        SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
}

void LowerResBlitTexture::SetNativeTexture(intptr_t nativeTexture)
{
    if (IsGfxDeviceCreated())
        GetGfxDevice().RegisterNativeTexture(EnsureTextureID(m_TexID), nativeTexture);
}

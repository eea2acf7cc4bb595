#pragma once
// A texture without pixels of its own through which the shell presents a
// surface smaller than the screen: the shell points its device ID at the
// surface's GL texture and sets the surface size on it.

#include "Runtime/textures/base/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTextureDimension2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int GetMipmapCount() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    /// The surface size; the texel size follows.
    void SetSize(int width, int height);
    /// The device ID names the native GL texture from now on.
    void SetNativeTexture(intptr_t nativeTexture);

private:
    int m_Width = 0;
    int m_Height = 0;
};

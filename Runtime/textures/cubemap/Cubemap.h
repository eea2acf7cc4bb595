#pragma once
// A Texture2D of six square power-of-two frames, one per face (+X, -X, +Y,
// -Y, +Z, -Z, also the device's upload order), uploaded as one cube
// texture. Scripts reach the faces through the Texture2D pixel operations
// with the face as the frame.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <vector>

class Cubemap : public Texture2D
{
    REGISTER_DERIVED_CLASS(Cubemap, Texture2D)
    DECLARE_OBJECT_SERIALIZE()

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    int GetDimension() const override { return kTextureDimensionCube; }
    void UploadTexture(bool forceNew) override;
    /// Square power-of-two sides only; always six frames.
    bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                     intptr_t nativeTexture = 0) override;
    void RebuildMipMap() override;

    /// Blends the texels along the twelve edges and eight corners so that
    /// filtering across faces shows no seams; widths above 1 also move the
    /// texels up to that far inward. Nothing is uploaded.
    void SmoothEdges(int smoothRegionWidthInPixels);

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

void RegisterClass_Cubemap();

#pragma once
// The renderer of one sprite, tinted by a colour. It owns no mesh: each draw
// writes the sprite's vertices, the colour baked into every one, into the
// device's dynamic buffer, alone or as a batch of consecutive sprites that
// share a pass. The sprite's texture reaches the shader through the
// renderer's own property block ("_MainTex", "_MainTex_TexelSize"), so
// sprites of different textures can share one material, by default the
// built-in "Sprites-Default.mat". Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/textures/sprite/Sprite.h"

class Texture2D;

class SpriteRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(SpriteRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override = default;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// One material slot holding the default sprite material (none when it is not loaded).
    void ResetToDefaults() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    /// A new reference updates the scene and the texture properties; the same one changes nothing.
    void SetSprite(PPtr<Sprite> sprite);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    /// The sprite's texture into the property block, when the sprite resolves.
    void UpdateSpriteProperties();

    /// Sprites drawn in batches of as many vertices as 16-bit indices reach (65,535: 16,383 quads).
    static void DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels);
    /// The collector draws runs of this kind through DrawBatchRun.
    BatchRunDrawFunction GetBatchRunDraw() const override { return &DrawBatchRun; }

    static void InitializeClass();
    static void InitializeGraphics();
    static void CleanupClass();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
};

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Sprite);
    TRANSFER(m_Color);
    transfer.Align();
}

/// The colour as every vertex carries it: red, green and blue to linear space
/// when the project renders there, then each channel clamped and rounded to a byte.
ColorRGBA32 SpriteColorForColorSpace(const ColorRGBAf& color, bool linear);
/// "_MainTex" and "_MainTex_TexelSize" of the texture, or of none, into the block.
void SetSpriteTextureProperties(RendererPropertyBlock& block, Texture2D* texture);
/// The built-in "Sprites-Default.mat", loaded on first need; null when the
/// built-in resources hold none.
PPtr<Material> GetDefaultSpriteMaterial();

void RegisterClass_SpriteRenderer();

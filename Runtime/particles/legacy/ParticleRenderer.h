#pragma once
// The legacy particle renderer (class 26, renderer kind 5): it draws the
// particles of the legacy emitter on its game object, one quad each, in one
// of six modes, with the texture optionally cut into animated tiles. It is
// in the renderer scene only in frames whose emitter holds particles: each
// emitter step queues it on the renderer update list, and the refresh turns
// its visibility switch on or off by the particle count. Its bounds are the
// emitter's, padded by the largest particle.
//
// The quads themselves are built in ParticleRendererDraw.cpp.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/renderers/base/Renderer.h"

class ParticleEmitter;

/// How quads are built (the script's ParticleRenderMode).
enum LegacyParticleRenderMode
{
    kLegacyRenderBillboard = 0,
    kLegacyRenderStretched = 1,
    kLegacyRenderSortedBillboard = 2,
    kLegacyRenderStretchedByMotion = 3,
    kLegacyRenderHorizontal = 4,
    kLegacyRenderVertical = 5,
};

/// The tile settings, one "UV Animation" node in files.
struct LegacyUVAnimation
{
    int xTile = 1;
    int yTile = 1;
    float cycles = 1.0f;

    static const char* GetTypeString() { return "UVAnimation"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 0x800);
        transfer.Transfer(yTile, "y Tile", 0x800);
        transfer.Transfer(cycles, "cycles", 0x800);
    }
};

class ParticleRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    /// Every emitter step asks for a refresh before the next frame is drawn.
    void QueueSceneRefresh() { SetInUpdateList(true); }
    /// The emitter of the same game object, or null.
    ParticleEmitter* GetEmitter() const;

    /// Tile 0 top left, then left to right and top to bottom; one tile is the whole texture.
    void RebuildUVTiles();
    void SetXTile(int tiles);
    void SetYTile(int tiles);
    void SetCycles(float cycles);
    /// A copy of the script's rectangles until the tile counts change.
    void SetUVRects(const Rectf* rects, int count);
    const dynamic_array<Rectf, 16>& GetUVRects() const { return m_UVRects; }

    int m_RenderMode;
    float m_LengthScale;
    float m_VelocityScale;
    float m_MaxParticleSize;
    float m_CameraVelocityScale;
    LegacyUVAnimation m_UVAnimation;

private:
    dynamic_array<Rectf, 16> m_UVRects;
};

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_RenderMode, "m_StretchParticles", 0x800);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 0x800);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_UVAnimation, "UV Animation");
}

void RegisterClass_ParticleRenderer();

#pragma once
// Draws the interactive cloth of its game object: the cloth's draw buffers
// (positions, normals, colours, texture coordinates, tangents) interleaved
// into a chunk of the device's dynamic buffer with the channels the material
// needs and the cloth has, in world space. It keeps the cloth's bounds and,
// when asked to, pauses the cloth while no camera sees it.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/renderers/base/Renderer.h"

class InteractiveCloth;

class ClothRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ClothRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    /// The cloth's data brought up to date when the bounds are dirty; the
    /// world matrix is the identity and the world bounds the cloth's.
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void BecameVisible() override;
    void BecameInvisible() override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    /// Stored only: it counts from the next visibility change.
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    /// The bounds of the cloth's drawn vertices in world space (a zero box without them).
    const AABB& GetClothBounds() const { return m_Bounds; }
    bool IsPausingCloth() const { return m_PausedByVisibility; }

    /// The mask of channels a draw with these needs writes, in the chunk's order.
    static UInt32 AvailableChannels(const InteractiveCloth& cloth);

private:
    InteractiveCloth* Cloth() const;
    /// The kit's new data into the draw buffers, and the bounds from them.
    void ProcessCloth(InteractiveCloth& cloth);
    void UpdateBounds(const InteractiveCloth* cloth);

    AABB m_Bounds = AABB::zero;
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByVisibility = false;
    bool m_BoundsDirty = true;
};

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    transfer.Align();
}

void RegisterClass_ClothRenderer();

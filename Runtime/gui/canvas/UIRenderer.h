#pragma once
// The component that holds one UI element's geometry for the nearest canvas
// above it: quads of 24-byte vertices, a colour, a material and a texture.
// The renderer keeps the two entries by which a canvas lists it (its own
// draw and, for a mask, the closing draw), pushes every change of its values
// into the records of those entries, and leaves those lists when it goes. It
// serializes only the component's fields. Only whole quads are drawn; a
// vertex count that is not a multiple of four is warned about once.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gui/canvas/CanvasItemLists.h"
#include "Runtime/objects/model/Component.h"

struct MessageData;
class Transform;

namespace UI
{
class Canvas;

class UIRenderer : public Component
{
    REGISTER_DERIVED_CLASS(UIRenderer, Component)
    DECLARE_OBJECT_SERIALIZE()

    UIRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    /// Takes each entered entry out of its canvas's lists.
    ~UIRenderer() override;
    static void InitializeClass();
    /// A renderer loaded outside any canvas's lists asks its canvas to collect again.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// The first entry (0) carries the renderer's own draw, the second (1) a mask's closing draw.
    CanvasListEntry& GetEntry(int which) { return which == 0 ? m_EntryA : m_EntryB; }

    /// Copies the vertices (none for a count of 0) and pushes them, their
    /// bounds and their canvas rect.
    void SetVertices(const UIVertex* vertices, int count);
    /// Pushes only a colour that differs.
    void SetColor(ColorRGBA32 color);
    /// Instance IDs (0 for none); true when either changed. A new material
    /// gets two copies for masking: one that writes the stencil, one that
    /// takes it back without writing colour.
    bool SetMaterialAndTexture(SInt32 material, SInt32 texture);
    void SetMask(bool isMask);
    /// No vertices, white, no material and no texture.
    void Clear();
    /// Pushes every value into the records of the entered entries.
    void PushToEntries();
    /// Enters the own draw (modes 0 and 1) or the closing draw (mode 2) in
    /// the canvas's lists and pushes the values, only when that canvas is
    /// the renderer's nearest one.
    void RegisterInCanvas(Canvas& canvas, int mode);
    /// The canvas on this game object or the nearest one above it.
    Canvas* FindCanvas() const;
    bool IsMask() const { return m_IsMask; }
    SInt32 GetMaterial() const { return m_Material; }
    SInt32 GetMaskMaterial() const { return m_MaskMaterial; }
    SInt32 GetCloseMaterial() const { return m_CloseMaterial; }

    ColorRGBA32 GetColor() const { return m_Color; }
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }

private:
    void PushInto(CanvasListEntry& slot, SInt32 kind);
    /// Re-parented, the old and new canvases collect again; moved, the
    /// entries take the new matrix.
    void OnTransformChanged(MessageData& data);
    void MakeMaskMaterials();
    void DestroyMaskMaterials();

    ColorRGBA32 m_Color{255, 255, 255, 255};
    dynamic_array<UIVertex> m_Vertices{kMemRenderer};
    SInt32 m_Material = 0;
    SInt32 m_MaskMaterial = 0;
    SInt32 m_CloseMaterial = 0;
    SInt32 m_Texture = 0;
    bool m_IsMask = false;
    bool m_WarnedPartialQuads = false;
    CanvasListEntry m_EntryA;
    CanvasListEntry m_EntryB;
};

template <class TransferFunction>
void UIRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_UIRenderer();
} // namespace UI

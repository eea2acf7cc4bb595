#pragma once
// The component that holds one UI element's geometry for the nearest canvas
// above it. What a canvas draws of it is the canvas's business, which this
// build does not have yet: the renderer keeps the two entries by which a
// canvas lists it (its own draw and, for a mask, the closing draw) and
// leaves those lists when it goes. It serializes only the component's fields.

#include "Runtime/bindings/player/CanvasItemLists.h"
#include "Runtime/objects/model/Component.h"

namespace UI
{
class UIRenderer : public Component
{
    REGISTER_DERIVED_CLASS(UIRenderer, Component)
    DECLARE_OBJECT_SERIALIZE()

    UIRenderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    /// Takes each entered entry out of its canvas's lists.
    ~UIRenderer() override;

    /// The first entry (0) carries the renderer's own draw, the second (1) a mask's closing draw.
    CanvasListEntry& GetEntry(int which) { return which == 0 ? m_EntryA : m_EntryB; }

private:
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

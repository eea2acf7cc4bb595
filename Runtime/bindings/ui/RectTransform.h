#pragma once
// The component that lays a UI game object out as a rectangle in its
// parent's: anchors, pivot, position and size. This build keeps its
// serialized layout only; nothing computes rectangles from it yet.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/Component.h"

namespace UI
{
class RectTransform : public Component
{
    REGISTER_DERIVED_CLASS(RectTransform, Component)
    DECLARE_OBJECT_SERIALIZE()

    RectTransform(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }

private:
    /// The rectangle's corners as fractions of the parent's rectangle.
    Vector2f m_AnchorMin{0.5F, 0.5F};
    Vector2f m_AnchorMax{0.5F, 0.5F};
    /// The pivot's offset from the anchors' reference point.
    Vector2f m_Position{0.0F, 0.0F};
    /// Added to the anchored span.
    Vector2f m_SizeDelta{100.0F, 100.0F};
    /// As fractions of the rectangle's size.
    Vector2f m_Pivot{0.5F, 0.5F};
};

/// The meta flag of the five layout fields.
constexpr int kRectTransformFieldMetaFlags = 0x200000;

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kRectTransformFieldMetaFlags);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kRectTransformFieldMetaFlags);
    transfer.Transfer(m_Position, "m_Position", kRectTransformFieldMetaFlags);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kRectTransformFieldMetaFlags);
    transfer.Transfer(m_Pivot, "m_Pivot", kRectTransformFieldMetaFlags);
}

void RegisterClass_RectTransform();
} // namespace UI

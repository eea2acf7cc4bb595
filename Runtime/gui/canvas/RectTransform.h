#pragma once
// The component that lays a UI game object out as a rectangle in its
// parent's: anchors, pivot, position and size. The layout drives the x and
// y of the transform's local position (the pivot's place in the parent's
// rectangle) and caches the rectangle relative to that pivot. A parent
// without one of these lays its children out against an empty rectangle at
// its origin. Main thread.

#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"

namespace UI
{
class RectTransform : public Component
{
    REGISTER_DERIVED_CLASS(RectTransform, Component)
    DECLARE_OBJECT_SERIALIZE()

    RectTransform(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    /// Installs the hooks by which a re-parenting that keeps the world
    /// position keeps the world rectangle too.
    static void InitializeClass();
    static void CleanupClass();

    /// With a game object: takes the position from the transform when made
    /// from code, then lays out.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    /// Beside a sprite renderer, the sprite's size in units and its pivot
    /// (1 x 1 without a sprite).
    void ResetToDefaults() override;
    /// Taken out of the hierarchy (operation 2): the hierarchy hears of it.
    void Deactivate(int operation) override;

    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    const Vector2f& GetPosition() const { return m_Position; }
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    void SetAnchors(const Vector2f& anchorMin, const Vector2f& anchorMax);
    void SetPivot(const Vector2f& pivot) { m_Pivot = pivot; }
    void SetPosition(const Vector2f& position) { m_Position = position; }
    void SetSizeDelta(const Vector2f& sizeDelta) { m_SizeDelta = sizeDelta; }

    /// The cached rectangle, relative to the pivot; computed first while it is all zero.
    Rectf GetRect();
    /// This rectangle and the transform's position, then the children's
    /// whose parent rectangle changed, depth first.
    void UpdateLayout();

    /// Bit 0 of UpdateTransform: the transform moved; bit 1: the rect changed.
    enum
    {
        kLayoutMoved = 1,
        kLayoutRectChanged = 2,
    };
    int UpdateTransform();
    /// Before a re-parenting: the rectangle and the world position.
    void GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect);
    /// After it: the size and position change so that the rectangle keeps
    /// the old size at the world position.
    void KeepWorldRect(const Vector3f& worldPosition, const Rectf& oldRect);
    /// The rectangle in the parent's space (relative to the parent's pivot).
    static Rectf ComputeRectInParent(const Rectf& parent, const Vector2f& anchorMin, const Vector2f& anchorMax,
                                     const Vector2f& position, const Vector2f& sizeDelta, const Vector2f& pivot);

private:
    Rectf ParentRect() const;
    /// Not serialized; all zero until first computed.
    Rectf m_Rect{0.0F, 0.0F, 0.0F, 0.0F};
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

/// The Transform of the component's game object; null without one.
Transform* TransformOf(const Component& component);

void RegisterClass_RectTransform();
} // namespace UI

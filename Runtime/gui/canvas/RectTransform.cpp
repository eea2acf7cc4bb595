/*
 * Works out each rectangle from its parent's cached one, writes the pivot's place into the
 * transform and caches the rectangle relative to that pivot. UpdateTransform does this for one
 * object and reports what changed; UpdateLayout carries a changed rectangle down to the children
 * and then sends one message through the hierarchy. The setters only store their value, so a
 * caller must run UpdateLayout after them. Re-parenting goes through the hooks, which save the
 * rectangle before the change and restore its size and place after it.
 */
#include "Runtime/gui/canvas/RectTransform.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/textures/sprite/Sprite.h"

#include <cmath>
#include <cstring>

namespace UI
{
IMPLEMENT_CLASS_WITH_CALLBACKS(RectTransform, &RectTransform::InitializeClass, nullptr, &RectTransform::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

namespace
{
// Compared exactly, without a tolerance: the smallest difference counts as a change and sends the
// layout on to the children.
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

RectTransform* RectTransformOf(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
}

/// What a child's layout did, or-ed over the whole walk.
int UpdateChildren(Transform& transform)
{
    int changes = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        RectTransform* child = RectTransformOf(transform.GetChild(i));
        // The walk ends at such a child: its own descendants are not visited, even those that have
        // a RectTransform.
        if (child == nullptr)
            continue;
        const int childChanges = child->UpdateTransform();
        changes |= childChanges;
        // A child that only moved takes its children along through the transform hierarchy; their
        // layout depends on its rectangle, which is kept relative to its pivot.
        if ((childChanges & RectTransform::kLayoutRectChanged) != 0)
            changes |= UpdateChildren(*transform.GetChild(i));
    }
    return changes;
}

void BroadcastThrough(Transform& transform, const MessageDescriptor& message)
{
    MessageData none;
    transform.BroadcastEngineMessage(message, none);
}

/// The rectangle travels in the parent change's state.
class KeepWorldRectHooks : public RectTransformParentHooks
{
public:
    void BeforeParentChange(Component& component, Vector3f& worldPosition, RectTransformParentState& state) override
    {
        Rectf rect;
        // The cast is unchecked, so these hooks may be called with a RectTransform only.
        static_cast<RectTransform&>(component).GetRectAndWorldPosition(worldPosition, rect);
        static_assert(sizeof(rect) <= sizeof(state.bytes));
        std::memcpy(state.bytes, &rect, sizeof(rect));
    }
    void AfterParentChange(Component& component, const Vector3f& worldPosition,
                           const RectTransformParentState& state) override
    {
        Rectf rect;
        std::memcpy(&rect, state.bytes, sizeof(rect));
        static_cast<RectTransform&>(component).KeepWorldRect(worldPosition, rect);
    }
};

KeepWorldRectHooks g_KeepWorldRectHooks;
} // namespace

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

void RectTransform::InitializeClass()
{
    SetRectTransformParentHooks(&g_KeepWorldRectHooks);
}

void RectTransform::CleanupClass()
{
    // Hooks that someone else has installed since are left in place.
    if (GetRectTransformParentHooks() == &g_KeepWorldRectHooks)
        SetRectTransformParentHooks(nullptr);
}

void RectTransform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
    {
        const Vector3f local = transform->GetLocalPosition();
        // The layout below overwrites the transform's x and y, so the place given in code is taken
        // over first. Under no parent rectangle, an object at (3, 4) gets position (3, 4) and
        // stays there.
        m_Position = Vector2f(local.x, local.y);
    }
    UpdateLayout();
}

void RectTransform::Reset()
{
    Super::Reset();
    // All zero marks the rectangle as not computed, so the next GetRect lays it out again.
    m_Rect = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    m_AnchorMin = m_AnchorMax = m_Pivot = Vector2f(0.5F, 0.5F);
    m_Position = Vector2f(0.0F, 0.0F);
    m_SizeDelta = Vector2f(100.0F, 100.0F);
}

void RectTransform::ResetToDefaults()
{
    Super::ResetToDefaults();
    GameObject* gameObject = GetGameObjectPtr();
    SpriteRenderer* renderer = gameObject != nullptr ? gameObject->QueryComponent<SpriteRenderer>() : nullptr;
    // Only the exact class: a renderer derived from it brings its own size.
    if (renderer == nullptr || renderer->GetClassID() != ClassID(SpriteRenderer))
        return;
    Sprite* sprite = renderer->GetSprite().Resolve();
    if (sprite == nullptr)
    {
        m_SizeDelta = Vector2f(1.0F, 1.0F);
        UpdateLayout();
        return;
    }
    // A sprite of 200 x 100 pixels at 100 pixels per unit gives a size of 2 x 1. A ratio of 0
    // gives size 0, and the pivot then stays as it was, since it is divided by the size.
    const float unitsPerPixel = sprite->GetPixelsToUnits() != 0.0F ? 1.0F / sprite->GetPixelsToUnits() : 0.0F;
    m_SizeDelta = Vector2f(sprite->GetRect().width * unitsPerPixel, sprite->GetRect().height * unitsPerPixel);
    if (m_SizeDelta.x != 0.0F && m_SizeDelta.y != 0.0F)
    {
        const AABB bounds = sprite->GetBounds();
        const Vector3f min = bounds.GetMin();
        // The bounds are relative to the sprite's pivot: a minimum of (-1, -0.5) with size 2 x 1
        // gives the pivot (0.5, 0.5).
        m_Pivot = Vector2f(-min.x / m_SizeDelta.x, -min.y / m_SizeDelta.y);
    }
    UpdateLayout();
}

void RectTransform::Deactivate(int operation)
{
    Super::Deactivate(operation);
    if (operation == 2)
    {
        if (Transform* transform = TransformOf(*this))
            BroadcastThrough(*transform, kOnRectTransformRemoved);
    }
}

void RectTransform::GetRectAndWorldPosition(Vector3f& worldPosition, Rectf& rect)
{
    // Read before the position: a rectangle not yet computed is laid out here, which may move the
    // transform.
    rect = GetRect();
    if (Transform* transform = TransformOf(*this))
        worldPosition = transform->GetPosition();
}

void RectTransform::KeepWorldRect(const Vector3f& worldPosition, const Rectf& oldRect)
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    // The cached rectangle still stems from the old parent; the size difference below needs the
    // one the new parent gives.
    UpdateTransform();
    // The size delta adds straight to the width and height. If the width was 100 and the new
    // parent makes it 160, the delta drops by 60.
    m_SizeDelta += Vector2f(oldRect.width - m_Rect.width, oldRect.height - m_Rect.height);
    UpdateTransform();
    // The world offset into the parent's space (the object's own without one), directions only.
    Transform* parent = transform->GetParent();
    Matrix4x4f worldToLocal;
    (parent != nullptr ? parent : transform)->GetWorldToLocalMatrix(worldToLocal);
    const Vector3f offset = worldToLocal.MultiplyVector3(worldPosition - transform->GetPosition());
    // The position shifts the pivot one for one in the parent's space, so the offset is added as
    // it is.
    m_Position += Vector2f(offset.x, offset.y);
    UpdateLayout();
}

Rectf RectTransform::ComputeRectInParent(const Rectf& parent, const Vector2f& anchorMin, const Vector2f& anchorMax,
                                         const Vector2f& position, const Vector2f& sizeDelta, const Vector2f& pivot)
{
    // For a parent with x -100 and width 200, anchors 0 to 1, position 10, size delta -20 and
    // pivot 0.5: x is -100 + 0 + 10 + 10 = -80 and the width is -20 + 200 = 180.
    return Rectf(parent.x + parent.width * anchorMin.x + position.x - sizeDelta.x * pivot.x,
                 parent.y + parent.height * anchorMin.y + position.y - sizeDelta.y * pivot.y,
                 sizeDelta.x + parent.width * (anchorMax.x - anchorMin.x),
                 sizeDelta.y + parent.height * (anchorMax.y - anchorMin.y));
}

void RectTransform::SetAnchors(const Vector2f& anchorMin, const Vector2f& anchorMax)
{
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
}

Rectf RectTransform::ParentRect() const
{
    Transform* transform = TransformOf(*this);
    RectTransform* parent = RectTransformOf(transform != nullptr ? transform->GetParent() : nullptr);
    // GetRect computes a parent that has no rectangle yet, which in turn asks its own parent, so
    // the chain above is filled in on demand.
    return parent != nullptr ? parent->GetRect() : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

Rectf RectTransform::GetRect()
{
    // A rectangle that truly is all zero is computed again on each call. This path neither updates
    // the children nor sends the message.
    if (m_Rect.x == 0.0F && m_Rect.y == 0.0F && m_Rect.width == 0.0F && m_Rect.height == 0.0F)
        UpdateTransform();
    return m_Rect;
}

int RectTransform::UpdateTransform()
{
    const Rectf r = ComputeRectInParent(ParentRect(), m_AnchorMin, m_AnchorMax, m_Position, m_SizeDelta, m_Pivot);
    // The size delta cancels out here, so resizing leaves the pivot in place. In the example of x
    // -80 and width 180, the pivot is at -80 + 90 = 10.
    const Vector2f pivotPoint(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y);
    int result = 0;
    if (Transform* transform = TransformOf(*this))
    {
        const Vector3f local = transform->GetLocalPosition();
        if (local.x != pivotPoint.x || local.y != pivotPoint.y || std::isnan(local.z))
        {
            // The layout owns x and y only; z is handed back as it was read.
            transform->SetLocalPosition(Vector3f(pivotPoint.x, pivotPoint.y, local.z));
            result |= kLayoutMoved;
        }
    }
    // Taking the pivot off makes the rectangle independent of the position: a pure move sets
    // kLayoutMoved but not kLayoutRectChanged.
    const Rectf rect(r.x - pivotPoint.x, r.y - pivotPoint.y, r.width, r.height);
    if (!SameRect(rect, m_Rect))
    {
        m_Rect = rect;
        result |= kLayoutRectChanged;
    }
    return result;
}

void RectTransform::UpdateLayout()
{
    int changes = UpdateTransform();
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    // Comes after this object's own update, because the children read its cached rectangle.
    if ((changes & kLayoutRectChanged) != 0)
        changes |= UpdateChildren(*transform);
    // Sent once from the top of the walk, after the children are laid out, and also for a mere
    // move.
    if (changes != 0)
        BroadcastThrough(*transform, kOnRectTransformDimensionsChange);
}
} // namespace UI

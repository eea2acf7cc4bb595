#include "Runtime/gui/canvas/RectTransform.h"

#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cmath>

namespace UI
{
IMPLEMENT_CLASS(RectTransform)
IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

namespace
{
bool SameRect(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

RectTransform* RectTransformOf(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
}

void UpdateChildren(Transform& transform)
{
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        RectTransform* child = RectTransformOf(transform.GetChild(i));
        if (child != nullptr && (child->UpdateTransform() & RectTransform::kLayoutRectChanged) != 0)
            UpdateChildren(*transform.GetChild(i));
    }
}
} // namespace

Rectf RectTransform::ComputeRectInParent(const Rectf& parent, const Vector2f& anchorMin, const Vector2f& anchorMax,
                                         const Vector2f& position, const Vector2f& sizeDelta, const Vector2f& pivot)
{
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
    return parent != nullptr ? parent->GetRect() : Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

Rectf RectTransform::GetRect()
{
    if (m_Rect.x == 0.0F && m_Rect.y == 0.0F && m_Rect.width == 0.0F && m_Rect.height == 0.0F)
        UpdateTransform();
    return m_Rect;
}

int RectTransform::UpdateTransform()
{
    const Rectf r = ComputeRectInParent(ParentRect(), m_AnchorMin, m_AnchorMax, m_Position, m_SizeDelta, m_Pivot);
    const Vector2f pivotPoint(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y);
    int result = 0;
    if (Transform* transform = TransformOf(*this))
    {
        const Vector3f local = transform->GetLocalPosition();
        if (local.x != pivotPoint.x || local.y != pivotPoint.y || std::isnan(local.z))
        {
            transform->SetLocalPosition(Vector3f(pivotPoint.x, pivotPoint.y, local.z));
            result |= kLayoutMoved;
        }
    }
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
    if ((UpdateTransform() & kLayoutRectChanged) == 0)
        return;
    if (Transform* transform = TransformOf(*this))
        UpdateChildren(*transform);
}
} // namespace UI

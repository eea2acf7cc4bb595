#include "Runtime/gui/canvas/Canvas.h"

#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

namespace UI
{
IMPLEMENT_CLASS(Canvas)
IMPLEMENT_OBJECT_SERIALIZE(Canvas)

Canvas::~Canvas()
{
    CanvasItemLists::Release(m_ItemLists);
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // A negative or NaN alpha becomes 0.
    m_Alpha = m_Alpha > 0.0F ? std::min(m_Alpha, 1.0F) : 0.0F;
    m_ScaleFactor = m_ScaleFactor >= 0.001F ? m_ScaleFactor : 0.001F;
}

float Canvas::GetEffectiveAlpha() const
{
    float alpha = m_Alpha;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    for (Transform* above = transform != nullptr ? transform->GetParent() : nullptr; above != nullptr;
         above = above->GetParent())
    {
        GameObject* owner = above->GetGameObjectPtr();
        if (const Canvas* canvas = owner != nullptr ? owner->QueryComponent<Canvas>() : nullptr)
            alpha *= canvas->m_Alpha;
    }
    return alpha;
}

void Canvas::CoverScreen(float screenWidth, float screenHeight)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (RectTransform* rect = gameObject->QueryComponent<RectTransform>())
    {
        const Vector2f origin(0.0F, 0.0F), centre(0.5F, 0.5F);
        const Vector2f size(screenWidth / m_ScaleFactor, screenHeight / m_ScaleFactor);
        const Vector2f position(screenWidth / 2.0F, screenHeight / 2.0F);
        const bool changed = !(rect->GetAnchorMin() == origin && rect->GetAnchorMax() == origin &&
                               rect->GetPivot() == centre && rect->GetSizeDelta() == size &&
                               rect->GetPosition() == position);
        if (changed)
        {
            rect->SetAnchors(origin, origin);
            rect->SetPivot(centre);
            rect->SetSizeDelta(size);
            rect->SetPosition(position);
            rect->UpdateLayout();
        }
    }
    if (Transform* transform = gameObject->QueryComponent<Transform>())
    {
        const Vector3f scale(m_ScaleFactor, m_ScaleFactor, m_ScaleFactor);
        if (!(transform->GetLocalScale() == scale))
            transform->SetLocalScale(scale);
    }
}

void Canvas::LeaveUpdateManager()
{
    CanvasItemLists::Release(m_ItemLists);
}
} // namespace UI

#include "Runtime/gui/canvas/Canvas.h"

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

void Canvas::LeaveUpdateManager()
{
    CanvasItemLists::Release(m_ItemLists);
}
} // namespace UI

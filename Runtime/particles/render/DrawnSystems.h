#pragma once
// The systems a particle renderer draws: the one on its own game object and
// every descendant system that has no renderer of its own, depth first.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"

namespace drawnsystems
{
template <class Visitor>
void VisitChildren(const Transform& transform, Visitor& visit)
{
    const int children = transform.GetChildCount();
    for (int i = 0; i < children; ++i)
    {
        const Transform* child = transform.GetChild(i);
        GameObject* gameObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            continue;
        if (gameObject->QueryComponentExact<ParticleSystemRenderer>() != nullptr)
            continue;
        if (ParticleSystem* system = gameObject->QueryComponentExact<ParticleSystem>())
            visit(*system, false);
        VisitChildren(*child, visit);
    }
}
} // namespace drawnsystems

/// visit(system, isRoot) for the root system (when the game object has one)
/// and then its counted descendants.
template <class Visitor>
void VisitDrawnSystems(const ParticleSystemRenderer& renderer, Visitor&& visit)
{
    GameObject* gameObject = renderer.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    ParticleSystem* root = gameObject->QueryComponentExact<ParticleSystem>();
    if (root == nullptr)
        return;
    visit(*root, true);
    if (const Transform* transform = gameObject->GetTransformPtr())
        drawnsystems::VisitChildren(*transform, visit);
}

/*
 * Decides which Box2D fixtures a 2D query may report. The constructor normalises the depth range
 * and reads the trigger setting once, so later Accept calls keep using that setting; Accept then
 * tests the trigger flag, layer and depth in turn and returns null at the first failure.
 */
#include "Runtime/physics2d/queries/QueryFilter2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <utility>

namespace
{
float CleanDepth(float depth)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    if (std::isinf(depth))
        return depth < 0.0f ? -kLargest : kLargest;
    return depth;
}
} // namespace

QueryFilter2D::QueryFilter2D(int layerMask, float minDepth, float maxDepth)
    : m_LayerMask(layerMask), m_MinDepth(CleanDepth(minDepth)), m_MaxDepth(CleanDepth(maxDepth))
{
    // Equal or NaN bounds swap as well; a range of 5 to 1 becomes 1 to 5.
    if (!(m_MinDepth < m_MaxDepth))
        std::swap(m_MinDepth, m_MaxDepth);
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    m_HitTriggers = settings == nullptr || settings->GetRaycastsHitTriggers();
}

float QueryFilter2D::DepthOf(const Collider2D& collider)
{
    GameObject* gameObject = collider.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

Collider2D* QueryFilter2D::Accept(const b2Fixture& fixture) const
{
    Collider2D* collider = ColliderOfFixture(fixture);
    if (collider == nullptr || (fixture.IsSensor() && !m_HitTriggers))
        return nullptr;
    const GameObject* gameObject = collider->GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    const unsigned layer = gameObject->GetLayer();
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
    if (layer >= 32 || (static_cast<unsigned>(m_LayerMask) & (1u << layer)) == 0)
        return nullptr;
    const float depth = DepthOf(*collider);
    // Both bounds are inclusive, and a NaN depth fails.
    if (!(depth >= m_MinDepth && depth <= m_MaxDepth))
        return nullptr;
    return collider;
}

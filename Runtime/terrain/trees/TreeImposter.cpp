#include "Runtime/terrain/trees/TreeImposter.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/terrain/trees/NearTreeValues.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <cmath>

namespace
{
/// 0.1 degrees.
constexpr float kTurnForNewImages = 0.0017453292f;

/// Into (-pi, pi].
float WrappedDifference(float d)
{
    d -= (2.0f * kPI) * std::floor(d / (2.0f * kPI));
    return d > kPI ? d - (2.0f * kPI) : d;
}
} // namespace

TreeImposter::TreeImposter(TreeStore& store) : m_Store(store)
{
}

TreeImposter::~TreeImposter() = default;

bool TreeImagesNeedUpdate(float lastX, float lastY, float x, float y)
{
    if (!std::isfinite(lastX) || !std::isfinite(lastY))
        return true;
    return !(std::fabs(WrappedDifference(x - lastX)) < kTurnForNewImages &&
             std::fabs(WrappedDifference(y - lastY)) < kTurnForNewImages);
}

bool TreeImposter::Update(Camera& camera)
{
    const Vector3f euler = QuaternionToEuler(camera.GetGameObject().GetTransformPtr()->GetRotation());
    if (!TreeImagesNeedUpdate(m_LastAngleX, m_LastAngleY, euler.x, euler.y))
        return false;
    m_LastAngleX = euler.x;
    m_LastAngleY = euler.y;
    return false;
}

void TreeImposter::PitchFactors(float& first, float& second) const
{
    TreePitchFactors(std::isfinite(m_LastAngleX) ? m_LastAngleX : 0.0f, first, second);
}

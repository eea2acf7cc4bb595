#pragma once
// What the navigation components share: the manager's crowd, the smallest
// size they take, and the transform's change bits.

#include <cstdint>

#include "Runtime/navigation/manager/NavMeshManager.h"

class CrowdSimulation;
class GameObject;

namespace navcomponents
{
constexpr float kMinimumSize = 1e-5f;
constexpr int kPositionChanged = 1, kRotationChanged = 2, kScaleChanged = 8;

inline float AtLeastSize(float value) { return value > kMinimumSize ? value : kMinimumSize; }

/// A size as the crowd takes it: a finite size past 1e15 (a radius of 1e38,
/// say) would overflow the crowd's squared distances into infinities.
constexpr float kMaximumCrowdSize = 1e15f;
inline float CrowdSize(float value)
{
    const float size = AtLeastSize(value);
    return size < kMaximumCrowdSize ? size : kMaximumCrowdSize;
}

/// The manager's crowd; null without a manager or a loaded mesh.
inline CrowdSimulation* Crowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}
/// True for a finite value; otherwise false, with a report the first time
/// this kind of value is refused on this component (its bit in `refused`).
bool AcceptFinite(float value, uint32_t kind, uint32_t* refused, const char* component, const char* what,
                  int instanceID);

/// The radius, height and top of the game object's local bounds (the larger
/// horizontal reach, twice the top, the top); false without bounds.
bool SizeFromLocalBounds(GameObject* gameObject, float* radius, float* height, float* top);
} // namespace navcomponents

#pragma once
// What the navigation components share: the manager's crowd, the smallest
// size they take, and the transform's change bits.

#include "Runtime/navigation/manager/NavMeshManager.h"

class CrowdSimulation;

namespace navcomponents
{
constexpr float kMinimumSize = 1e-5f;
constexpr int kPositionChanged = 1, kRotationChanged = 2, kScaleChanged = 8;

inline float AtLeastSize(float value) { return value > kMinimumSize ? value : kMinimumSize; }

/// The manager's crowd; null without a manager or a loaded mesh.
inline CrowdSimulation* Crowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}
} // namespace navcomponents

/*
 * Sets the collision module's defaults and, in CheckConsistency, forces four of the settings into
 * their ranges.
 */
#include "Runtime/particles/modules/CollisionModule.h"

#include <algorithm>

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), m_Type(kCollisionTypePlanes), m_Dampen(0.0f), m_Bounce(1.0f),
      m_EnergyLossOnCollision(0.0f), m_MinKillSpeed(0.0f), m_ParticleRadius(0.01f), m_Quality(0), m_VoxelSize(0.5f),
      m_CollisionMessages(false)
{
}

void CollisionModule::CheckConsistency()
{
    m_Dampen = std::clamp(m_Dampen, 0.0f, 1.0f);
    m_Bounce = std::clamp(m_Bounce, 0.0f, 2.0f);
    m_EnergyLossOnCollision = std::clamp(m_EnergyLossOnCollision, 0.0f, 1.0f);
    // A radius of 0 or below comes out as 0.01, equal to the default.
    m_ParticleRadius = std::max(0.01f, m_ParticleRadius);
}

#include "Runtime/physics2d/materials/PhysicsMaterial2D.h"

#include "Runtime/physics2d/world/Physics2DMath.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(PhysicsMaterial2D)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Friction(kDefaultFriction), m_Bounciness(0.0f)
{
}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = kDefaultFriction;
    m_Bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Friction = ClampPhysics2D(m_Friction, 0.0f, kMaxFriction);
    m_Bounciness = ClampPhysics2D(m_Bounciness, 0.0f, 1.0f);
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    m_Friction = ClampPhysics2D(friction, 0.0f, kMaxFriction);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    m_Bounciness = ClampPhysics2D(bounciness, 0.0f, 1.0f);
}

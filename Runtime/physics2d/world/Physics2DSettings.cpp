/*
 * Holds the 2D physics settings, keeps them in range and hands the Box2D world the part it can
 * take. Loading writes the fields without the setters, so CheckConsistency applies limits of its
 * own and AwakeAfterLoad pushes what was loaded. Gravity and the velocity threshold are copied
 * into the world by the two push methods, which do nothing without a world or while it steps. The
 * layer matrix is not copied: it is read in place, one 32-bit mask per layer.
 */
#include "Runtime/physics2d/world/Physics2DSettings.h"

#include "Runtime/core/utilities/LayerCollisionMatrix.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/world/Physics2DMath.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS_WITH_CALLBACKS(Physics2DSettings, &Physics2DSettings::InitializeClass, nullptr,
                               &Physics2DSettings::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

namespace
{
// The constructor, Reset and GetPhysics2DVelocityThreshold share this value, so a fixture made
// without a manager gets the same threshold as one made under default settings.
constexpr float kDefaultVelocityThreshold = 1.0f;

// Guards both an array index and a shift count: shifting a 32-bit value by a negative count, or by
// 32 or more, is undefined in C++.
bool IsLayer(int layer)
{
    return layer >= 0 && layer < Physics2DSettings::kLayerCount;
}
} // namespace

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_LayerCollisionMatrix(kMemPhysics)
{
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = kDefaultVelocityThreshold;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_DeleteStopsCallbacks = true;
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::InitializeClass()
{
    CreatePhysics2DState();
}

void Physics2DSettings::CleanupClass()
{
    DestroyPhysics2DState();
}

void Physics2DSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    PushGravity();
    PushTunables();
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    // Zero, negative and NaN values become 0.0001, and 5000000 becomes 1000000.
    for (float* tunable : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                           &m_MaxTranslationSpeed, &m_MaxRotationSpeed, &m_BaumgarteScale,
                           &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance,
                           &m_AngularSleepTolerance})
        *tunable = ClampPhysics2D(*tunable, kMinTunable, kMaxTunable);
    if (!IsFinitePhysics2D(m_Gravity))
        m_Gravity = Vector2f(0.0f, -9.81f);
    // New entries collide with everything; a longer matrix keeps 32.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = kDefaultVelocityThreshold;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_DeleteStopsCallbacks = true;
    // Emptied first because resizing keeps the existing entries: without the clear, layer pairs
    // already set to ignore would stay ignored.
    m_LayerCollisionMatrix.clear();
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    PushTunables();
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    // A non-finite gravity would poison every body at the next step.
    if (!IsFinitePhysics2D(gravity))
        return;
    m_Gravity = gravity;
    PushGravity();
}

void Physics2DSettings::SetVelocityIterations(int iterations)
{
    m_VelocityIterations = std::max(iterations, 1);
}

void Physics2DSettings::SetPositionIterations(int iterations)
{
    m_PositionIterations = std::max(iterations, 1);
}

// Shared by the ten tunable setters, which pass their field by reference. Each call pushes, so
// changing even a value the world does not take walks all fixtures and contacts.
void Physics2DSettings::SetTunable(float& field, float value)
{
    field = ClampPhysics2D(value, kMinTunable, kMaxTunable);
    PushTunables();
}

void Physics2DSettings::SetVelocityThreshold(float value) { SetTunable(m_VelocityThreshold, value); }
void Physics2DSettings::SetMaxLinearCorrection(float value) { SetTunable(m_MaxLinearCorrection, value); }
void Physics2DSettings::SetMaxAngularCorrection(float value) { SetTunable(m_MaxAngularCorrection, value); }
void Physics2DSettings::SetMaxTranslationSpeed(float value) { SetTunable(m_MaxTranslationSpeed, value); }
void Physics2DSettings::SetMaxRotationSpeed(float value) { SetTunable(m_MaxRotationSpeed, value); }
void Physics2DSettings::SetBaumgarteScale(float value) { SetTunable(m_BaumgarteScale, value); }
void Physics2DSettings::SetBaumgarteTimeOfImpactScale(float value) { SetTunable(m_BaumgarteTimeOfImpactScale, value); }
void Physics2DSettings::SetTimeToSleep(float value) { SetTunable(m_TimeToSleep, value); }
void Physics2DSettings::SetLinearSleepTolerance(float value) { SetTunable(m_LinearSleepTolerance, value); }
void Physics2DSettings::SetAngularSleepTolerance(float value) { SetTunable(m_AngularSleepTolerance, value); }

void Physics2DSettings::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(FormatString("Failed IgnoreLayerCollision : layer numbers must be between 0 and %d",
                                 kLayerCount - 1));
        return;
    }
    // The matrix stores "collides" while the caller says "ignore", hence the negation: ignoring
    // layers 3 and 5 clears bit 5 of entry 3 and bit 3 of entry 5.
    SetLayerPairCollides(m_LayerCollisionMatrix, layer1, layer2, !ignore);
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsLayer(layer1) || !IsLayer(layer2))
    {
        ErrorString(FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d",
                                 kLayerCount - 1));
        return false;
    }
    // With entry 3 at 0xFFFFFFDF, bit 5 is clear, so the pair (3, 5) is reported as ignored.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

bool Physics2DSettings::LayersCollide(UInt32 layer1, UInt32 layer2) const
{
    // Layers out of range, or a matrix shorter than 32 entries, count as colliding, and nothing is
    // logged. The size test keeps the index below inside the array.
    if (layer1 >= static_cast<UInt32>(kLayerCount) || layer2 >= static_cast<UInt32>(kLayerCount) ||
        m_LayerCollisionMatrix.size() < static_cast<size_t>(kLayerCount))
        return true;
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) != 0;
}

// Reads the field, so a setter must store first. During a step only the field holds the new value,
// and the world follows at the next push.
void Physics2DSettings::PushGravity() const
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || IsPhysics2DWorldLocked("Setting the 2D gravity"))
        return;
    const Vector2f gravity = FiniteOrZero(m_Gravity);
    world->SetGravity(b2Vec2(gravity.x, gravity.y));
    if (m_Gravity == Vector2f(0.0f, 0.0f))
        return;
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Box2D does not apply gravity to sleeping bodies, so one asleep on a floor would hang
        // there after the direction changed. Static and kinematic bodies, and those with scale 0,
        // do not feel gravity.
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::PushTunables() const
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || IsPhysics2DWorldLocked("Setting the 2D solver tunables"))
        return;
    // Fixtures come before contacts: a Box2D contact keeps its own threshold, and the reset below
    // computes it again from its two fixtures, so the other order would bring back the old value.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            fixture->SetRestitutionThreshold(m_VelocityThreshold);
    }
    for (b2Contact* contact = world->GetContactList(); contact != nullptr; contact = contact->GetNext())
        contact->ResetRestitutionThreshold();
}

Physics2DSettings* GetPhysics2DSettingsPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kPhysics2DSettingsSlot);
    // The class is tested before the cast, so a manager of another class in the slot also gives
    // null.
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(Physics2DSettings)))
        return nullptr;
    return static_cast<Physics2DSettings*>(manager);
}

float GetPhysics2DVelocityThreshold()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings != nullptr ? settings->GetVelocityThreshold() : kDefaultVelocityThreshold;
}

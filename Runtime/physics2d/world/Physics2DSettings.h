#pragma once
// The global manager of the 2D world's settings: gravity, the solver's
// iteration counts and tunables, the trigger rule of queries, the rule for
// callbacks after deletion, the default material and the layer collision
// matrix. Its class registration creates the 2D world at engine start and
// destroys it at shutdown.
//
// Box2D 2.4.1 compiles its solver tunables in. All ten are stored, clamped
// and returned here; only the velocity threshold reaches the world, since
// 2.4.1 keeps it per fixture (set on every fixture at creation and on every
// fixture and contact when it changes). Eight of the defaults equal the
// compiled constants; the maximum translation (2 units per step, 100 units/s
// at 50 Hz) and the maximum rotation (90 degrees per step) stay Box2D's,
// against this manager's defaults of 100 and 360, and the game's content
// stays inside them.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics2d/materials/PhysicsMaterial2D.h"

class Physics2DSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(Physics2DSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kLayerCount = 32;
    static constexpr float kMinTunable = 0.0001f;
    static constexpr float kMaxTunable = 1000000.0f;
    /// The type-tree flag "m_Gravity" carries.
    static constexpr UInt32 kGravityTypeTreeFlag = 0x200000;

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    /// Pushes the loaded gravity and tunables to the world.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The ranges of the setters; nothing is pushed.
    void CheckConsistency() override;
    /// The defaults, then the tunables pushed.
    void Reset() override;

    const Vector2f& GetGravity() const { return m_Gravity; }
    /// Wakes every dynamic body with a non-zero gravity scale unless the new gravity is zero.
    void SetGravity(const Vector2f& gravity);
    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    /// At least 1; the next step uses it.
    void SetVelocityIterations(int iterations);
    void SetPositionIterations(int iterations);

    // The tunables, each clamped to [0.0001, 1000000] by its setter. Angles in degrees.
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    void SetVelocityThreshold(float value);
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    void SetMaxLinearCorrection(float value);
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    void SetMaxAngularCorrection(float value);
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    void SetMaxTranslationSpeed(float value);
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    void SetMaxRotationSpeed(float value);
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    void SetBaumgarteScale(float value);
    float GetBaumgarteTimeOfImpactScale() const { return m_BaumgarteTimeOfImpactScale; }
    void SetBaumgarteTimeOfImpactScale(float value);
    float GetTimeToSleep() const { return m_TimeToSleep; }
    void SetTimeToSleep(float value);
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    void SetLinearSleepTolerance(float value);
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }
    void SetAngularSleepTolerance(float value);

    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    bool GetDeleteStopsCallbacks() const { return m_DeleteStopsCallbacks; }
    void SetDeleteStopsCallbacks(bool value) { m_DeleteStopsCallbacks = value; }

    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }

    /// Writes both directions; layers outside 0..31 are reported and change nothing.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    /// False, reported, for layers outside 0..31.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    /// Bit j of entry i: layer i collides with layer j. Unchecked; for the contact filter.
    bool LayersCollide(UInt32 layer1, UInt32 layer2) const;

    /// The world's gravity becomes this manager's.
    void PushGravity() const;
    /// The tunables the world takes (the velocity threshold) are pushed.
    void PushTunables() const;

    /// The class's post-initialize and cleanup callbacks: the 2D world.
    static void InitializeClass();
    static void CleanupClass();

private:
    void SetTunable(float& field, float value);

    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations;
    int m_PositionIterations;
    float m_VelocityThreshold;
    float m_MaxLinearCorrection;
    float m_MaxAngularCorrection;
    float m_MaxTranslationSpeed;
    float m_MaxRotationSpeed;
    float m_BaumgarteScale;
    float m_BaumgarteTimeOfImpactScale;
    float m_TimeToSleep;
    float m_LinearSleepTolerance;
    float m_AngularSleepTolerance;
    bool m_RaycastsHitTriggers;
    bool m_DeleteStopsCallbacks;
    dynamic_array<UInt32> m_LayerCollisionMatrix;
};

template <class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kGravityTypeTreeFlag);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_DeleteStopsCallbacks, "m_DeleteStopsCallbacks");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

/// The manager in its slot; null when there is none (a builder or a test
/// without managers): callers then use the defaults.
Physics2DSettings* GetPhysics2DSettingsPtr();

/// The velocity threshold fixtures take: the settings' value, or the default.
float GetPhysics2DVelocityThreshold();

void RegisterClass_Physics2DSettings();

#pragma once
// Wind that blows everywhere along the zone's forward axis (directional) or
// outwards from its position up to a radius (spherical), with a main and a
// turbulence strength that a slow pulse modulates. Enabled zones of active
// objects keep themselves in one list, in the order they were enabled;
// consumers ask for the wind on a bounding box. Main thread, no lock.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

enum WindZoneMode
{
    kWindZoneDirectional = 0,
    kWindZoneSpherical = 1,
};

class WindZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(WindZone, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    WindZone(MemoryLabel label, ObjectCreationMode mode);
    ~WindZone() override;

    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;
    bool IsInActiveList() const { return m_Node.IsInList(); }
    ListNode& GetListNode() { return m_Node; }

    /// Force x, y, z and turbulence on a box at time t (seconds).
    Vector4f ComputeWindForce(const AABB& bounds, float time) const;

    // The scripts' settings, stored as given.
    int GetMode() const { return m_Mode; }
    void SetMode(int mode) { m_Mode = mode; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetWindMain() const { return m_WindMain; }
    void SetWindMain(float value) { m_WindMain = value; }
    float GetWindTurbulence() const { return m_WindTurbulence; }
    void SetWindTurbulence(float value) { m_WindTurbulence = value; }
    float GetWindPulseMagnitude() const { return m_WindPulseMagnitude; }
    void SetWindPulseMagnitude(float value) { m_WindPulseMagnitude = value; }
    float GetWindPulseFrequency() const { return m_WindPulseFrequency; }
    void SetWindPulseFrequency(float value) { m_WindPulseFrequency = value; }

    int m_Mode = kWindZoneDirectional;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    float m_WindTurbulence = 1.0f;
    float m_WindPulseMagnitude = 0.5f;
    float m_WindPulseFrequency = 0.01f;

private:
    ListNode m_Node;
};

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mode);
    TRANSFER(m_Radius);
    TRANSFER(m_WindMain);
    TRANSFER(m_WindTurbulence);
    TRANSFER(m_WindPulseMagnitude);
    TRANSFER(m_WindPulseFrequency);
}

/// The enabled zones, first enabled first.
dynamic_array<WindZone*> GetActiveWindZones();
/// The sum over the active zones at the game time since the level loaded;
/// (0, 0, 0, 0) without any.
Vector4f ComputeTotalWindForce(const AABB& bounds);
/// Unlinks every zone still listed (at exit).
void UnlinkAllWindZones();

void RegisterClass_WindZone();

#pragma once
// External forces: the scene's wind zones pushing the particles, scaled by
// `multiplier`. The main thread takes a snapshot of the active zones before
// the job (BeforeUpdate) and frees it after (AfterUpdate); the job only
// reads the snapshot. Directional zones push along their forward axis;
// spherical zones pull towards their centre with a falloff, and only when
// their sphere touches the system's bounds.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"

#include <cstddef>

struct ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

/// One active wind zone as the job sees it.
struct WindZoneSnapshot
{
    /// World position.
    Vector3f position;
    /// World forward axis (the third column of the zone's local-to-world matrix).
    Vector3f direction;
    /// 0 directional, 1 spherical.
    int mode;
    float radius;
    /// The zone's wind strength now, pulse applied.
    float strength;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), m_Multiplier(1.0f) {}

    void CheckConsistency() {}
    float GetMultiplier() const { return m_Multiplier; }
    void SetMultiplier(float multiplier) { m_Multiplier = multiplier; }

    /// Main thread: every active zone, in list order, at the time since the
    /// level was loaded.
    static void BeforeUpdate(ParticleSystemState& state);
    /// The job: adds each zone's push over dt to particles [fromIndex, toIndex).
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt) const;
    /// Main thread, after the job: frees the snapshot.
    static void AfterUpdate(ParticleSystemState& state);

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Multiplier, "multiplier");
    }

private:
    float m_Multiplier;
};

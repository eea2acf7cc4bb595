#pragma once
// External forces: the scene's wind zones pushing the particles, scaled by
// `multiplier`. The settings are read and written here; the snapshot of the
// zones and the push itself belong to the wind step of the update.

#include "Runtime/particles/modules/ParticleSystemModule.h"

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), m_Multiplier(1.0f) {}

    void CheckConsistency() {}
    float GetMultiplier() const { return m_Multiplier; }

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

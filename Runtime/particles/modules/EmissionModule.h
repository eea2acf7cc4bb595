#pragma once
// How many particles a system creates in a time interval: continuously at a
// rate per second (time mode) or per unit of distance the emitter travels
// (distance mode), plus up to four bursts at fixed times of the loop. The
// same count serves the sub-emitters' copies of these settings.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/EmissionData.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemState.h"

void ComputeEmission(ParticleSystemEmissionState& state, size_t& amount, size_t& numContinuous,
                     const EmissionData& data, const Vector3f& emitterVelocity, float fromT, float toT, float dt,
                     float length);

class EmissionModule : public ParticleSystemModule
{
public:
    EmissionModule() : ParticleSystemModule(true) {}

    void CheckConsistency();
    const EmissionData& GetData() const { return m_Data; }
    EmissionData& GetData() { return m_Data; }
    int GetEmissionType() const { return m_Data.type; }
    MinMaxCurve& GetRate() { return m_Data.rate; }
    const MinMaxCurve& GetRate() const { return m_Data.rate; }

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    EmissionData m_Data;
};

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(m_Data.type, "m_Type");
    transfer.Transfer(m_Data.rate, "rate");
    transfer.Transfer(m_Data.burstParticleCount[0], "cnt0");
    transfer.Transfer(m_Data.burstParticleCount[1], "cnt1");
    transfer.Transfer(m_Data.burstParticleCount[2], "cnt2");
    transfer.Transfer(m_Data.burstParticleCount[3], "cnt3");
    transfer.Transfer(m_Data.burstTime[0], "time0");
    transfer.Transfer(m_Data.burstTime[1], "time1");
    transfer.Transfer(m_Data.burstTime[2], "time2");
    transfer.Transfer(m_Data.burstTime[3], "time3");
    transfer.Transfer(m_Data.burstCount, "m_BurstCount");
    transfer.Align();
}

#pragma once
// The emission settings of a system: its type, rate and bursts. The emission
// module holds one; the pipeline copies a sub-emitter's into its per-update
// data so a job never reads another system.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/particles/curves/MinMaxCurve.h"

enum EmissionType
{
    kEmissionTypeTime = 0,
    kEmissionTypeDistance = 1,
};

/// The settings a count needs: the module's, or a sub-emitter's copy of them.
struct EmissionData
{
    static constexpr int kMaxBursts = 4;
    int type = kEmissionTypeTime;
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    UInt16 burstParticleCount[kMaxBursts] = {30, 30, 30, 30};
    UInt8 burstCount = 0;
};

/// The count for [fromT, toT) of a loop of the given length, dt being the
/// interval's duration. amount holds the continuous particles (numContinuous
/// of them) followed by the burst particles.

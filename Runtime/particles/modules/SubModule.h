#pragma once
// Sub-emitters: up to two other systems emitted from every living particle
// (birth), two that burst when a particle collides and two when it dies. The
// module holds the references and resolves them on the main thread; the
// pipeline copies the sub-systems' settings for each update, and the birth
// pass here runs in the simulation on those copies only.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class ParticleSystem;

class SubModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxSubEmitters = 6;
    static constexpr int kPerKind = 2;

    SubModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    /// The systems of all six references (birth, birth1, collision, collision1,
    /// death, death1), unresolved ones skipped; how many were stored.
    int GetSubEmitterPtrs(ParticleSystem* out[kMaxSubEmitters]) const;
    /// The resolved systems of one kind, the first reference first.
    int GetSubEmitterPtrs(int kind, ParticleSystem* out[kPerKind]) const;
    /// How many references of the kind resolve; 0 for an unknown kind.
    int GetSubEmitterTypeCount(int kind) const;
    PPtr<ParticleSystem> GetReference(int kind, int index) const { return m_SubEmitters[kind * kPerKind + index]; }
    void SetReference(int kind, int index, PPtr<ParticleSystem> system) { m_SubEmitters[kind * kPerKind + index] = system; }

    /// Emits from particles [fromIndex, toIndex) into the birth sub-emitters
    /// for a step of dt, carrying each particle's fractions in its accumulators.
    void UpdateBirth(ParticleSystem& system, const ParticleSystemState& state, ParticleSystemParticles& particles,
                     size_t fromIndex, size_t toIndex, float dt) const;

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kMaxSubEmitters] = {"subEmitterBirth",     "subEmitterBirth1",
                                                            "subEmitterCollision", "subEmitterCollision1",
                                                            "subEmitterDeath",     "subEmitterDeath1"};
        TransferEnabled(transfer);
        for (int i = 0; i < kMaxSubEmitters; ++i)
            transfer.Transfer(m_SubEmitters[i], kNames[i]);
    }

private:
    PPtr<ParticleSystem> m_SubEmitters[kMaxSubEmitters];
};

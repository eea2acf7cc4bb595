#pragma once
// The live particles of one system as a structure of arrays, so each module
// runs over contiguous floats and vectors. Every present array has the
// particle count as its length; the optional ones (axis of rotation,
// rotational speed, the birth sub-emitters' accumulators) are switched on
// once and never off. A dead particle is removed by moving the last one into
// its slot.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/particles/system/ParticleSystemParticle.h"

struct ParticleSystemParticles
{
    static constexpr int kMaxEmitAccumulators = 2;

    /// Every array under label (the simulation's are DynamicArray; a draw's
    /// combined copy is TempAlloc).
    explicit ParticleSystemParticles(MemoryLabel label = kMemDynamicArray);

    size_t array_size() const { return position.size(); }
    /// Every present array to n elements; growth doubles the storage, so a
    /// steady system stops allocating.
    void array_resize(size_t n);
    /// Room for n particles in every array (none is made smaller).
    void array_reserve(size_t n);
    /// Empties every array and both event buffers, keeping the storage.
    void array_clear();

    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    /// Adds zero-filled accumulators until there are n; never removes any.
    void SetUsesEmitAccumulator(int n);
    /// Off empties both event buffers.
    void SetUsesCollisionEvents(bool uses);

    void element_assign(size_t destination, size_t source);
    void element_swap(size_t a, size_t b);
    /// Element i takes what element order[i] held, for every present array;
    /// order is a permutation of 0 .. array_size() − 1. scratch holds
    /// array_size() vectors.
    void Reorder(const UInt32* order, Vector3f* scratch);
    /// Appends one particle: animatedVelocity zero, accumulators zero.
    void AddParticle(const ParticleSystemParticle& particle);
    /// Copies all of other's particles over the elements from at on.
    void CopyFromArrayAt(const ParticleSystemParticles& other, size_t at, bool copyAxis, bool copyAccumulators);
    /// Particle i as a script record; the rotational-speed field only when present.
    void CopyToRecord(size_t i, ParticleSystemParticle& record) const;
    /// Particle i from a script record (every present array).
    void CopyFromRecord(size_t i, const ParticleSystemParticle& record);

    /// (startLifetime − lifetime) / startLifetime, 0 when the start lifetime is not above 0.
    float NormalizedAge(size_t i) const
    {
        const float start = startLifetime[i];
        return start > 0.0f ? (start - lifetime[i]) / start : 0.0f;
    }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<UInt32> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];

    /// Two buffers: the jobs write one, scripts read the other.
    dynamic_array<ParticleCollisionEvent> collisionEvents[2];
    int currentCollisionBuffer;

    bool usesAxisOfRotation;
    bool usesRotationalSpeed;
    bool usesCollisionEvents;
    int numEmitAccumulators;
};

/// values[i] = the former values[order[i]] for i < count, through scratch
/// (room for count values).
template <class T>
void GatherInOrder(T* values, const UInt32* order, size_t count, void* scratch)
{
    T* gathered = static_cast<T*>(scratch);
    for (size_t i = 0; i < count; ++i)
        gathered[i] = values[order[i]];
    for (size_t i = 0; i < count; ++i)
        values[i] = gathered[i];
}

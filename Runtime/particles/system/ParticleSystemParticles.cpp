/*
 * Keeps one system's particles in parallel arrays, where index i means the same particle in each
 * array that is switched on. The mutating methods therefore touch every present array in step, and
 * a new per-particle array has to be added to each of them. Optional arrays stay empty until their
 * SetUses method sizes them to the current count; from then on the flags, or the accumulator
 * count, include them in resizing, copying, swapping and reordering. Growth leaves new elements
 * unset, so whoever enlarges the arrays must fill them before they are read.
 */
#include "Runtime/particles/system/ParticleSystemParticles.h"

#include <algorithm>
#include <utility>

namespace
{
// Tests each array's own capacity, so an array with less room than the others still grows when it
// must. With capacity 100, asking for 101 reserves 200, while asking for 500 reserves 500.
// Shrinking never reserves.
template <class T>
void ResizeArray(dynamic_array<T>& array, size_t n)
{
    // Doubling: a system whose count goes up and down a little every step
    // would otherwise reallocate every step.
    if (n > array.capacity())
        array.reserve(std::max(n, array.capacity() * 2));
    // New elements have no defined value here, which saves a fill that the caller's own writes
    // would repeat.
    array.resize_uninitialized(n);
}

template <class T>
void Swap(dynamic_array<T>& array, size_t a, size_t b)
{
    std::swap(array[a], array[b]);
}

// Overwrites without growing: to must already hold at least at + from.size() elements, or the copy
// runs past its end.
template <class T>
void CopyRange(dynamic_array<T>& to, const dynamic_array<T>& from, size_t at)
{
    std::copy(from.begin(), from.end(), to.begin() + at);
}
} // namespace

ParticleSystemParticles::ParticleSystemParticles(MemoryLabel label)
    : currentCollisionBuffer(0), usesAxisOfRotation(false), usesRotationalSpeed(false), usesCollisionEvents(false),
      numEmitAccumulators(0)
{
    // The optional arrays get the label too, although they are still empty, so that switching one
    // on later allocates under the same label.
    position.set_memory_label(label);
    velocity.set_memory_label(label);
    animatedVelocity.set_memory_label(label);
    axisOfRotation.set_memory_label(label);
    rotation.set_memory_label(label);
    rotationalSpeed.set_memory_label(label);
    size.set_memory_label(label);
    color.set_memory_label(label);
    randomSeed.set_memory_label(label);
    lifetime.set_memory_label(label);
    startLifetime.set_memory_label(label);
    for (dynamic_array<float>& accumulator : emitAccumulator)
        accumulator.set_memory_label(label);
}

// Optional arrays that are off are skipped and stay empty, so code must check the flag before
// indexing them.
void ParticleSystemParticles::array_resize(size_t n)
{
    ResizeArray(position, n);
    ResizeArray(velocity, n);
    ResizeArray(animatedVelocity, n);
    if (usesAxisOfRotation)
        ResizeArray(axisOfRotation, n);
    ResizeArray(rotation, n);
    if (usesRotationalSpeed)
        ResizeArray(rotationalSpeed, n);
    ResizeArray(size, n);
    ResizeArray(color, n);
    ResizeArray(randomSeed, n);
    ResizeArray(lifetime, n);
    ResizeArray(startLifetime, n);
    for (int k = 0; k < numEmitAccumulators; ++k)
        ResizeArray(emitAccumulator[k], n);
}

void ParticleSystemParticles::array_reserve(size_t n)
{
    // The capacity of position stands for all arrays. One switched on later may have less room,
    // which array_resize makes up by itself.
    if (n <= position.capacity())
        return;
    position.reserve(n);
    velocity.reserve(n);
    animatedVelocity.reserve(n);
    if (usesAxisOfRotation)
        axisOfRotation.reserve(n);
    rotation.reserve(n);
    if (usesRotationalSpeed)
        rotationalSpeed.reserve(n);
    size.reserve(n);
    color.reserve(n);
    randomSeed.reserve(n);
    lifetime.reserve(n);
    startLifetime.reserve(n);
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k].reserve(n);
}

// The flags and the accumulator count survive, so optional arrays that were on take part again as
// soon as particles are added.
void ParticleSystemParticles::array_clear()
{
    array_resize(0);
    collisionEvents[0].clear();
    collisionEvents[1].clear();
}

void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    // Particles already alive get the Y axis, and the array reaches the common length at once, so
    // the next element operation may index it. The early return above keeps a repeated call from
    // disturbing axes already set.
    axisOfRotation.resize_initialized(array_size(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    rotationalSpeed.resize_initialized(array_size(), 0.0f);
}

// Requests above kMaxEmitAccumulators are clamped. Going from 1 to a request of 5 gives 2: only
// accumulator 1 is zero-filled, and accumulator 0 keeps its running values. A smaller request
// skips the loop and the maximum below keeps the count.
void ParticleSystemParticles::SetUsesEmitAccumulator(int n)
{
    const int wanted = std::min(n, kMaxEmitAccumulators);
    for (int k = numEmitAccumulators; k < wanted; ++k)
        emitAccumulator[k].resize_initialized(array_size(), 0.0f);
    numEmitAccumulators = std::max(numEmitAccumulators, wanted);
}

void ParticleSystemParticles::SetUsesCollisionEvents(bool uses)
{
    usesCollisionEvents = uses;
    if (!uses)
    {
        collisionEvents[0].clear();
        collisionEvents[1].clear();
    }
}

// Leaves the source in place, so a removal is element_assign(i, n - 1) followed by array_resize(n
// - 1). When i is already the last, it copies onto itself without effect.
void ParticleSystemParticles::element_assign(size_t d, size_t s)
{
    position[d] = position[s];
    velocity[d] = velocity[s];
    animatedVelocity[d] = animatedVelocity[s];
    if (usesAxisOfRotation)
        axisOfRotation[d] = axisOfRotation[s];
    rotation[d] = rotation[s];
    if (usesRotationalSpeed)
        rotationalSpeed[d] = rotationalSpeed[s];
    size[d] = size[s];
    color[d] = color[s];
    randomSeed[d] = randomSeed[s];
    lifetime[d] = lifetime[s];
    startLifetime[d] = startLifetime[s];
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][d] = emitAccumulator[k][s];
}

void ParticleSystemParticles::element_swap(size_t a, size_t b)
{
    Swap(position, a, b);
    Swap(velocity, a, b);
    Swap(animatedVelocity, a, b);
    if (usesAxisOfRotation)
        Swap(axisOfRotation, a, b);
    Swap(rotation, a, b);
    if (usesRotationalSpeed)
        Swap(rotationalSpeed, a, b);
    Swap(size, a, b);
    Swap(color, a, b);
    Swap(randomSeed, a, b);
    Swap(lifetime, a, b);
    Swap(startLifetime, a, b);
    for (int k = 0; k < numEmitAccumulators; ++k)
        Swap(emitAccumulator[k], a, b);
}

// Gathers each array with the same unchanged order, which keeps every particle's fields together.
// With order {2, 0, 1}, values {a, b, c} become {c, a, b}. One scratch serves all arrays because
// Vector3f is the widest element type among them.
void ParticleSystemParticles::Reorder(const UInt32* order, Vector3f* scratch)
{
    const size_t n = array_size();
    GatherInOrder(position.data(), order, n, scratch);
    GatherInOrder(velocity.data(), order, n, scratch);
    GatherInOrder(animatedVelocity.data(), order, n, scratch);
    if (usesAxisOfRotation)
        GatherInOrder(axisOfRotation.data(), order, n, scratch);
    GatherInOrder(rotation.data(), order, n, scratch);
    if (usesRotationalSpeed)
        GatherInOrder(rotationalSpeed.data(), order, n, scratch);
    GatherInOrder(size.data(), order, n, scratch);
    GatherInOrder(color.data(), order, n, scratch);
    GatherInOrder(randomSeed.data(), order, n, scratch);
    GatherInOrder(lifetime.data(), order, n, scratch);
    GatherInOrder(startLifetime.data(), order, n, scratch);
    for (int k = 0; k < numEmitAccumulators; ++k)
        GatherInOrder(emitAccumulator[k].data(), order, n, scratch);
}

// Grows by one, then writes every present array at the new index, since the resize leaves that
// element unset. The record's own animated velocity and accumulators are ignored; CopyFromRecord
// is the one that restores them.
void ParticleSystemParticles::AddParticle(const ParticleSystemParticle& particle)
{
    const size_t i = array_size();
    array_resize(i + 1);
    position[i] = particle.position;
    velocity[i] = particle.velocity;
    animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    lifetime[i] = particle.lifetime;
    startLifetime[i] = particle.startLifetime;
    size[i] = particle.size;
    rotation[i] = particle.rotation;
    if (usesRotationalSpeed)
        rotationalSpeed[i] = particle.rotationalSpeed;
    color[i] = particle.color;
    randomSeed[i] = particle.randomSeed;
    if (usesAxisOfRotation)
        axisOfRotation[i] = particle.axisOfRotation;
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = 0.0f;
}

// The caller resizes first: to append 20 particles to 100, resize to 120 and pass 100 as at. An
// optional array is copied only if both sides have it; otherwise the destination's elements are
// left as they were.
void ParticleSystemParticles::CopyFromArrayAt(const ParticleSystemParticles& other, size_t at, bool copyAxis,
                                              bool copyAccumulators)
{
    CopyRange(position, other.position, at);
    CopyRange(velocity, other.velocity, at);
    CopyRange(animatedVelocity, other.animatedVelocity, at);
    CopyRange(rotation, other.rotation, at);
    if (usesRotationalSpeed && other.usesRotationalSpeed)
        CopyRange(rotationalSpeed, other.rotationalSpeed, at);
    CopyRange(size, other.size, at);
    CopyRange(color, other.color, at);
    CopyRange(randomSeed, other.randomSeed, at);
    CopyRange(lifetime, other.lifetime, at);
    CopyRange(startLifetime, other.startLifetime, at);
    if (copyAxis && usesAxisOfRotation && other.usesAxisOfRotation)
        CopyRange(axisOfRotation, other.axisOfRotation, at);
    if (copyAccumulators)
    {
        const int shared = std::min(numEmitAccumulators, other.numEmitAccumulators);
        for (int k = 0; k < shared; ++k)
            CopyRange(emitAccumulator[k], other.emitAccumulator[k], at);
    }
}

void ParticleSystemParticles::CopyToRecord(size_t i, ParticleSystemParticle& record) const
{
    record.position = position[i];
    record.velocity = velocity[i];
    record.animatedVelocity = animatedVelocity[i];
    // A record always has an axis field, so a fixed Z axis fills it when the system stores none.
    record.axisOfRotation = usesAxisOfRotation ? axisOfRotation[i] : Vector3f(0.0f, 0.0f, 1.0f);
    record.rotation = rotation[i];
    if (usesRotationalSpeed)
        record.rotationalSpeed = rotationalSpeed[i];
    record.size = size[i];
    record.color = color[i];
    record.randomSeed = randomSeed[i];
    record.lifetime = lifetime[i];
    record.startLifetime = startLifetime[i];
    // Runs over both record slots rather than the accumulators in use, so an absent one reads as
    // zero instead of stale data.
    for (int k = 0; k < kMaxEmitAccumulators; ++k)
        record.emitAccumulator[k] = k < numEmitAccumulators ? emitAccumulator[k][i] : 0.0f;
}

// Overwrites an existing particle, so i must be below array_size(). Fields whose array is off are
// dropped; writing a record never switches an array on.
void ParticleSystemParticles::CopyFromRecord(size_t i, const ParticleSystemParticle& record)
{
    position[i] = record.position;
    velocity[i] = record.velocity;
    animatedVelocity[i] = record.animatedVelocity;
    if (usesAxisOfRotation)
        axisOfRotation[i] = record.axisOfRotation;
    rotation[i] = record.rotation;
    if (usesRotationalSpeed)
        rotationalSpeed[i] = record.rotationalSpeed;
    size[i] = record.size;
    color[i] = record.color;
    randomSeed[i] = record.randomSeed;
    lifetime[i] = record.lifetime;
    startLifetime[i] = record.startLifetime;
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = record.emitAccumulator[k];
}

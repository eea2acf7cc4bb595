#include "Runtime/particles/render/ParticleSort.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr float kKeyScale = 40000.0f;
/// Small sorts stay on the stack: for 256 particles the records, the order
/// and the scratch take 8 KB.
constexpr size_t kStackParticles = 256;
// Three digits of 11, 11 and 10 bits: keys of one sign within 2^22 of each
// other (depths within about 100 units on one side of the camera) differ in
// the lower two only, so the top pass is left out.
constexpr int kRadixBits = 11;
constexpr int kRadixPasses = 3;
constexpr UInt32 kRadixBuckets = 1u << kRadixBits;
/// Up to this many records an insertion sort is quicker than the digit tables.
constexpr size_t kInsertionSortRecords = 64;

struct SortRecord
{
    /// The key with its sign bit flipped, so unsigned order is signed order.
    UInt32 key;
    UInt32 index;
};

/// Sorts records ascending by key, equal keys keeping their order (a least
/// significant digit first radix sort, passes where every key has the same
/// digit left out; an insertion sort for a few). The result is in records;
/// scratch is the same size.
void RadixSort(SortRecord* records, SortRecord* scratch, size_t count)
{
    if (count <= kInsertionSortRecords)
    {
        for (size_t i = 1; i < count; ++i)
        {
            const SortRecord record = records[i];
            size_t j = i;
            for (; j > 0 && records[j - 1].key > record.key; --j)
                records[j] = records[j - 1];
            records[j] = record;
        }
        return;
    }
    static_assert(kRadixPasses * kRadixBits >= 32, "the digits cover the key");
    UInt32 histograms[kRadixPasses][kRadixBuckets] = {};
    for (size_t i = 0; i < count; ++i)
    {
        const UInt32 key = records[i].key;
        for (int pass = 0; pass < kRadixPasses; ++pass)
            ++histograms[pass][(key >> (pass * kRadixBits)) & (kRadixBuckets - 1)];
    }
    SortRecord* from = records;
    SortRecord* to = scratch;
    for (int pass = 0; pass < kRadixPasses; ++pass)
    {
        UInt32* offsets = histograms[pass];
        const int shift = pass * kRadixBits;
        if (offsets[(from[0].key >> shift) & (kRadixBuckets - 1)] == count)
            continue;
        UInt32 sum = 0;
        for (UInt32 bucket = 0; bucket < kRadixBuckets; ++bucket)
        {
            const UInt32 n = offsets[bucket];
            offsets[bucket] = sum;
            sum += n;
        }
        for (size_t i = 0; i < count; ++i)
            to[offsets[(from[i].key >> shift) & (kRadixBuckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != records)
        std::copy(from, from + count, records);
}
} // namespace

SInt32 ParticleSortKey(const Matrix4x4f& matrix, const ParticleSystemParticles& particles, size_t i, int mode)
{
    if (mode == kParticleSortByDistance)
    {
        const Vector3f& p = particles.position[i];
        const float depth = matrix.Get(2, 0) * p.x + matrix.Get(2, 1) * p.y + matrix.Get(2, 2) * p.z;
        // Beyond about 53,000 units the plain conversion would overflow.
        return SaturatingFloatToInt(kKeyScale * depth);
    }
    const float age = particles.startLifetime[i] - particles.lifetime[i];
    return SaturatingFloatToInt(mode == kParticleSortYoungestFirst ? kKeyScale * age : -kKeyScale * age);
}

void SortParticles(const Matrix4x4f& matrix, ParticleSystemParticles& particles, int mode, ColorRGBA32* colors,
                   float* sizes, float* sheetIndices)
{
    const size_t count = particles.array_size();
    if (count < 2)
        return;
    // Records twice over (the sort's two halves), then the order and room
    // for one gathered array of vectors.
    SortRecord stackRecords[2 * kStackParticles];
    UInt32 stackOrder[kStackParticles];
    Vector3f stackScratch[kStackParticles];
    dynamic_array<SortRecord> heapRecords(kMemTempAlloc);
    dynamic_array<UInt32> heapOrder(kMemTempAlloc);
    dynamic_array<Vector3f> heapScratch(kMemTempAlloc);
    SortRecord* records = stackRecords;
    UInt32* order = stackOrder;
    Vector3f* scratch = stackScratch;
    if (count > kStackParticles)
    {
        heapRecords.resize_uninitialized(2 * count);
        heapOrder.resize_uninitialized(count);
        heapScratch.resize_uninitialized(count);
        records = heapRecords.data();
        order = heapOrder.data();
        scratch = heapScratch.data();
    }
    for (size_t i = 0; i < count; ++i)
    {
        const UInt32 key = static_cast<UInt32>(ParticleSortKey(matrix, particles, i, mode)) ^ 0x80000000u;
        records[i] = SortRecord{key, static_cast<UInt32>(i)};
    }
    RadixSort(records, records + count, count);
    for (size_t i = 0; i < count; ++i)
        order[i] = records[i].index;
    particles.Reorder(order, scratch);
    if (colors != nullptr)
        GatherInOrder(colors, order, count, scratch);
    if (sizes != nullptr)
        GatherInOrder(sizes, order, count, scratch);
    if (sheetIndices != nullptr)
        GatherInOrder(sheetIndices, order, count, scratch);
}

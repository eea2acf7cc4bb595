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
/// 1,984 bytes of records: small sorts stay on the stack.
constexpr size_t kStackRecords = 248;

struct SortRecord
{
    SInt32 index;
    SInt32 key;
};

void Permute(SortRecord* records, size_t count, ParticleSystemParticles& particles, ColorRGBA32* colors,
             float* sizes, float* sheetIndices)
{
    // Record i of the sorted order holds particle p: p goes to slot i. The
    // keys are spent, so they hold each slot's destination.
    for (size_t i = 0; i < count; ++i)
        records[records[i].index].key = static_cast<SInt32>(i);
    for (size_t i = 0; i < count; ++i)
    {
        while (static_cast<size_t>(records[i].key) != i)
        {
            const size_t j = static_cast<size_t>(records[i].key);
            particles.element_swap(i, j);
            if (colors != nullptr)
                std::swap(colors[i], colors[j]);
            if (sizes != nullptr)
                std::swap(sizes[i], sizes[j]);
            if (sheetIndices != nullptr)
                std::swap(sheetIndices[i], sheetIndices[j]);
            std::swap(records[i].key, records[j].key);
        }
    }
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
    SortRecord stackRecords[kStackRecords];
    dynamic_array<SortRecord> heapRecords(kMemTempAlloc);
    SortRecord* records = stackRecords;
    if (count > kStackRecords)
    {
        heapRecords.resize_uninitialized(count);
        records = heapRecords.data();
    }
    for (size_t i = 0; i < count; ++i)
        records[i] = SortRecord{static_cast<SInt32>(i), ParticleSortKey(matrix, particles, i, mode)};
    std::sort(records, records + count, [](const SortRecord& a, const SortRecord& b) { return a.key < b.key; });
    Permute(records, count, particles, colors, sizes, sheetIndices);
}

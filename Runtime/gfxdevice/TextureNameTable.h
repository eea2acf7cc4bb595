#pragma once
// The process-wide map from TextureID to the device's native texture name
// (the GL texture name on OpenGL ES). Open addressing with linear probing;
// the bucket count is a power of two of at least 32, doubled when more than
// half the buckets are taken and halved when fewer than a fifth hold names.
// Main thread only.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TextureNameTable
{
public:
    TextureNameTable();

    /// Inserts the pair, or replaces the name when the ID is there.
    void Set(TextureID id, uintptr_t name);
    /// The name, or 0 when the ID is absent.
    uintptr_t Get(TextureID id) const;
    bool Contains(TextureID id) const;
    /// False when the ID was absent.
    bool Erase(TextureID id);

    size_t GetCount() const { return m_Count; }
    size_t GetBucketCount() const { return m_Buckets.size(); }

private:
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;
    static constexpr size_t kMinBuckets = 32;

    struct Bucket
    {
        int32_t key = kEmptyKey;
        uintptr_t name = 0;
    };

    /// The bucket holding the key, or the bucket where it would go.
    size_t Probe(int32_t key, bool& found) const;
    void Rehash(size_t bucketCount);

    std::vector<Bucket> m_Buckets;
    size_t m_Count = 0;
    /// Live and deleted buckets.
    size_t m_Used = 0;
};

/// The table of the process; made by the first device reset.
TextureNameTable& GetTextureNameTable();
bool HasTextureNameTable();

#pragma once
// The answers of earlier variant lookups of one program: 64-bit keyword set
// to the variant chosen for it, null answers included. Open addressing with
// quadratic probing over a power-of-two table that doubles before it would
// be more than half full; entries are never removed.

#include <cstdint>
#include <vector>

namespace Tintora
{
class SubProgram;

class KeywordVariantCache
{
public:
    KeywordVariantCache();

    /// True and the answer when the set was stored.
    bool Find(uint64_t keywords, SubProgram** answer) const;
    void Insert(uint64_t keywords, SubProgram* answer);
    int GetCount() const { return m_Count; }
    int GetBucketCount() const { return static_cast<int>(m_Buckets.size()); }

private:
    struct Bucket
    {
        uint64_t key;
        SubProgram* value;
    };
    /// The all-ones set marks an empty bucket; no registry has 64 keywords on at once.
    static constexpr uint64_t kEmptyKey = ~uint64_t(0);

    static uint32_t Hash(uint64_t key);
    int FindBucket(uint64_t key) const;
    void Grow();

    std::vector<Bucket> m_Buckets;
    int m_Count = 0;
};
} // namespace Tintora

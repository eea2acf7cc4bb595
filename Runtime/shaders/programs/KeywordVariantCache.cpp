/*
 * Stores and finds variant answers by 64-bit keyword set. Find and Insert both rely on FindBucket,
 * which yields the key's bucket or the empty one where it belongs. That search ends only at one of
 * these, so Insert grows the table early enough to keep at least half of it empty.
 */
#include "Runtime/shaders/programs/KeywordVariantCache.h"

#include <cstddef>

namespace Tintora
{
namespace
{
constexpr int kInitialBuckets = 32;
} // namespace

KeywordVariantCache::KeywordVariantCache() : m_Buckets(kInitialBuckets, Bucket{kEmptyKey, nullptr}) {}

uint32_t KeywordVariantCache::Hash(uint64_t key)
{
    const uint64_t t = key + (key << 12) + 0x7ED55D16u;
    const uint32_t low = static_cast<uint32_t>(t);
    const uint32_t u = low ^ (low >> 19) ^ 0xC761C23Cu;
    return u * 33u + 0x165667B1u;
}

int KeywordVariantCache::FindBucket(uint64_t key) const
{
    const uint32_t mask = static_cast<uint32_t>(m_Buckets.size()) - 1;
    uint32_t bucket = Hash(key) & mask;
    // Growing steps visit offsets 1, 3, 6 and so on, which reach every bucket of a power-of-two
    // table.
    for (uint32_t step = 1;; ++step)
    {
        const Bucket& slot = m_Buckets[bucket];
        if (slot.key == key || slot.key == kEmptyKey)
            return static_cast<int>(bucket);
        bucket = (bucket + step) & mask;
    }
}

bool KeywordVariantCache::Find(uint64_t keywords, SubProgram** answer) const
{
    if (keywords == kEmptyKey)
        return false;
    const Bucket& slot = m_Buckets[FindBucket(keywords)];
    if (slot.key != keywords)
        return false;
    *answer = slot.value;
    return true;
}

void KeywordVariantCache::Grow()
{
    std::vector<Bucket> old;
    old.swap(m_Buckets);
    m_Buckets.assign(old.size() * 2, Bucket{kEmptyKey, nullptr});
    for (const Bucket& slot : old)
    {
        if (slot.key != kEmptyKey)
            m_Buckets[FindBucket(slot.key)] = slot;
    }
}

void KeywordVariantCache::Insert(uint64_t keywords, SubProgram* answer)
{
    if (keywords == kEmptyKey)
        return;
    // With 32 buckets the 16th entry still fits, and the next insert doubles the table to 64.
    if (static_cast<size_t>(m_Count + 1) * 2 > m_Buckets.size())
        Grow();
    Bucket& slot = m_Buckets[FindBucket(keywords)];
    if (slot.key == kEmptyKey)
        ++m_Count;
    slot = Bucket{keywords, answer};
}
} // namespace Tintora

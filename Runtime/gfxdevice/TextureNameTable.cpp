/*
 * Maps texture IDs to native names in one flat bucket array, created on the first call of
 * GetTextureNameTable. Set, Get, Contains and Erase reject negative IDs, then rely on Probe to
 * find the bucket. Set and Erase also keep the two counts and call Rehash when the table gets too
 * full or too sparse, which moves every entry.
 */
#include "Runtime/gfxdevice/TextureNameTable.h"

#include <memory>

namespace
{
std::unique_ptr<TextureNameTable> g_Table;

size_t HashKey(int32_t key)
{
    // Texture IDs are consecutive; a multiplicative hash spreads them.
    return static_cast<size_t>(static_cast<uint32_t>(key) * 2654435761u);
}
} // namespace

TextureNameTable::TextureNameTable() : m_Buckets(kMinBuckets)
{
}

// Walks from the hashed bucket, wrapping at the end, until it meets the key or an empty bucket. A
// deleted bucket doesn't stop the walk, since the key may lie beyond it, but the first one met is
// offered for reuse when the key is absent.
size_t TextureNameTable::Probe(int32_t key, bool& found) const
{
    const size_t mask = m_Buckets.size() - 1;
    size_t at = HashKey(key) & mask;
    size_t firstDeleted = SIZE_MAX;
    for (size_t step = 0; step < m_Buckets.size(); ++step, at = (at + 1) & mask)
    {
        const int32_t stored = m_Buckets[at].key;
        if (stored == key)
        {
            found = true;
            return at;
        }
        if (stored == kEmptyKey)
        {
            found = false;
            return firstDeleted != SIZE_MAX ? firstDeleted : at;
        }
        if (stored == kDeletedKey && firstDeleted == SIZE_MAX)
            firstDeleted = at;
    }
    found = false;
    return firstDeleted;
}

// Reinserts the live entries through Set, which drops the deleted markers. The counts must be
// zeroed first because Set counts each entry again.
void TextureNameTable::Rehash(size_t bucketCount)
{
    std::vector<Bucket> old;
    old.swap(m_Buckets);
    m_Buckets.assign(bucketCount, Bucket());
    m_Count = 0;
    m_Used = 0;
    for (const Bucket& bucket : old)
    {
        if (bucket.key >= 0)
            Set(TextureID(bucket.key), bucket.name);
    }
}

void TextureNameTable::Set(TextureID id, uintptr_t name)
{
    // Negative IDs are the table's own markers; AllocTextureID never gives them.
    if (id.m_ID < 0)
        return;
    bool found = false;
    size_t at = Probe(id.m_ID, found);
    if (found)
    {
        m_Buckets[at].name = name;
        return;
    }
    // Deleted buckets count too, as they lengthen probes. With 32 buckets, 16 may be used; the
    // next new key doubles the table to 64, and its bucket must be probed again.
    if ((m_Used + 1) * 2 > m_Buckets.size())
    {
        Rehash(m_Buckets.size() * 2);
        at = Probe(id.m_ID, found);
    }
    // A reused deleted bucket is already in m_Used.
    if (m_Buckets[at].key == kEmptyKey)
        ++m_Used;
    m_Buckets[at].key = id.m_ID;
    m_Buckets[at].name = name;
    ++m_Count;
}

uintptr_t TextureNameTable::Get(TextureID id) const
{
    bool found = false;
    const size_t at = id.m_ID >= 0 ? Probe(id.m_ID, found) : 0;
    return found ? m_Buckets[at].name : 0;
}

bool TextureNameTable::Contains(TextureID id) const
{
    bool found = false;
    if (id.m_ID >= 0)
        Probe(id.m_ID, found);
    return found;
}

bool TextureNameTable::Erase(TextureID id)
{
    bool found = false;
    const size_t at = id.m_ID >= 0 ? Probe(id.m_ID, found) : 0;
    if (!found)
        return false;
    // Marking the bucket empty instead would cut the probe chain and hide keys stored after it.
    // m_Used therefore stays as it is.
    m_Buckets[at].key = kDeletedKey;
    m_Buckets[at].name = 0;
    --m_Count;
    // With 64 buckets, the table halves once 12 names are left (60 < 64). Those 12 fit under half
    // of 32, so the reinsertion does not grow it again.
    if (m_Buckets.size() > kMinBuckets && m_Count * 5 < m_Buckets.size())
        Rehash(m_Buckets.size() / 2);
    return true;
}

TextureNameTable& GetTextureNameTable()
{
    if (g_Table == nullptr)
        g_Table = std::make_unique<TextureNameTable>();
    return *g_Table;
}

bool HasTextureNameTable()
{
    return g_Table != nullptr;
}

#pragma once
// The text mesh cache's keys, one for each entry in the cache's order, and a
// hashed index from a key to the positions that hold it, in that order: a
// lookup visits only the entries of its own key, and the first of them that
// matches is the first the cache holds, as a scan of the whole cache finds.

#include <cstddef>
#include <cstdint>
#include <vector>

class TextMeshKeyIndex
{
public:
    static constexpr int kNone = -1;

    /// The key of the entry the cache has just put at its end.
    void Append(uint64_t key);
    /// Drops the key at a position; the positions after it move down one.
    /// Call Reindex once the drops are done, before the next lookup.
    void Erase(size_t position);
    void Reindex();
    void Clear();

    /// The first position holding the key, or kNone.
    int First(uint64_t key) const;
    /// The next position after this one holding its key, or kNone.
    int Next(int position) const { return m_Next[static_cast<size_t>(position)]; }

private:
    void Insert(size_t position);

    std::vector<uint64_t> m_Keys;
    // Open addressing: each slot a position (kNone: empty), the first of its key.
    std::vector<int> m_Slots;
    // For each position, the next one of the same key.
    std::vector<int> m_Next;
};

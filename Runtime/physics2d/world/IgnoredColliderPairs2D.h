#pragma once
// The pairs of colliders that must not collide, keyed by the two colliders
// ordered by instance ID (smaller first). An open-addressing table: (0, 0)
// marks an empty slot, (-1, -1) a deleted one.

#include <google/dense_hash_map>

#include <cstddef>
#include <cstdint>

class Collider2D;

class IgnoredColliderPairs2D
{
public:
    IgnoredColliderPairs2D();

    /// True when the pair was not present before.
    bool Insert(Collider2D& a, Collider2D& b);
    /// True when the pair was present.
    bool Erase(Collider2D& a, Collider2D& b);
    bool Contains(const Collider2D& a, const Collider2D& b) const;
    /// Forgets every pair that names the collider.
    void RemoveCollider(const Collider2D& collider);
    size_t Size() const { return m_Pairs.size(); }
    bool IsEmpty() const { return m_Pairs.empty(); }

private:
    struct Key
    {
        const Collider2D* first;
        const Collider2D* second;
        bool operator==(const Key& other) const { return first == other.first && second == other.second; }
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };
    static Key MakeKey(const Collider2D& a, const Collider2D& b);

    google::dense_hash_map<Key, bool, KeyHash> m_Pairs;
};

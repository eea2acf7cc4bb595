/*
 * Stores unordered collider pairs by putting both argument orders into one key before each insert,
 * erase and lookup. Keys hold raw addresses and own nothing, so a collider's pairs have to be
 * removed before its address can be reused.
 */
#include "Runtime/physics2d/world/IgnoredColliderPairs2D.h"

#include "Runtime/physics2d/colliders/Collider2D.h"

#include <functional>
#include <vector>

IgnoredColliderPairs2D::IgnoredColliderPairs2D()
{
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase; neither may equal a real pair.
    m_Pairs.set_empty_key(Key{nullptr, nullptr});
    const Collider2D* deleted = reinterpret_cast<const Collider2D*>(~std::uintptr_t(0));
    m_Pairs.set_deleted_key(Key{deleted, deleted});
    m_Pairs.min_load_factor(0.2f);
    m_Pairs.max_load_factor(0.5f);
}

size_t IgnoredColliderPairs2D::KeyHash::operator()(const Key& key) const
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(key.first);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(key.second);
    return std::hash<std::uintptr_t>()(a * 31u + (b ^ (b >> 7)));
}

IgnoredColliderPairs2D::Key IgnoredColliderPairs2D::MakeKey(const Collider2D& a, const Collider2D& b)
{
    // For IDs 12 and -40 both call orders give the collider with -40 first.
    if (a.GetInstanceID() <= b.GetInstanceID())
        return Key{&a, &b};
    return Key{&b, &a};
}

bool IgnoredColliderPairs2D::Insert(Collider2D& a, Collider2D& b)
{
    return m_Pairs.insert(std::make_pair(MakeKey(a, b), true)).second;
}

bool IgnoredColliderPairs2D::Erase(Collider2D& a, Collider2D& b)
{
    return m_Pairs.erase(MakeKey(a, b)) != 0;
}

bool IgnoredColliderPairs2D::Contains(const Collider2D& a, const Collider2D& b) const
{
    return m_Pairs.find(MakeKey(a, b)) != m_Pairs.end();
}

void IgnoredColliderPairs2D::RemoveCollider(const Collider2D& collider)
{
    if (m_Pairs.empty())
        return;
    // Matches are copied out first, so the table is not changed while it is iterated.
    std::vector<Key> doomed;
    for (const auto& entry : m_Pairs)
    {
        if (entry.first.first == &collider || entry.first.second == &collider)
            doomed.push_back(entry.first);
    }
    for (const Key& key : doomed)
        m_Pairs.erase(key);
}

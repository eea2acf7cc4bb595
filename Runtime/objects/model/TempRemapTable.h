#pragma once
// The pairs (source instance ID, clone instance ID) of one clone operation,
// kept sorted by source ID with unique keys, and the reference-walk callback
// that redirects references to cloned objects onto their clones. Both live
// only for the duration of one clone, so their memory is scratch memory.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"

#include <algorithm>
#include <cstddef>

class TempRemapTable
{
public:
    struct Pair
    {
        int source;
        int clone;
    };
    using const_iterator = const Pair*;

    TempRemapTable() : m_Pairs(kMemTempAlloc) {}

    void Reserve(size_t count) { m_Pairs.reserve(count); }

    /// Adds (source, clone) at its sorted place. A source already present keeps
    /// its old pair; false then.
    bool Insert(int source, int clone)
    {
        Pair* position = LowerBound(source);
        if (position != m_Pairs.end() && position->source == source)
            return false;
        m_Pairs.insert(position, Pair{source, clone});
        return true;
    }

    /// The pair of source, or null.
    const Pair* Find(int source) const
    {
        const Pair* position = const_cast<TempRemapTable*>(this)->LowerBound(source);
        return position != m_Pairs.end() && position->source == source ? position : nullptr;
    }
    bool Contains(int source) const { return Find(source) != nullptr; }

    size_t size() const { return m_Pairs.size(); }
    bool empty() const { return m_Pairs.empty(); }
    const_iterator begin() const { return m_Pairs.begin(); }
    const_iterator end() const { return m_Pairs.end(); }

private:
    Pair* LowerBound(int source)
    {
        return std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                                [](const Pair& pair, int key) { return pair.source < key; });
    }

    dynamic_array<Pair> m_Pairs;
};

/// Hands back the clone's ID for a reference to a cloned object and leaves
/// every other reference as it is.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    int GenerateID(int instanceID, TransferMetaFlags) override
    {
        const TempRemapTable::Pair* pair = m_Table.Find(instanceID);
        return pair != nullptr ? pair->clone : instanceID;
    }

private:
    const TempRemapTable& m_Table;
};

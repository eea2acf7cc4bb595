#pragma once
// Collects the objects reachable from a start object through references marked
// kStrongPPtrMask. The walk keeps its own list of objects still to visit
// rather than recursing, so long chains of references cannot exhaust the stack.

#include "Runtime/objects/serialize/GenerateIDFunctor.h"

#include <set>
#include <vector>

class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    /// Adds to ids; not owned.
    explicit IDCollectorFunctor(std::set<int>* ids) : m_IDs(ids) {}

    /// Follows a marked reference: loads its object when needed, records its ID
    /// and walks that object's references in turn. Returns the ID unchanged.
    int GenerateID(int instanceID, TransferMetaFlags metaFlags) override;

private:
    std::set<int>* m_IDs;
    std::vector<int> m_Pending;
    bool m_Walking = false;
};

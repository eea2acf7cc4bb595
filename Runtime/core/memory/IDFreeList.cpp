/*
 * Allocate pops and Free pushes the head of a free list threaded through one array.
 */
#include "Runtime/core/memory/IDFreeList.h"

#include "Runtime/core/utilities/LogReport.h"

IDFreeList::IDFreeList() : m_Entries(kMemDynamicArray), m_NextFree(1)
{
    // Fills entry 0, which is never handed out, so identifiers index directly.
    m_Entries.push_back(2);
}

int IDFreeList::Allocate()
{
    int id = m_NextFree;
    // The list ends at the array's size: at size 1, identifier 1 appends 2.
    if (static_cast<size_t>(id) == m_Entries.size())
        m_Entries.push_back(id + 1);
    m_NextFree = m_Entries[id];
    return id;
}

void IDFreeList::Free(int id)
{
    // Writing an entry out of range would corrupt the heap.
    VELTO_FAIL_IF(id <= 0 || static_cast<size_t>(id) >= m_Entries.size(),
                  FormatString("IDFreeList: freeing identifier %d that was never handed out", id));
    m_Entries[id] = m_NextFree;
    m_NextFree = id;
}

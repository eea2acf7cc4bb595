/*
 * Keeps a bound ID in one of two stores: a page slot for positive even IDs, the hash map for the
 * others and for paged IDs that found no memory for a page. Lookups of paged IDs try the page
 * first and turn to the map only while m_PagedInSparse says that it holds some of their kind.
 */
#include "Runtime/objects/serialize/InstanceIDPlaceTable.h"

#include "Runtime/core/memory/MemoryManager.h"

InstanceIDPlaceTable::InstanceIDPlaceTable(NodePool& pool)
    : m_Label(pool.GetLabel()), m_Sparse(0, std::hash<int>(), std::equal_to<int>(), SparseMap::allocator_type(pool))
{
}

InstanceIDPlaceTable::~InstanceIDPlaceTable()
{
    for (Page* page : m_Pages)
        VELTO_DELETE(page, m_Label);
}

SerializedObjectIdentifier* InstanceIDPlaceTable::FindPaged(int instanceID) const
{
    // Bit 0 is dropped, the next 8 bits pick the place and the rest the page: ID 1030 is in page
    // 1030 >> 9 = 2, at place 515 & 255 = 3.
    const size_t page = PageOf(instanceID);
    if (page >= m_Pages.size() || m_Pages[page] == nullptr)
        return nullptr;
    SerializedObjectIdentifier& place = m_Pages[page]->places[PlaceOf(instanceID)];
    return place.serializedFileIndex >= 0 ? &place : nullptr;
}

bool InstanceIDPlaceTable::InSparse(int instanceID) const
{
    return IsPaged(instanceID) ? m_PagedInSparse > 0 : !m_Sparse.empty();
}

bool InstanceIDPlaceTable::Find(int instanceID, SerializedObjectIdentifier& out) const
{
    if (IsPaged(instanceID))
    {
        if (const SerializedObjectIdentifier* place = FindPaged(instanceID))
        {
            out = *place;
            return true;
        }
    }
    if (!InSparse(instanceID))
        return false;
    const SparseMap::const_iterator found = m_Sparse.find(instanceID);
    if (found == m_Sparse.end())
        return false;
    out = found->second;
    return true;
}

bool InstanceIDPlaceTable::Contains(int instanceID) const
{
    SerializedObjectIdentifier place;
    return Find(instanceID, place);
}

void InstanceIDPlaceTable::Set(int instanceID, const SerializedObjectIdentifier& place)
{
    if (!IsPaged(instanceID))
    {
        m_Sparse[instanceID] = place;
        return;
    }
    if (SerializedObjectIdentifier* slot = FindPaged(instanceID))
    {
        *slot = place;
        return;
    }
    // An ID that went to the map for lack of a page is updated there. Binding it in a page as well
    // would count it twice in Size and let Erase uncover the old place.
    if (m_PagedInSparse > 0)
    {
        const SparseMap::iterator found = m_Sparse.find(instanceID);
        if (found != m_Sparse.end())
        {
            found->second = place;
            return;
        }
    }
    const size_t index = PageOf(instanceID);
    if (index >= m_Pages.size())
        m_Pages.resize(index + 1, nullptr);
    Page*& page = m_Pages[index];
    if (page == nullptr)
        page = VELTO_NEW(Page, m_Label)();
    if (page == nullptr)
    {
        // No memory for a page: a map node is small, and the place is kept.
        m_Sparse[instanceID] = place;
        ++m_PagedInSparse;
        return;
    }
    page->places[PlaceOf(instanceID)] = place;
    ++page->count;
    ++m_PagedCount;
}

bool InstanceIDPlaceTable::Erase(int instanceID)
{
    if (SerializedObjectIdentifier* slot = IsPaged(instanceID) ? FindPaged(instanceID) : nullptr)
    {
        *slot = SerializedObjectIdentifier();
        --m_PagedCount;
        Page*& page = m_Pages[PageOf(instanceID)];
        // Here page is a reference into m_Pages, so nulling it clears the slot that FindPaged
        // tests. The vector keeps its length.
        if (--page->count == 0)
        {
            VELTO_DELETE(page, m_Label);
            page = nullptr;
        }
        return true;
    }
    if (!InSparse(instanceID) || m_Sparse.erase(instanceID) == 0)
        return false;
    // Keeps the count exact, so that paged lookups skip the map again once it reaches 0.
    if (IsPaged(instanceID))
        --m_PagedInSparse;
    return true;
}

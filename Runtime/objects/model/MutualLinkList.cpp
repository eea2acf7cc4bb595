/*
 * Stores in each link the index of its twin in the partner list, or -1 when the partner is a
 * single node. Removal fills the gap with the last link and tells that link's partner the new
 * index, so the order of links is not kept. Broadcast reaches the partners through their owners.
 */
#include "Runtime/objects/model/MutualLinkList.h"

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Object.h"

void MutualLinkList::Link(MutualLinkList& a, MutualLinkList& b)
{
    // Both indices are sizes taken before the pushes: for two different lists with 2 and 5 links,
    // a's entry 2 stores 5 and b's entry 5 stores 2.
    const int countOfA = static_cast<int>(a.m_Links.size());
    a.m_Links.push_back({&b, static_cast<int>(b.m_Links.size())});
    // Linking a list to itself: the second link lands behind the first.
    b.m_Links.push_back({&a, countOfA});
}

void MutualLinkList::AddNode(MutualLinkNode& node)
{
    // Must come first even if the node is already in this list: the removal shrinks m_Links, and
    // the new index is taken from its size.
    node.Clear();
    node.m_List = this;
    node.m_Index = static_cast<int>(m_Links.size());
    m_Links.push_back({&node, -1});
}

void MutualLinkList::UpdatePartnerIndex(int index)
{
    const LinkEntry& link = m_Links[static_cast<size_t>(index)];
    if (link.backIndex < 0)
        static_cast<MutualLinkNode*>(link.partner)->m_Index = index;
    else
        static_cast<MutualLinkList*>(link.partner)->m_Links[static_cast<size_t>(link.backIndex)].backIndex = index;
}

void MutualLinkList::RemoveAt(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Links.size())
        return;
    const int last = static_cast<int>(m_Links.size()) - 1;
    if (index != last)
    {
        // Removing index 1 of 4 moves entry 3 into slot 1, and its partner is then told 1.
        m_Links[static_cast<size_t>(index)] = m_Links[static_cast<size_t>(last)];
        UpdatePartnerIndex(index);
    }
    m_Links.pop_back();
}

void MutualLinkList::UnlinkAll()
{
    // A partner's removal may move this list's links when the partner is
    // this list itself, so take the links from the back.
    while (!m_Links.empty())
    {
        const LinkEntry link = m_Links.back();
        m_Links.pop_back();
        if (link.backIndex < 0)
        {
            MutualLinkNode* node = static_cast<MutualLinkNode*>(link.partner);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
            static_cast<MutualLinkList*>(link.partner)->RemoveAt(link.backIndex);
    }
    m_Links.clear_dealloc();
}

void MutualLinkList::Broadcast(const MessageDescriptor& message)
{
    for (size_t position = m_Links.size(); position > 0;)
    {
        --position;
        const LinkEntry& link = m_Links[position];
        Object* owner = link.backIndex < 0 ? static_cast<MutualLinkNode*>(link.partner)->GetOwner()
                                           : static_cast<MutualLinkList*>(link.partner)->GetOwner();
        if (owner != nullptr)
        {
            // Made anew for each partner, so one handler's changes do not reach the next.
            MessageData data;
            SendMessageToObject(*owner, message, data);
        }
        // The handler may have removed links: never look past the end.
        if (position > m_Links.size())
            position = m_Links.size();
    }
}

void MutualLinkNode::Clear()
{
    if (m_List == nullptr)
        return;
    m_List->RemoveAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

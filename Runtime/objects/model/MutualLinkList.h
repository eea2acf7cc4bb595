#pragma once
// Two-way links between objects, so either side can tell the other when it
// changes or goes away: animation assets keep track of the objects that use
// them this way. A list links to other lists (each link knows the index of
// its partner link) or to nodes (a node belongs to at most one list). Every
// operation keeps both sides of every link in step.

#include "Runtime/core/memory/dynamic_array.h"

class Object;
class MutualLinkNode;
struct MessageDescriptor;

class MutualLinkList
{
public:
    struct LinkEntry
    {
        /// A MutualLinkList when backIndex >= 0, else a MutualLinkNode.
        void* partner;
        int backIndex;
    };

    explicit MutualLinkList(Object* owner) : m_Owner(owner) {}
    /// Unlinks everything first, so no partner keeps a link to freed memory.
    ~MutualLinkList() { UnlinkAll(); }
    MutualLinkList(const MutualLinkList&) = delete;
    MutualLinkList& operator=(const MutualLinkList&) = delete;

    /// Links the two lists to each other.
    static void Link(MutualLinkList& a, MutualLinkList& b);
    /// Moves the node here from whatever list held it.
    void AddNode(MutualLinkNode& node);
    /// One-sided removal: the partner is not told (it is being unlinked by its own side).
    void RemoveAt(int index);
    void UnlinkAll();
    void Reserve(size_t count) { m_Links.reserve(count); }
    /// Sends the message with empty data to every partner's owner, last link
    /// first; partners may unlink themselves or others meanwhile.
    void Broadcast(const MessageDescriptor& message);

    Object* GetOwner() const { return m_Owner; }
    size_t GetCount() const { return m_Links.size(); }
    const LinkEntry& GetLink(size_t index) const { return m_Links[index]; }

private:
    /// Tells the partner of the link at index that it now lives there.
    void UpdatePartnerIndex(int index);

    Object* m_Owner;
    dynamic_array<LinkEntry> m_Links{kMemDynamicArray};
};

class MutualLinkNode
{
public:
    explicit MutualLinkNode(Object* owner) : m_Owner(owner) {}
    ~MutualLinkNode() { Clear(); }
    MutualLinkNode(const MutualLinkNode&) = delete;
    MutualLinkNode& operator=(const MutualLinkNode&) = delete;

    /// Leaves its list, when it is in one.
    void Clear();

    Object* GetOwner() const { return m_Owner; }
    MutualLinkList* GetList() const { return m_List; }
    int GetIndex() const { return m_Index; }

private:
    friend class MutualLinkList;

    Object* m_Owner;
    MutualLinkList* m_List = nullptr;
    int m_Index = -1;
};

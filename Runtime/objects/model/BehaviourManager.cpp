/*
 * Links behaviours into circular lists that live inside the behaviours, and walks those lists to
 * make the per-frame calls. QueueBehaviour puts a node on the pending list of its execution order.
 * CommonUpdate later moves pending nodes to the active lists and calls one member function on each
 * node's owner, and the four managers differ just in the function they pass. The singletons at the
 * end are plain pointers, so CreateBehaviourManagers must run before a getter is used and
 * DestroyBehaviourManagers ends their use.
 */
#include "Runtime/objects/model/BehaviourManager.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Behaviour.h"

namespace
{
void MakeEmptyHead(ListLinks& head)
{
    head.m_Prev = &head;
    head.m_Next = &head;
}

bool IsEmptyList(const ListLinks& head)
{
    return head.m_Next == &head;
}

// Linking before the head means linking at the tail, since the list is circular. The element must
// be unlinked beforehand, because its old neighbours are not updated here.
void AppendToList(ListLinks& head, ListLinks& element)
{
    element.m_Prev = head.m_Prev;
    element.m_Next = &head;
    head.m_Prev->m_Next = &element;
    head.m_Prev = &element;
}

// Moves every element of source, in order, to the end of destination.
void SpliceToEnd(ListLinks& destination, ListLinks& source)
{
    // With an empty source, first and last would both be the source head itself, and the head
    // would be linked into the destination as if it were an element.
    if (IsEmptyList(source))
        return;
    ListLinks* first = source.m_Next;
    ListLinks* last = source.m_Prev;
    first->m_Prev = destination.m_Prev;
    destination.m_Prev->m_Next = first;
    last->m_Next = &destination;
    destination.m_Prev = last;
    MakeEmptyHead(source);
}

// Leaves every element unlinked and the head empty.
void DetachAll(ListLinks& head)
{
    ListLinks* element = head.m_Next;
    while (element != &head)
    {
        // The successor is read before the links are cleared, otherwise the walk would lose its
        // way after one element.
        ListLinks* next = element->m_Next;
        element->m_Prev = nullptr;
        element->m_Next = nullptr;
        element = next;
    }
    MakeEmptyHead(head);
}

int CountList(const ListLinks& head)
{
    int count = 0;
    for (const ListLinks* element = head.m_Next; element != &head; element = element->m_Next)
        ++count;
    return count;
}

BehaviourManager* g_BehaviourManager;
FixedBehaviourManager* g_FixedBehaviourManager;
LateBehaviourManager* g_LateBehaviourManager;
UpdateManager* g_UpdateManager;
} // namespace

void ListLinks::RemoveFromList()
{
    // Both links are set and cleared together, so testing one is enough, and a second removal does
    // nothing.
    if (m_Next == nullptr)
        return;
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    m_Prev = nullptr;
    m_Next = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        // Nodes are detached before their heads are freed; a node that outlives the manager would
        // otherwise write through a freed head when it unlinks itself.
        DetachAll(*entry.second.active);
        DetachAll(*entry.second.pending);
        delete entry.second.active;
        delete entry.second.pending;
    }
    m_Lists.clear();
}

void BaseBehaviourManager::QueueBehaviour(ListNode& node, int order)
{
    auto found = m_Lists.find(order);
    if (found == m_Lists.end())
    {
        // The heads are separate allocations because elements point at them, so their addresses
        // must not change while the lists are in use.
        Lists lists{new ListLinks, new ListLinks};
        MakeEmptyHead(*lists.active);
        MakeEmptyHead(*lists.pending);
        found = m_Lists.emplace(order, lists).first;
    }
    // Queuing a node again moves it, which is how a behaviour changes its order without being in
    // two lists.
    node.RemoveFromList();
    AppendToList(*found->second.pending, node);
}

void BaseBehaviourManager::UnlinkBehaviour(ListNode& node)
{
    node.RemoveFromList();
}

int BaseBehaviourManager::GetRegisteredCount() const
{
    int count = 0;
    for (const auto& entry : m_Lists)
        count += CountList(*entry.second.active) + CountList(*entry.second.pending);
    return count;
}

// The map is sorted by order, so orders -100, 0 and 50 run in that sequence. All pending lists are
// drained before the first call, so a node queued by a callback waits for the next pass, even
// under a later order.
void BaseBehaviourManager::CommonUpdate(BehaviourMethod method)
{
    for (auto& entry : m_Lists)
        SpliceToEnd(*entry.second.active, *entry.second.pending);

    // Orders first used during the pass are inserted into the map; that keeps
    // the iterator valid, and their lists only hold pending nodes anyway.
    for (auto& entry : m_Lists)
    {
        ListLinks& active = *entry.second.active;
        ListLinks pass;
        MakeEmptyHead(pass);
        SpliceToEnd(pass, active);
        while (!IsEmptyList(pass))
        {
            ListNode& node = static_cast<ListNode&>(*pass.m_Next);
            // The node is back in the active list before its behaviour is called, and the loop
            // does not touch it afterwards, so the callback may unlink, requeue or destroy it.
            // With A, B and C in the pass, if A unlinks B, the next round finds C at the front.
            node.RemoveFromList();
            AppendToList(active, node);
            (node.GetBehaviour()->*method)();
        }
        // The head lives on this frame: nothing may keep pointing at it.
        DetachAll(pass);
    }
}

void BehaviourManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::LateUpdate);
}

// Calls the same method as BehaviourManager, so a behaviour with a node in both gets one Update
// call from each pass.
void UpdateManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

BehaviourManager& GetBehaviourManager()
{
    return *g_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *g_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *g_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *g_UpdateManager;
}

bool BehaviourManagersExist()
{
    // One pointer stands for all four, since they are created together.
    return g_BehaviourManager != nullptr;
}

void CreateBehaviourManagers()
{
    if (BehaviourManagersExist())
    {
        ErrorString("The behaviour managers already exist.");
        return;
    }
    g_BehaviourManager = new BehaviourManager;
    g_FixedBehaviourManager = new FixedBehaviourManager;
    g_LateBehaviourManager = new LateBehaviourManager;
    g_UpdateManager = new UpdateManager;
}

void DestroyBehaviourManagers()
{
    delete g_BehaviourManager;
    g_BehaviourManager = nullptr;
    delete g_FixedBehaviourManager;
    g_FixedBehaviourManager = nullptr;
    delete g_LateBehaviourManager;
    g_LateBehaviourManager = nullptr;
    delete g_UpdateManager;
    g_UpdateManager = nullptr;
}

/*
 * Keeps the working state of a graph search: a fixed pool of nodes found by polygon reference, and
 * a binary heap that hands back the node with the lowest total. Nodes live in one array and are
 * chained per hash bucket through 16-bit indices, while the heap holds only pointers into such an
 * array. PushOrImprove joins the two, using the open and closed bits of a node to choose between
 * pushing, reordering and skipping it. Clearing the pool lets its nodes be reused, so a heap that
 * still points at them has to be emptied as well.
 */
#include "Runtime/navigation/core/SearchNodePool.h"

#include <cstring>

#include "Runtime/navigation/core/NavMemory.h"

namespace
{
// Ends a bucket chain. With at most 65535 nodes the highest index is 65534, so no real node has
// this value, and a memset with 0xFF bytes writes it.
constexpr uint16_t kNoNode = 0xFFFF;

uint32_t HashReference(uint32_t r)
{
    r += ~(r << 15);
    r ^= (r >> 10);
    r += (r << 3);
    r ^= (r >> 6);
    r += ~(r << 11);
    r ^= (r >> 16);
    return r;
}
} // namespace

SearchNodePool* SearchNodePool::Create(int capacity, int bucketCount)
{
    // The bucket count must be a power of two because the hash is masked with count - 1: 64
    // buckets give mask 63, while 48 would give 47 and leave some buckets unreachable.
    if (capacity < 1 || capacity > 65535 || bucketCount < 1 || (bucketCount & (bucketCount - 1)) != 0)
        return nullptr;
    auto* pool = static_cast<SearchNodePool*>(NavAlloc(sizeof(SearchNodePool)));
    if (pool == nullptr)
        return nullptr;
    pool->m_Nodes = static_cast<SearchNode*>(NavAlloc(sizeof(SearchNode) * size_t(capacity)));
    pool->m_Buckets = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * size_t(bucketCount)));
    pool->m_Next = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * size_t(capacity)));
    pool->m_Capacity = capacity;
    pool->m_BucketCount = bucketCount;
    pool->m_Count = 0;
    // Tested only after every field is set, so that Destroy reads no uninitialized pointer of a
    // half-built pool.
    if (pool->m_Nodes == nullptr || pool->m_Buckets == nullptr || pool->m_Next == nullptr)
    {
        Destroy(pool);
        return nullptr;
    }
    std::memset(pool->m_Nodes, 0, sizeof(SearchNode) * size_t(capacity));
    std::memset(pool->m_Next, 0xFF, sizeof(uint16_t) * size_t(capacity));
    pool->Clear();
    return pool;
}

void SearchNodePool::Destroy(SearchNodePool* pool)
{
    if (pool == nullptr)
        return;
    NavFree(pool->m_Nodes);
    NavFree(pool->m_Buckets);
    NavFree(pool->m_Next);
    NavFree(pool);
}

void SearchNodePool::Clear()
{
    // Resetting the bucket heads is enough: Get rewrites a node's m_Next entry when it takes the
    // node. Pointers handed out earlier will then refer to reused nodes.
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_Count = 0;
}

SearchNode* SearchNodePool::FindInBucket(uint32_t bucket, NavPolyRef reference) const
{
    for (uint16_t i = m_Buckets[bucket]; i != kNoNode; i = m_Next[i])
        if (m_Nodes[i].reference == reference)
            return &m_Nodes[i];
    return nullptr;
}

SearchNode* SearchNodePool::Find(NavPolyRef reference) const
{
    return FindInBucket(HashReference(reference) & uint32_t(m_BucketCount - 1), reference);
}

SearchNode* SearchNodePool::Get(NavPolyRef reference)
{
    const uint32_t bucket = HashReference(reference) & uint32_t(m_BucketCount - 1);
    if (SearchNode* found = FindInBucket(bucket, reference))
        return found;
    if (m_Count >= m_Capacity)
        return nullptr;
    const uint16_t i = uint16_t(m_Count++);
    SearchNode& node = m_Nodes[i];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.heuristic = -1.0f;
    node.parentAndState = 0;
    node.reference = reference;
    m_Next[i] = m_Buckets[bucket];
    m_Buckets[bucket] = i;
    return &node;
}

SearchOpenList* SearchOpenList::Create(int capacity)
{
    if (capacity < 1)
        return nullptr;
    auto* list = static_cast<SearchOpenList*>(NavAlloc(sizeof(SearchOpenList)));
    if (list == nullptr)
        return nullptr;
    list->m_Heap = static_cast<SearchNode**>(NavAlloc(sizeof(SearchNode*) * size_t(capacity + 1)));
    list->m_Capacity = capacity;
    list->m_Size = 0;
    if (list->m_Heap == nullptr)
    {
        Destroy(list);
        return nullptr;
    }
    return list;
}

void SearchOpenList::Destroy(SearchOpenList* list)
{
    if (list == nullptr)
        return;
    NavFree(list->m_Heap);
    NavFree(list);
}

void SearchOpenList::Push(SearchNode* node)
{
    // The pool holds as many nodes as the heap: a node is in it at most once.
    if (m_Size > m_Capacity)
        return;
    ++m_Size;
    BubbleUp(m_Size - 1, node);
}

SearchNode* SearchOpenList::Pop()
{
    // Needs a non-empty heap. The last entry is re-seated from the root, unless the top was itself
    // the last.
    SearchNode* top = m_Heap[0];
    --m_Size;
    if (m_Size > 0)
        TrickleDown(0, m_Heap[m_Size]);
    return top;
}

void SearchOpenList::Modify(SearchNode* node)
{
    // A linear scan, since a node does not know its heap slot. The entry can only rise from here,
    // so its total may have been lowered but not raised.
    for (int i = 0; i < m_Size; ++i)
        if (m_Heap[i] == node)
        {
            BubbleUp(i, node);
            return;
        }
}

void SearchOpenList::BubbleUp(int i, SearchNode* node)
{
    while (i > 0)
    {
        const int parent = (i - 1) / 2;
        if (m_Heap[parent]->total > node->total)
        {
            m_Heap[i] = m_Heap[parent];
            i = parent;
        }
        else
            break;
    }
    m_Heap[i] = node;
}

void SearchOpenList::TrickleDown(int i, SearchNode* node)
{
    // The hole sinks to a leaf along the smaller children without looking at node; BubbleUp then
    // lifts node to its place. On equal children the left one moves up.
    int child = 2 * i + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child + 1]->total < m_Heap[child]->total)
            ++child;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = 2 * i + 1;
    }
    BubbleUp(i, node);
}

void SearchOpenList::PushOrImprove(SearchNodePool& pool, NavPolyRef reference, float total, uint32_t parent, int edge)
{
    SearchNode* node = pool.Find(reference);
    if (node != nullptr)
    {
        if ((node->parentAndState & SearchNode::kClosed) != 0)
            return;
        // Written as a negation so that an equal or not-a-number total also leaves an open node
        // alone.
        if ((node->parentAndState & SearchNode::kOpen) != 0 && !(total < node->total))
            return;
        const bool wasOpen = (node->parentAndState & SearchNode::kOpen) != 0;
        node->total = total;
        node->SetParent(parent);
        node->position[0] = float(edge);
        if (wasOpen)
            Modify(node);
        else
        {
            node->parentAndState |= SearchNode::kOpen;
            Push(node);
        }
        return;
    }
    node = pool.Get(reference);
    if (node == nullptr)
        return;
    node->total = total;
    node->SetParent(parent);
    node->position[0] = float(edge);
    node->parentAndState |= SearchNode::kOpen;
    Push(node);
}

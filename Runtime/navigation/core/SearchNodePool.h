#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavStatus.h"

/// One node of a search: where it enters its polygon, its costs, the
/// estimate to the goal once known (negative before), and its parent
/// (index + 1 in the same pool) with the open and closed bits.
struct SearchNode
{
    static constexpr uint32_t kParentMask = 0x3FFFFFFFu;
    static constexpr uint32_t kOpen = 1u << 30;
    static constexpr uint32_t kClosed = 1u << 31;

    float position[3];
    float cost;
    float total;
    float heuristic;
    uint32_t parentAndState;
    NavPolyRef reference;

    uint32_t Parent() const { return parentAndState & kParentMask; }
    void SetParent(uint32_t parent) { parentAndState = (parentAndState & ~kParentMask) | (parent & kParentMask); }
};

/// A fixed array of nodes with a hash from reference to node; sized once.
class SearchNodePool
{
public:
    static SearchNodePool* Create(int capacity, int bucketCount);
    static void Destroy(SearchNodePool* pool);

    void Clear();
    SearchNode* Find(NavPolyRef reference) const;
    /// The node of the reference, taken fresh when it has none; null when
    /// the pool is full.
    SearchNode* Get(NavPolyRef reference);
    uint32_t IndexOf(const SearchNode* node) const { return node != nullptr ? uint32_t(node - m_Nodes) + 1 : 0; }
    SearchNode* NodeAt(uint32_t index) const { return index != 0 ? &m_Nodes[index - 1] : nullptr; }
    int Count() const { return m_Count; }
    int Capacity() const { return m_Capacity; }

private:
    SearchNode* FindInBucket(uint32_t bucket, NavPolyRef reference) const;

    SearchNode* m_Nodes;
    uint16_t* m_Buckets;
    uint16_t* m_Next;
    int m_Capacity;
    int m_BucketCount;
    int m_Count;
};

/// A binary min-heap of nodes by total; equal totals never pass each other.
class SearchOpenList
{
public:
    static SearchOpenList* Create(int capacity);
    static void Destroy(SearchOpenList* list);

    void Clear() { m_Size = 0; }
    bool Empty() const { return m_Size == 0; }
    void Push(SearchNode* node);
    SearchNode* Pop();
    void Modify(SearchNode* node);
    /// Opens the reference's node with the given total, parent and entering
    /// edge (kept in the first position field), or lowers an open node's
    /// total; closed nodes and a full pool are left alone.
    void PushOrImprove(SearchNodePool& pool, NavPolyRef reference, float total, uint32_t parent, int edge);

private:
    void BubbleUp(int i, SearchNode* node);
    void TrickleDown(int i, SearchNode* node);

    SearchNode** m_Heap;
    int m_Capacity;
    int m_Size;
};

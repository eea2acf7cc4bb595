#pragma once
// A copy of a list for a walk whose steps may change the list (a source that
// removes itself, a view that takes out a sibling, a sound that stops). The copies live in storage
// kept for the thread, one per depth of walks inside walks, so a steady
// refresh walks its lists without a heap call once the storage has grown.

#include <deque>
#include <vector>

template <typename T>
class WalkSnapshot
{
public:
    explicit WalkSnapshot(const std::vector<T*>& items)
    {
        // A deque: growing it for a deeper walk leaves the outer walks' copies in place.
        std::deque<std::vector<T*>>& kept = Kept();
        if (Depth() == kept.size())
            kept.emplace_back();
        m_Items = &kept[Depth()++];
        m_Items->assign(items.begin(), items.end());
    }
    ~WalkSnapshot()
    {
        m_Items->clear();
        --Depth();
    }
    WalkSnapshot(const WalkSnapshot&) = delete;
    WalkSnapshot& operator=(const WalkSnapshot&) = delete;

    typename std::vector<T*>::const_iterator begin() const { return m_Items->begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_Items->end(); }
    bool empty() const { return m_Items->empty(); }

private:
    static std::deque<std::vector<T*>>& Kept()
    {
        thread_local std::deque<std::vector<T*>> kept;
        return kept;
    }
    static size_t& Depth()
    {
        thread_local size_t depth = 0;
        return depth;
    }

    std::vector<T*>* m_Items;
};

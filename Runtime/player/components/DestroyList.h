#pragma once
// The objects one hierarchy destruction or list deletion frees, in order.
// Sized from a counting pass; a later addition beyond the counted capacity
// grows the list, so it is never written past its end.

#include <cstddef>

class Object;

class DestroyList
{
public:
    explicit DestroyList(size_t capacity);
    ~DestroyList();
    DestroyList(const DestroyList&) = delete;
    DestroyList& operator=(const DestroyList&) = delete;

    /// Null entries are kept; deleting skips them.
    void Add(Object* object);
    size_t GetCount() const { return m_Count; }
    size_t GetCapacity() const { return m_Capacity; }

    /// Under the object-creation lock, in order: out of the instance-ID table
    /// (destroy event, destroyed hook), then destructor and free.
    void DeleteObjects();

private:
    size_t m_Capacity;
    size_t m_Count;
    Object** m_Items;
};

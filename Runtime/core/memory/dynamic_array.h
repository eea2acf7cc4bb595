#pragma once
// The engine's growable array. Its storage carries a memory label and may be
// borrowed from elsewhere instead of owned: borrowed storage is copied into owned
// storage on the first growth and is never freed or resized.
//
// Elements are moved bytewise when the storage grows, so T must be relocatable
// with memcpy (plain data, math types, pointers, handles).
//
// The capacity word keeps the capacity in its low 63 bits and the borrowed flag
// in the top bit.

#include "Runtime/core/memory/MemoryManager.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

template <typename T, size_t Alignment = alignof(T)>
class dynamic_array
{
public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;
    using reference = T&;
    using const_reference = const T&;

    static constexpr size_t kBorrowedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    explicit dynamic_array(MemoryLabel label = kMemDynamicArray) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0)
    {
    }
    /// size default-constructed elements.
    dynamic_array(size_t size, MemoryLabel label) : dynamic_array(label) { resize_initialized(size); }
    dynamic_array(size_t size, const T& value, MemoryLabel label) : dynamic_array(label)
    {
        resize_initialized(size, value);
    }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArray) : dynamic_array(label)
    {
        assign(values.begin(), values.end());
    }
    /// The copy owns its storage, under the source's label.
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array()
    {
        destroy_range(0, m_Size);
        // Most arrays of a short-lived object never held anything: no call for them.
        if (owns_data() && m_Data != nullptr)
            FreeLabelled(m_Data, m_Label);
    }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            dynamic_array moved(std::move(other));
            swap(moved);
        }
        return *this;
    }

    /// Uses [begin, end) as storage without owning it; the caller keeps it alive
    /// and frees it. The array holds end - begin elements.
    void assign_external(T* begin, T* end)
    {
        clear_dealloc();
        m_Data = begin;
        m_Size = static_cast<size_t>(end - begin);
        m_Capacity = m_Size | kBorrowedBit;
    }
    /// Borrowed storage of capacity elements of which size are in use.
    void assign_external(T* begin, size_t size, size_t capacity)
    {
        clear_dealloc();
        m_Data = begin;
        m_Size = size;
        m_Capacity = (capacity < size ? size : capacity) | kBorrowedBit;
    }

    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        clear();
        size_t count = static_cast<size_t>(last - first);
        reserve_or_throw(count);
        // Plain elements from a plain range are one copy, not one per element
        // (an instrumented build pays for every turn of a loop).
        if constexpr (std::is_trivially_copyable_v<T> && std::is_pointer_v<Iterator> &&
                      std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Iterator>>, T>)
        {
            if (count != 0)
                std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        }
        else
            for (size_t i = 0; i < count; ++i, ++first)
                new (m_Data + i) T(*first);
        m_Size = count;
    }

    MemoryLabel get_memory_label() const { return m_Label; }
    /// Only for an array without owned storage: owned storage stays under its label.
    void set_memory_label(MemoryLabel label)
    {
        if (!owns_data() || m_Data == nullptr)
            m_Label = label;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity & ~kBorrowedBit; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kBorrowedBit) == 0; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    /// Appends a default-constructed element and returns it.
    T& push_back()
    {
        grow_for_one();
        return *new (m_Data + m_Size++) T();
    }
    T& push_back(const T& value)
    {
        if (needs_growth() && &value >= begin() && &value < end())
        {
            T copy(value);
            grow_for_one();
            return *new (m_Data + m_Size++) T(std::move(copy));
        }
        grow_for_one();
        return *new (m_Data + m_Size++) T(value);
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        grow_for_one();
        return *new (m_Data + m_Size++) T(std::forward<Args>(args)...);
    }
    void pop_back()
    {
        if (m_Size == 0)
            return;
        --m_Size;
        destroy_range(m_Size, m_Size + 1);
    }

    /// Makes room for n elements. False (after the memory report) when there is no
    /// memory; the array is then unchanged.
    bool reserve(size_t n)
    {
        if (capacity() >= n)
            return true;
        if (n > kBorrowedBit / sizeof(T) - 1)
            return false;
        size_t bytes = n * sizeof(T);
        if (!owns_data())
        {
            T* owned = static_cast<T*>(AllocateLabelled(bytes, Alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (owned == nullptr)
                return false;
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(owned), m_Data, m_Size * sizeof(T));
            m_Data = owned;
            m_Capacity = n;
            return true;
        }
        T* resized = static_cast<T*>(
            ReallocateLabelled(m_Data, bytes, Alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (resized == nullptr)
            return false;
        m_Data = resized;
        m_Capacity = n;
        return true;
    }

    /// New elements are left uninitialised.
    void resize_uninitialized(size_t size)
    {
        if (size > m_Size)
            reserve_or_throw(size);
        else
            destroy_range(size, m_Size);
        m_Size = size;
    }
    void resize_initialized(size_t size, const T& value = T())
    {
        if (size > m_Size)
        {
            reserve_or_throw(size);
            for (size_t i = m_Size; i < size; ++i)
                new (m_Data + i) T(value);
        }
        else
            destroy_range(size, m_Size);
        m_Size = size;
    }

    iterator insert(iterator position, const T& value)
    {
        size_t index = static_cast<size_t>(position - begin());
        T copy(value);
        grow_for_one();
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, (m_Size - index) * sizeof(T));
        new (m_Data + index) T(std::move(copy));
        ++m_Size;
        return m_Data + index;
    }
    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator first, iterator last)
    {
        size_t from = static_cast<size_t>(first - begin());
        size_t to = static_cast<size_t>(last - begin());
        destroy_range(from, to);
        // An array without storage has a null m_Data, which memmove may not take even for no bytes.
        if (to != m_Size)
            std::memmove(static_cast<void*>(m_Data + from), m_Data + to, (m_Size - to) * sizeof(T));
        m_Size -= to - from;
        return m_Data + from;
    }

    /// Keeps the storage.
    void clear()
    {
        destroy_range(0, m_Size);
        m_Size = 0;
    }
    /// Frees owned storage; borrowed storage is only let go.
    void clear_dealloc()
    {
        destroy_range(0, m_Size);
        if (owns_data() && m_Data != nullptr)
            FreeLabelled(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    bool needs_growth() const { return m_Size + 1 > capacity(); }
    void grow_for_one()
    {
        if (!needs_growth())
            return;
        size_t grown = capacity() * 2;
        reserve_or_throw(grown == 0 ? 1 : grown);
    }
    // The element accessors cannot hand out storage that does not exist; growth that
    // fails after the memory report ends the operation like a failed new.
    void reserve_or_throw(size_t n)
    {
        if (!reserve(n))
            throw std::bad_alloc();
    }
    void destroy_range(size_t from, size_t to)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = from; i < to; ++i)
                m_Data[i].~T();
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    size_t m_Capacity;
};

#pragma once
// A pointer inside a blob, stored as a signed offset from the field's own
// address (0 is null), so a blob may be copied as bytes to any address.
//
// The slot is 8 bytes, 4-byte aligned. Its two 32-bit words hold one signed
// 64-bit offset: a 32-bit offset cannot reach between two heap blocks on a
// 64-bit host (large blocks are mapped far from the small-block heap), and
// runtime structures are separate blocks of one allocator.

#include <cstdint>
#include <cstring>

namespace sarvel
{
template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() { Store(0); }
    // Copying the field alone would keep the offset and point elsewhere.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        const int64_t offset = GetOffset();
        if (offset == 0)
            return nullptr;
        // In integers: an empty array's pointer is never followed but still
        // read, and a file may give it any offset.
        return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(this) + static_cast<uintptr_t>(offset));
    }
    void Set(const T* target)
    {
        Store(target == nullptr ? 0
                                : reinterpret_cast<const char*>(target) - reinterpret_cast<const char*>(this));
    }
    OffsetPtr& operator=(const T* target)
    {
        Set(target);
        return *this;
    }
    bool IsNull() const { return GetOffset() == 0; }
    int64_t GetOffset() const
    {
        int64_t offset;
        std::memcpy(&offset, m_Words, sizeof(offset));
        return offset;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t i) const { return Get()[i]; }

private:
    void Store(int64_t offset) { std::memcpy(m_Words, &offset, sizeof(offset)); }
    uint32_t m_Words[2];
};

static_assert(sizeof(OffsetPtr<int>) == 8 && alignof(OffsetPtr<int>) == 4, "the blob slot of a pointer");
} // namespace sarvel

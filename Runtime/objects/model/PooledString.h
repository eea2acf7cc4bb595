#pragma once
// The one-word name string of game objects and named assets. The word points
// either at one of the pool's common strings (shared, never counted or freed)
// or, with the low bit set, at the characters of a reference-counted copy
// whose header records the label it was allocated under. Copies share the
// block; counts change atomically, so names may be copied and released on
// several threads. A name of up to kInlineLength characters is held in the
// word itself (its low byte a tag, the characters and NUL after it), so the
// many short names of a scene make and free no block.

#include "Runtime/core/memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>

class PooledString
{
public:
    /// The longest name held in the word.
    static constexpr size_t kInlineLength = sizeof(std::uintptr_t) - 2;

    /// The pool's empty string.
    PooledString();
    ~PooledString() { Release(); }
    /// Shares the other's text.
    PooledString(const PooledString& other);
    PooledString& operator=(const PooledString& other);

    /// A common string is shared; any other text is copied under label. Null
    /// gives the empty string. The text may be this string's own.
    void Set(const char* text, MemoryLabel label);
    void SetEmpty();
    /// Drops this reference; the word becomes 0 (and reads as "").
    void Release();

    /// Never null. A name held in the word points into this string.
    const char* c_str() const;
    /// True for a counted copy, false for a common string, a name held in the word, or none.
    bool IsOwnedCopy() const { return (m_Word & 1u) != 0; }
    /// The copy's count, 0 for anything else.
    std::uint32_t GetReferenceCount() const;
    /// The label a copy was allocated under, -1 for anything else.
    MemoryLabel GetCopyLabel() const;
    std::uintptr_t GetWord() const { return m_Word; }

    /// The common string equal to text, or null.
    static const char* FindCommonString(const char* text);

private:
    void Share(std::uintptr_t word);

    std::uintptr_t m_Word;
};

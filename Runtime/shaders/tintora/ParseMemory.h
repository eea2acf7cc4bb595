#pragma once
// The working memory of one parse: the scanner's copy of the text and its
// buffers, and the parser's stack once it outgrows its first 200 entries.
// Blocks come from the Shader label within a byte budget, so that a hostile
// text cannot take the process's memory, and a request beyond the budget or
// the heap fails with null instead of ending the process. Whatever is still
// held when the parse ends is freed with it.

#include <cstddef>

namespace Tintora
{
class ParseMemory
{
public:
    explicit ParseMemory(size_t budgetBytes) : m_Budget(budgetBytes) {}
    ~ParseMemory();
    ParseMemory(const ParseMemory&) = delete;
    ParseMemory& operator=(const ParseMemory&) = delete;

    /// Null past the budget or when the heap has no memory.
    void* Allocate(size_t size);
    /// Null pointer: Allocate. On failure the old block stays as it was.
    void* Reallocate(void* ptr, size_t size);
    /// Null is allowed.
    void Free(void* ptr);

    size_t GetUsedBytes() const { return m_Used; }

private:
    struct Header;
    void Link(Header* header);
    void Unlink(Header* header);

    size_t m_Budget;
    size_t m_Used = 0;
    Header* m_Blocks = nullptr;
};
} // namespace Tintora

/*
 * Hands out blocks that each carry a hidden header, which links them in one list and records the
 * size counted against the budget. Allocating and freeing keep the list and the used total in
 * step. The destructor walks the list and frees whatever the parse still holds.
 */
#include "Runtime/shaders/tintora/ParseMemory.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <cstring>

namespace Tintora
{
// In front of every block: the list that frees them all at the end, and the
// size the budget counts. 32 bytes keep the block 16-aligned.
struct alignas(16) ParseMemory::Header
{
    Header* previous;
    Header* next;
    size_t size;
};


ParseMemory::~ParseMemory()
{
    while (m_Blocks != nullptr)
    {
        Header* header = m_Blocks;
        // The next pointer has to be read before the header that holds it is freed.
        m_Blocks = header->next;
        FreeLabelled(header, kMemShader);
    }
}

void ParseMemory::Link(Header* header)
{
    header->previous = nullptr;
    header->next = m_Blocks;
    if (m_Blocks != nullptr)
        m_Blocks->previous = header;
    m_Blocks = header;
}

void ParseMemory::Unlink(Header* header)
{
    if (header->previous != nullptr)
        header->previous->next = header->next;
    else
        m_Blocks = header->next;
    if (header->next != nullptr)
        header->next->previous = header->previous;
}

void* ParseMemory::Allocate(size_t size)
{
    // Subtracting avoids the overflow that m_Used + size could have. With a budget of 100 and 70
    // used, 30 bytes pass and 31 fail. Headers are not counted.
    if (size > m_Budget - m_Used)
        return nullptr;
    auto* header = static_cast<Header*>(AllocateLabelled(sizeof(Header) + size, alignof(Header), kMemShader,
                                                         kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (header == nullptr)
        return nullptr;
    header->size = size;
    m_Used += size;
    Link(header);
    return header + 1;
}

void* ParseMemory::Reallocate(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Allocate(size);
    Header* old = static_cast<Header*>(ptr) - 1;
    // Old and new block count together until the copy is done: growing 40 bytes to 80 needs 120
    // within the budget.
    void* fresh = Allocate(size);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, ptr, old->size < size ? old->size : size);
    Free(ptr);
    return fresh;
}

void ParseMemory::Free(void* ptr)
{
    if (ptr == nullptr)
        return;
    Header* header = static_cast<Header*>(ptr) - 1;
    m_Used -= header->size;
    Unlink(header);
    FreeLabelled(header, kMemShader);
}
} // namespace Tintora

#include "Runtime/textures/strips/GrowingBuffer.h"

#include <algorithm>

GrowingBuffer::GrowingBuffer(size_t firstBlockBytes)
{
    const size_t capacity = std::max<size_t>(1, firstBlockBytes / sizeof(uint32_t));
    m_Blocks.push_back({std::make_unique<uint32_t[]>(capacity), capacity, 0});
}

void GrowingBuffer::Store(uint32_t value)
{
    Block* block = &m_Blocks.back();
    if (block->used == block->capacity)
    {
        const size_t capacity = block->capacity * 2;
        m_Blocks.push_back({std::make_unique<uint32_t[]>(capacity), capacity, 0});
        block = &m_Blocks.back();
    }
    block->values[block->used++] = value;
    ++m_Count;
}

const uint32_t* GrowingBuffer::Collapse()
{
    m_Collapsed.clear();
    m_Collapsed.reserve(m_Count);
    for (const Block& block : m_Blocks)
        m_Collapsed.insert(m_Collapsed.end(), block.values.get(), block.values.get() + block.used);
    return m_Collapsed.empty() ? nullptr : m_Collapsed.data();
}

#pragma once
// 32-bit values collected in a chain of blocks, each twice the size of the
// one before, so nothing is copied until Collapse makes one contiguous copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GrowingBuffer
{
public:
    /// The first block's capacity in bytes.
    explicit GrowingBuffer(size_t firstBlockBytes = 4096);

    void Store(uint32_t value);
    /// A contiguous copy of everything stored, valid until the next Collapse;
    /// null when nothing was stored.
    const uint32_t* Collapse();
    /// Values stored.
    size_t Count() const { return m_Count; }

private:
    struct Block
    {
        std::unique_ptr<uint32_t[]> values;
        size_t capacity;
        size_t used;
    };
    std::vector<Block> m_Blocks;
    std::vector<uint32_t> m_Collapsed;
    size_t m_Count = 0;
};

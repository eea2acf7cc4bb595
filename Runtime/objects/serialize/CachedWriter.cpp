/*
 * Writes a byte stream into a sink's blocks, keeping one block locked at a time. InitWrite locks
 * block 0, WriteSlow carries data across a block boundary, and CompleteWriting unlocks and hands
 * the final size to the sink. A block that cannot be had sets m_Failed, which stops further
 * copying and makes CompleteWriting return false.
 */
#include "Runtime/objects/serialize/CachedWriter.h"

#include <algorithm>

CachedWriter::~CachedWriter()
{
    if (m_Sink != nullptr && m_Block != kNoBlock)
        m_Sink->UnlockBlock(m_Block);
}

void CachedWriter::InitWrite(CacheWriterBase& sink)
{
    // The lock belongs to the previous sink, so it is released before m_Sink changes.
    if (m_Sink != nullptr && m_Block != kNoBlock)
        m_Sink->UnlockBlock(m_Block);
    m_Sink = &sink;
    m_BlockSize = std::max<size_t>(sink.GetBlockSize(), 1);
    m_Failed = false;
    m_Block = 0;
    sink.LockBlock(0, m_BlockBegin, m_BlockEnd);
    if (m_BlockBegin == nullptr)
    {
        m_Failed = true;
        m_BlockEnd = nullptr;
    }
    m_Cache = m_BlockBegin;
}

void CachedWriter::SetPosition(size_t position)
{
    const size_t block = position / m_BlockSize;
    if (block != m_Block)
    {
        m_Sink->UnlockBlock(m_Block);
        m_Block = block;
        m_Sink->LockBlock(block, m_BlockBegin, m_BlockEnd);
    }
    if (m_BlockBegin == nullptr)
    {
        // No memory for the block: keep counting the position, write nothing more.
        m_Failed = true;
        m_BlockEnd = nullptr;
        m_Cache = nullptr;
        return;
    }
    m_Cache = m_BlockBegin + (position - block * m_BlockSize);
}

void CachedWriter::WriteSlow(const void* source, size_t count)
{
    if (m_Failed || m_Sink == nullptr)
        return;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    const size_t position = GetPosition();
    const size_t fits = std::min(count, static_cast<size_t>(m_BlockEnd - m_Cache));
    std::memcpy(m_Cache, in, fits);
    m_Cache += fits;
    // With 256-byte blocks, 10 bytes at 250 put 6 in block 0; this then locks block 1 with the
    // cursor at offset 4, and the other 4 bytes are copied to the block's start, behind the
    // cursor.
    SetPosition(position + count);
    if (m_Failed)
        return;
    const size_t rest = count - fits;
    std::memcpy(m_BlockBegin, in + fits, rest);
}

void CachedWriter::WriteLarge(const void* source, size_t count)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    while (count > 0 && !m_Failed)
    {
        // WriteSlow can cross only one boundary, so no piece may exceed a block.
        const size_t piece = std::min(count, m_BlockSize);
        WriteSlow(in, piece);
        in += piece;
        count -= piece;
    }
}

void CachedWriter::Align4()
{
    // Adds up to three zero bytes. The failure test is needed to end the loop, as WriteSlow no
    // longer advances after a failure.
    while ((GetPosition() & 3) != 0 && !m_Failed)
        Write1(0);
}

bool CachedWriter::CompleteWriting()
{
    if (m_Sink == nullptr)
        return false;
    const size_t position = GetPosition();
    // Unlocked before the sink completes, since completing may free blocks, as
    // BlockMemoryCacheWriter does.
    if (m_Block != kNoBlock)
        m_Sink->UnlockBlock(m_Block);
    m_Block = kNoBlock;
    const bool completed = m_Sink->CompleteWriting(position);
    m_Cache = m_BlockBegin = m_BlockEnd = nullptr;
    return completed && !m_Failed;
}

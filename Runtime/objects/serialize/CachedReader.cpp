/*
 * Moves a cursor through one object's bytes while holding at most one block lock on the source.
 * InitRead sets the limits and locks the first block; when a block runs out, ReadSlow and
 * ReadLarge go on through SetPosition, which swaps the lock. LockCurrentBlock trims each block to
 * the object's end, so the inline reads need a single comparison. The first bounds failure sets
 * m_OutOfBounds, and from then until the next InitRead the reads yield zeros and the cursor stands
 * still.
 */
#include "Runtime/objects/serialize/CachedReader.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>

CachedReader::~CachedReader()
{
    UnlockCurrentBlock();
}

void CachedReader::LockCurrentBlock()
{
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    m_Cacher->LockBlock(m_Block, begin, end);
    if (begin == nullptr || end < begin)
        end = begin;
    // The block ends where the object ends, so the fast path never reads past it.
    const size_t blockStart = m_Block * m_BlockSize;
    // With 256-byte blocks and an object ending at 300, block 1 is cut to 44 bytes. A block
    // starting at or after the end gets 0, which leaves it empty.
    const size_t allowed = m_EndLimit > blockStart ? m_EndLimit - blockStart : 0;
    if (static_cast<size_t>(end - begin) > allowed)
        end = begin + allowed;
    m_BlockBegin = begin;
    m_BlockEnd = end;
    m_Cache = begin;
}

void CachedReader::UnlockCurrentBlock()
{
    // kNoBlock marks that no lock is held, so calling this twice unlocks only once.
    if (m_Cacher != nullptr && m_Block != kNoBlock)
        m_Cacher->UnlockBlock(m_Block);
    m_Block = kNoBlock;
}

void CachedReader::InitRead(CacheReaderBase& source, size_t position, size_t count)
{
    // The old block must be released before m_Cacher is replaced, or the unlock would go to the
    // wrong source.
    UnlockCurrentBlock();
    m_Cacher = &source;
    m_BlockSize = std::max<size_t>(source.GetBlockSize(), 1);
    m_StartLimit = position;
    // A sum that would wrap is held at the largest size_t, so a huge count cannot produce an end
    // before the start.
    m_EndLimit = count <= ~size_t(0) - position ? position + count : ~size_t(0);
    m_ReadLimit = std::min(m_EndLimit, source.GetFileLength());
    m_OutOfBounds = false;
    m_Block = position / m_BlockSize;
    LockCurrentBlock();
    // SetPosition's work, with the position's block locked just now.
    if (CheckBounds(position, 0))
        return;
    // Position 300 with 256-byte blocks gives block 1 and offset 44.
    const size_t offset = position - m_Block * m_BlockSize;
    m_Cache = m_BlockBegin + std::min(offset, static_cast<size_t>(m_BlockEnd - m_BlockBegin));
}

size_t CachedReader::End()
{
    // Taken before unlocking, since GetPosition is computed from m_Block and the block pointers
    // that are reset below.
    const size_t position = GetPosition();
    CheckBounds(position, 0);
    UnlockCurrentBlock();
    m_Cache = m_BlockBegin = m_BlockEnd = nullptr;
    return position;
}

bool CachedReader::ReportOutOfBounds(size_t position, size_t count)
{
    // One report per InitRead; later calls just confirm the state.
    if (m_OutOfBounds)
        return true;
    const size_t length = m_Cacher != nullptr ? m_Cacher->GetFileLength() : 0;
    const size_t end = count <= ~size_t(0) - position ? position + count : ~size_t(0);
    const char* relation = nullptr;
    size_t bound = 0;
    // The source's length is tested before the object's end, so a truncated file is reported as
    // such. For an object ending at 200 in a longer file, 8 bytes at 196 give "204 > 200".
    if (end > length)
    {
        relation = ">";
        bound = length;
    }
    else if (end > m_EndLimit)
    {
        relation = ">";
        bound = m_EndLimit;
    }
    else if (position < m_StartLimit)
    {
        relation = "<";
        bound = m_StartLimit;
    }
    if (relation == nullptr)
        return false;

    const std::string path = m_Cacher != nullptr ? m_Cacher->GetPathName() : std::string();
    VELTO_REPORT(FormatString("The file '%s' is corrupted! Remove it and launch velto again!\n"
                              "[Position out of bounds! %zu %s %zu]",
                              path.c_str(), end, relation, bound)
                     .c_str(),
                 kLogModeErrorFatal, 0);
    m_OutOfBounds = true;
    // Close the fast path: every later read takes the slow one and yields zeros.
    m_BlockEnd = m_Cache;
    return true;
}

void CachedReader::SetPosition(size_t position)
{
    // A count of 0 lets the cursor stand exactly on the end. If that end is a block boundary, the
    // following block is locked but trimmed to nothing.
    if (CheckBounds(position, 0))
        return;
    const size_t block = position / m_BlockSize;
    if (block != m_Block)
    {
        UnlockCurrentBlock();
        m_Block = block;
        LockCurrentBlock();
    }
    const size_t offset = position - block * m_BlockSize;
    // A block the source lacks has no bytes: stay at its start.
    m_Cache = m_BlockBegin + std::min(offset, static_cast<size_t>(m_BlockEnd - m_BlockBegin));
}

void CachedReader::ReadSlow(void* destination, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t position = GetPosition();
    if (CheckBounds(position, count))
    {
        // The destination is filled even on failure, so callers never see uninitialised bytes; the
        // cursor does not move.
        std::memset(out, 0, count);
        return;
    }
    // A used-up block leaves the cursor at its end, which is also the first position of the next
    // block. This call locks that next block: after 256 bytes of block 0, it moves to block 1,
    // offset 0.
    SetPosition(position);
    while (count > 0)
    {
        const size_t piece = std::min(count, static_cast<size_t>(m_BlockEnd - m_Cache));
        if (piece == 0)
        {
            // The source claims bytes it cannot hand out.
            std::memset(out, 0, count);
            return;
        }
        std::memcpy(out, m_Cache, piece);
        m_Cache += piece;
        out += piece;
        count -= piece;
        position += piece;
        // Moving on only while bytes remain avoids locking another block for a read that ends on a
        // boundary.
        if (count > 0)
            SetPosition(position);
    }
}

void CachedReader::ReadLarge(void* destination, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t position = GetPosition();
    if (CheckBounds(position, count))
    {
        std::memset(out, 0, count);
        return;
    }

    // The read is split into a head up to the next boundary, whole blocks and a tail. With
    // 256-byte blocks, 600 bytes at 250 become a head of 6, a direct read of 512 and a tail of 82.
    const size_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        const size_t head = std::min(m_BlockSize - intoBlock, count);
        ReadSlow(out, head);
        out += head;
        count -= head;
        position += head;
    }

    // Whole blocks bypass the cache.
    const size_t length = m_Cacher->GetFileLength();
    const size_t wholeBlocks = (std::min(length, position + count) - position) / m_BlockSize;
    if (wholeBlocks > 0)
    {
        const size_t bytes = wholeBlocks * m_BlockSize;
        m_Cacher->DirectRead(out, position, bytes);
        out += bytes;
        count -= bytes;
        position += bytes;
        // DirectRead leaves the cursor alone, so it is moved past the copied blocks here, which
        // also locks the block the tail is read from.
        SetPosition(position);
    }

    while (count > 0)
    {
        const size_t piece = std::min(count, m_BlockSize);
        ReadSlow(out, piece);
        out += piece;
        count -= piece;
    }
}

void CachedReader::Skip(size_t count)
{
    // Landing exactly on the block's end is allowed here; the next block is locked only when
    // something is read from it.
    if (count <= static_cast<size_t>(m_BlockEnd - m_Cache))
        m_Cache += count;
    else
    {
        const size_t position = GetPosition();
        SetPosition(count <= ~size_t(0) - position ? position + count : ~size_t(0));
    }
}

void CachedReader::SetResourceImages(ResourceImage* const images[kResourceImageGroupCount])
{
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        m_ResourceImages[i] = images != nullptr ? images[i] : nullptr;
    // The earlier choice may point to an image of the previous set, so a group has to be chosen
    // again.
    m_ActiveResourceImage = nullptr;
}

void CachedReader::SetActiveResourceImage(ResourceImageGroup group)
{
    m_ActiveResourceImage = group >= 0 && group < kResourceImageGroupCount ? m_ResourceImages[group] : nullptr;
}

const unsigned char* CachedReader::GetResourceImageData(size_t offset, size_t count)
{
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr)
    {
        const std::string path = m_Cacher != nullptr ? m_Cacher->GetPathName() : std::string();
        ErrorString("Resource image for '" + path + "' couldn't be loaded!");
        return nullptr;
    }
    const size_t size = m_ActiveResourceImage->GetSize();
    // Testing offset first keeps the subtraction from wrapping. For an image of 100 bytes, 20
    // bytes at 90 fail because only 10 remain.
    if (offset > size || count > size - offset)
    {
        ErrorString(FormatString("The resource image '%s' is corrupted! [%zu bytes at %zu, image size %zu]",
                                 m_ActiveResourceImage->GetPath().c_str(), count, offset, size));
        return nullptr;
    }
    // Points into the image itself: nothing is copied, and the cursor's position is unaffected.
    return m_ActiveResourceImage->GetData() + offset;
}

void CachedReader::GetStreamedResourceInfo(size_t offset, size_t count, StreamedResourceInfo& info) const
{
    // Only describes where the bytes lie, without touching the image's data. The path is empty
    // when no image is active.
    info.offset = offset;
    info.size = count;
    info.path = m_ActiveResourceImage != nullptr ? m_ActiveResourceImage->GetPath() : std::string();
}

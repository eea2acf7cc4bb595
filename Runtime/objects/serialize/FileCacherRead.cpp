/*
 * Serves a file's bytes to cursors as locked, cached blocks, and to DirectRead callers without the
 * cache. A lock that misses first evicts if the cache is full, then gets its buffer from the
 * read-ahead window, from a scattered read that fills a new window, or from a single read. Buffers
 * move between cache, window and spare list, and belong to one of them at a time. A successful
 * LockBlock needs a matching UnlockBlock, because eviction passes over locked blocks.
 */
#include "Runtime/objects/serialize/FileCacherRead.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstring>

// A block size of 0 becomes 1, which keeps the divisions by m_BlockSize defined. When opening
// fails m_FileSize stays 0, so BytesInBlock gives 0 for every block and LockBlock hands out an
// empty range.
FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks)
    : m_Path(MakeAbsolutePath(path)), m_BlockSize(blockSize > 0 ? blockSize : 1), m_MaxCachedBlocks(maxCachedBlocks)
{
    if (!m_File.Open(m_Path, kFileModeRead, kFileOpenSilent | kFileOpenUnbuffered))
    {
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()));
        return;
    }
    const int64_t size = FileSizeOf(m_Path);
    m_FileSize = size > 0 ? static_cast<size_t>(size) : 0;
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        VELTO_FREE(kMemFile, entry.second.data);
    // DropWindow goes through ReturnBuffer, which may move window buffers to the spare list, so
    // the spares are freed after it.
    DropWindow();
    for (size_t i = 0; i < m_SpareCount; ++i)
        VELTO_FREE(kMemFile, m_SpareBlocks[i]);
    if (m_File.IsOpen())
        m_File.Close();
}

// With 7168-byte blocks and a 20000-byte file, block 1 has 7168 bytes, block 2 has 20000 - 14336 =
// 5664 and block 3, past the end, has 0.
size_t FileCacherRead::BytesInBlock(size_t block) const
{
    const size_t start = block * m_BlockSize;
    if (start >= m_FileSize)
        return 0;
    return std::min(m_BlockSize, m_FileSize - start);
}

FileCacherRead::CacheBlock* FileCacherRead::FindBlock(size_t block)
{
    if (block == m_FoundBlock)
        return m_FoundEntry;
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return nullptr;
    m_FoundBlock = block;
    m_FoundEntry = &found->second;
    return m_FoundEntry;
}

void FileCacherRead::LockBlock(size_t block, unsigned char*& begin, unsigned char*& end)
{
    CacheBlock* cached = FindBlock(block);
    if (cached == nullptr)
    {
        // Evicting before the read lets the new block reuse the victim's buffer and map entry.
        if (m_Blocks.size() >= m_MaxCachedBlocks)
            EvictOne();
        CacheBlock fresh;
        size_t got = 0;
        fresh.data = ReadBlock(block, got);
        if (fresh.data == nullptr)
        {
            begin = end = nullptr;
            return;
        }
        // A failed or short read must not hand out stale heap bytes.
        std::memset(fresh.data + got, 0, m_BlockSize - got);
        cached = &InsertBlock(block, fresh);
        m_FoundBlock = block;
        m_FoundEntry = cached;
    }
    cached->lastUse = ++m_UseCounter;
    cached->lockCount++;
    begin = cached->data;
    // The end follows the file's bytes, not the buffer size, so the zero padding of a short last
    // block lies outside the range.
    end = cached->data + BytesInBlock(block);
}

unsigned char* FileCacherRead::TakeBuffer()
{
    if (m_SpareCount > 0)
        return m_SpareBlocks[--m_SpareCount];
    return static_cast<unsigned char*>(VELTO_MALLOC(kMemFile, m_BlockSize));
}

void FileCacherRead::ReturnBuffer(unsigned char* data)
{
    if (data == nullptr)
        return;
    if (m_SpareCount < m_SpareLimit)
        m_SpareBlocks[m_SpareCount++] = data;
    else
        VELTO_FREE(kMemFile, data);
}

void FileCacherRead::KeepSpares(size_t count)
{
    // Lowering the limit frees the surplus at once; raising it allocates nothing, and the list
    // fills as buffers come back.
    m_SpareLimit = count;
    while (m_SpareCount > count)
        VELTO_FREE(kMemFile, m_SpareBlocks[--m_SpareCount]);
}

unsigned char* FileCacherRead::ReadBlock(size_t block, size_t& got)
{
    got = 0;
    const size_t wanted = BytesInBlock(block);
    // There are no file bytes to read, yet a buffer is returned with got at 0: LockBlock
    // zero-fills it, and null stays reserved for lack of memory.
    if (wanted == 0 || !m_File.IsOpen())
        return TakeBuffer();
    // The first miss counts as one in file order when it is block 0: a file
    // is read from its header on.
    const bool inFileOrder = block == m_LastMissed + 1;
    m_LastMissed = block;
    const bool inWindow = block >= m_WindowFirst && block < m_WindowFirst + m_WindowBlocks;
    if (inWindow && m_Window[block - m_WindowFirst] != nullptr)
    {
        const size_t index = block - m_WindowFirst;
        unsigned char* data = m_Window[index];
        m_Window[index] = nullptr;
        // The window was filled in block order, so a short read cuts off its tail. With 7168-byte
        // blocks and m_WindowBytes at 10000, index 1 gets 10000 - 7168 = 2832 bytes and index 2
        // gets 0.
        const size_t offset = index * m_BlockSize;
        got = offset < m_WindowBytes ? std::min(wanted, m_WindowBytes - offset) : 0;
        // Each block is taken once: the window ends with its last one.
        if (index + 1 == m_WindowBlocks)
            DropWindow();
        return data;
    }
    // A block taken from the window before and evicted since is read alone;
    // the window keeps the blocks still ahead.
    if (!inWindow)
    {
        DropWindow();
        if (inFileOrder)
        {
            // A block right after the last one missed: the read goes on in
            // file order, so the next blocks come in the same call.
            const size_t left = (m_FileSize - block * m_BlockSize + m_BlockSize - 1) / m_BlockSize;
            // The count of blocks left is rounded up to include a short last one: 20000 bytes from
            // block 0 give (20000 + 7167) / 7168 = 3.
            const size_t blocks = std::min(kReadAheadBlocks, left);
            // The next window's buffers are kept for it only while one follows.
            KeepSpares(left > kReadAheadBlocks ? kReadAheadBlocks : kSpareBlocks);
            if (blocks > 1)
                return ReadAhead(block, blocks, got);
        }
        else
            KeepSpares(kSpareBlocks);
    }
    unsigned char* data = TakeBuffer();
    if (data != nullptr)
        got = m_File.ReadAt(static_cast<int64_t>(block * m_BlockSize), data, wanted);
    return data;
}

unsigned char* FileCacherRead::ReadAhead(size_t first, size_t count, size_t& got)
{
    FileReadPiece pieces[kReadAheadBlocks];
    size_t taken = 0;
    // Running out of memory here only shortens the window: the blocks that got a buffer are read,
    // the others are left to later misses.
    for (; taken < count; ++taken)
    {
        m_Window[taken] = TakeBuffer();
        if (m_Window[taken] == nullptr)
            break;
        pieces[taken] = {m_Window[taken], BytesInBlock(first + taken)};
    }
    m_WindowFirst = first;
    m_WindowBlocks = taken;
    m_WindowBytes = taken > 0 ? m_File.ReadScatteredAt(static_cast<int64_t>(first * m_BlockSize), pieces, taken) : 0;
    if (m_WindowBytes == 0)
    {
        // Nothing read (or no memory): the block alone, as without the window.
        DropWindow();
        unsigned char* data = TakeBuffer();
        if (data != nullptr)
            got = m_File.ReadAt(static_cast<int64_t>(first * m_BlockSize), data, BytesInBlock(first));
        return data;
    }
    // The slot is nulled as the buffer leaves for the cache; otherwise DropWindow would give away
    // a buffer that a cached block still uses.
    unsigned char* data = m_Window[0];
    m_Window[0] = nullptr;
    got = std::min(BytesInBlock(first), m_WindowBytes);
    if (m_WindowBlocks == 1)
        DropWindow();
    return data;
}

// Slots already taken are null, which ReturnBuffer ignores. With m_WindowBlocks at 0, no block
// tests as inside the window.
void FileCacherRead::DropWindow()
{
    for (size_t i = 0; i < m_WindowBlocks; ++i)
    {
        ReturnBuffer(m_Window[i]);
        m_Window[i] = nullptr;
    }
    m_WindowBlocks = 0;
    m_WindowBytes = 0;
}

void FileCacherRead::UnlockBlock(size_t block)
{
    CacheBlock* cached = FindBlock(block);
    if (cached == nullptr || cached->lockCount == 0)
        return;
    // Only a cache that grew past its maximum shrinks here. The block evicted is the least
    // recently used unlocked one, which need not be the one just unlocked.
    if (--cached->lockCount == 0 && m_Blocks.size() > m_MaxCachedBlocks)
        EvictOne();
}

void FileCacherRead::EvictOne()
{
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        if (it->second.lockCount != 0)
            continue;
        if (victim == m_Blocks.end() || it->second.lastUse < victim->second.lastUse)
            victim = it;
    }
    if (victim == m_Blocks.end())
        return;
    ReturnBuffer(victim->second.data);
    // The remembered pointer would dangle once the node is reused or erased.
    if (victim->first == m_FoundBlock)
    {
        m_FoundBlock = ~size_t(0);
        m_FoundEntry = nullptr;
    }
    if (m_SpareEntryCount < kSpareBlocks)
        m_SpareEntries[m_SpareEntryCount++] = m_Blocks.extract(victim);
    else
        m_Blocks.erase(victim);
}

FileCacherRead::CacheBlock& FileCacherRead::InsertBlock(size_t block, const CacheBlock& entry)
{
    if (m_SpareEntryCount == 0)
        return m_Blocks.emplace(block, entry).first->second;
    // A kept node gets its new key while outside the map, where changing it cannot upset the
    // order. The block must not be in the map yet, or insert would keep the old entry.
    BlockMap::node_type& spare = m_SpareEntries[--m_SpareEntryCount];
    spare.key() = block;
    spare.mapped() = entry;
    return m_Blocks.insert(std::move(spare)).position->second;
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t count)
{
    // The position is tested first because m_FileSize - position would wrap to a huge value past
    // the end.
    if (position > m_FileSize || m_FileSize - position < count)
        VELTO_REPORT("m_FileSize - position < size", kLogModeInternalError, 0);
    size_t got = 0;
    if (m_File.IsOpen() && count > 0)
        got = m_File.ReadAt(static_cast<int64_t>(position), destination, count);
    // Bytes the file did not give are zeroed, so the destination is filled whole even when the
    // file is not open.
    if (got < count)
        std::memset(static_cast<unsigned char*>(destination) + got, 0, count - got);
}

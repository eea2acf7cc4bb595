#include "Runtime/objects/serialize/FileCacherRead.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstring>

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
    VELTO_FREE(kMemFile, m_SpareBlock);
    DropWindow();
    if (m_File.IsOpen())
        m_File.Close();
}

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
        if (m_Blocks.size() >= m_MaxCachedBlocks)
            EvictOne();
        CacheBlock fresh;
        fresh.data = m_SpareBlock != nullptr ? m_SpareBlock
                                             : static_cast<unsigned char*>(VELTO_MALLOC(kMemFile, m_BlockSize));
        m_SpareBlock = nullptr;
        if (fresh.data == nullptr)
        {
            begin = end = nullptr;
            return;
        }
        const size_t got = ReadBlock(block, fresh.data);
        // A failed or short read must not hand out stale heap bytes.
        std::memset(fresh.data + got, 0, m_BlockSize - got);
        cached = &m_Blocks.emplace(block, fresh).first->second;
        m_FoundBlock = block;
        m_FoundEntry = cached;
    }
    cached->lastUse = ++m_UseCounter;
    cached->lockCount++;
    begin = cached->data;
    end = cached->data + BytesInBlock(block);
}

size_t FileCacherRead::ReadBlock(size_t block, unsigned char* data)
{
    const size_t wanted = BytesInBlock(block);
    if (wanted == 0 || !m_File.IsOpen())
        return 0;
    // The first miss counts as one in file order when it is block 0: a file
    // is read from its header on.
    const bool inFileOrder = block == m_LastMissed + 1;
    m_LastMissed = block;
    const bool inWindow = m_Window != nullptr && block >= m_WindowFirst && block < m_WindowFirst + m_WindowBlocks;
    if (!inWindow)
    {
        DropWindow();
        const size_t start = block * m_BlockSize;
        if (!inFileOrder)
            return m_File.ReadAt(static_cast<int64_t>(start), data, wanted);
        // A block right after the last one missed: the read goes on in file
        // order, so the next blocks come in the same call.
        const size_t span = std::min(kReadAheadBlocks * m_BlockSize, m_FileSize - start);
        m_Window = static_cast<unsigned char*>(VELTO_MALLOC(kMemFile, span));
        if (m_Window == nullptr)
            return m_File.ReadAt(static_cast<int64_t>(start), data, wanted);
        m_WindowFirst = block;
        m_WindowBlocks = (span + m_BlockSize - 1) / m_BlockSize;
        m_WindowBytes = m_File.ReadAt(static_cast<int64_t>(start), m_Window, span);
        if (m_WindowBytes == 0)
        {
            // A failed read is tried again block by block, as without the window.
            DropWindow();
            return 0;
        }
    }
    const size_t offset = (block - m_WindowFirst) * m_BlockSize;
    const size_t got = offset < m_WindowBytes ? std::min(wanted, m_WindowBytes - offset) : 0;
    std::memcpy(data, m_Window + offset, got);
    // Each block is taken once: the window goes with its last one.
    if (block + 1 == m_WindowFirst + m_WindowBlocks)
        DropWindow();
    return got;
}

void FileCacherRead::DropWindow()
{
    if (m_Window != nullptr)
        VELTO_FREE(kMemFile, m_Window);
    m_Window = nullptr;
    m_WindowBlocks = 0;
    m_WindowBytes = 0;
}

void FileCacherRead::UnlockBlock(size_t block)
{
    CacheBlock* cached = FindBlock(block);
    if (cached == nullptr || cached->lockCount == 0)
        return;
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
    if (m_SpareBlock == nullptr)
        m_SpareBlock = victim->second.data;
    else
        VELTO_FREE(kMemFile, victim->second.data);
    if (victim->first == m_FoundBlock)
    {
        m_FoundBlock = ~size_t(0);
        m_FoundEntry = nullptr;
    }
    m_Blocks.erase(victim);
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t count)
{
    if (position > m_FileSize || m_FileSize - position < count)
        VELTO_REPORT("m_FileSize - position < size", kLogModeInternalError, 0);
    size_t got = 0;
    if (m_File.IsOpen() && count > 0)
        got = m_File.ReadAt(static_cast<int64_t>(position), destination, count);
    if (got < count)
        std::memset(static_cast<unsigned char*>(destination) + got, 0, count - got);
}

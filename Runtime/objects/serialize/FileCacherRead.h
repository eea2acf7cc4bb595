#pragma once
// A file read in blocks through a small cache: a block stays while a cursor
// has it locked, and an unlocked one is evicted (least recently used first)
// once the cache holds its maximum. When every block is locked the cache grows
// past its maximum rather than fail, and shrinks back as blocks are unlocked.
// Blocks missed in file order are read ahead, several in one read call
// straight into block buffers; each such buffer joins the cache as it is
// asked for, without a copy.

#include "Runtime/core/utilities/File.h"
#include "Runtime/objects/serialize/CacheReaderBase.h"

#include <map>

class FileCacherRead : public CacheReaderBase
{
public:
    /// Opens path for reading; a file that cannot be opened is reported once and
    /// the cacher then serves no data. Serialized files use 7168-byte blocks.
    FileCacherRead(const std::string& path, size_t blockSize, size_t maxCachedBlocks);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t count) override;
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override;
    void UnlockBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }
    const std::string* GetFilePath() const override { return m_FileSize > 0 ? &m_Path : nullptr; }

    /// Blocks one read-ahead call reads.
    static constexpr size_t kReadAheadBlocks = 32;
    /// Buffers of evicted blocks kept for the next misses, but while a read
    /// in file order has more windows ahead: then a window's worth.
    static constexpr size_t kSpareBlocks = 8;

    /// Blocks held now (locked or not).
    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool HasCachedBlock(size_t block) const { return m_Blocks.count(block) != 0; }
    /// Buffers kept for the next misses.
    size_t GetSpareBufferCount() const { return m_SpareCount; }

private:
    struct CacheBlock
    {
        unsigned char* data = nullptr;
        size_t lockCount = 0;
        size_t lastUse = 0;
    };

    using BlockMap = std::map<size_t, CacheBlock>;

    size_t BytesInBlock(size_t block) const;
    /// The block's entry, null when it is not held.
    CacheBlock* FindBlock(size_t block);
    void EvictOne();
    /// The block's entry in the map, through an evicted block's kept entry when there is one.
    CacheBlock& InsertBlock(size_t block, const CacheBlock& entry);
    /// A block-sized buffer: a spare one, or a fresh one (null when memory ran out).
    unsigned char* TakeBuffer();
    /// Keeps a buffer for the next miss, or frees it when enough are kept.
    void ReturnBuffer(unsigned char* data);
    /// Sets how many spare buffers are kept, freeing those beyond.
    void KeepSpares(size_t count);
    /// The missed block's bytes in a buffer of its own, read or taken from the
    /// read-ahead; got tells how many the file gave. Null when memory ran out.
    unsigned char* ReadBlock(size_t block, size_t& got);
    /// Reads blocks [first, first + count) into fresh buffers in one call; the
    /// first block's buffer and bytes are handed back, the rest wait in the window.
    unsigned char* ReadAhead(size_t first, size_t count, size_t& got);
    void DropWindow();

    std::string m_Path;
    File m_File;
    size_t m_FileSize = 0;
    size_t m_BlockSize;
    size_t m_MaxCachedBlocks;
    size_t m_UseCounter = 0;
    BlockMap m_Blocks;
    // Map entries of evicted blocks, for the next misses: reading a file
    // through a full cache evicts one block for each it reads, and the map
    // takes no heap call for them.
    BlockMap::node_type m_SpareEntries[kSpareBlocks];
    size_t m_SpareEntryCount = 0;
    // The read-ahead window: blocks [m_WindowFirst, m_WindowFirst +
    // m_WindowBlocks), their buffers (null once taken) holding m_WindowBytes
    // bytes read from the file in all.
    unsigned char* m_Window[kReadAheadBlocks] = {};
    size_t m_WindowFirst = 0;
    size_t m_WindowBlocks = 0;
    size_t m_WindowBytes = 0;
    size_t m_LastMissed = ~size_t(0);
    // Buffers of evicted blocks, for the next misses: a file read front to
    // back evicts one block per block it reads.
    // Up to a window's worth while a read in file order goes on, so its
    // windows take no fresh buffers.
    unsigned char* m_SpareBlocks[kReadAheadBlocks] = {};
    size_t m_SpareCount = 0;
    size_t m_SpareLimit = kSpareBlocks;
    // The entry found last (map nodes stay put until erased): the cursors of
    // consecutive objects lock and unlock the same block over and over.
    size_t m_FoundBlock = ~size_t(0);
    CacheBlock* m_FoundEntry = nullptr;
};

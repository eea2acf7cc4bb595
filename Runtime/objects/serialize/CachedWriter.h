#pragma once
// A write cursor over a CacheWriterBase. A value goes straight into the locked
// block when it ends strictly before the block end; otherwise WriteSlow splits
// it and moves on to the next block, so a value that fills a block exactly
// leaves the cursor at the start of the next one.

#include "Runtime/objects/serialize/CacheWriterBase.h"

#include <cstring>

class CachedWriter
{
public:
    CachedWriter() = default;
    CachedWriter(const CachedWriter&) = delete;
    CachedWriter& operator=(const CachedWriter&) = delete;
    ~CachedWriter();

    /// Starts writing at the beginning of sink.
    void InitWrite(CacheWriterBase& sink);
    /// Unlocks the block and completes the sink with the bytes written; its result,
    /// false as well when a block could not be had while writing.
    bool CompleteWriting();

    size_t GetPosition() const { return m_Cache - m_BlockBegin + m_Block * m_BlockSize; }

    void Write(const void* source, size_t count)
    {
        if (count == 0)
            return;
        if (count < static_cast<size_t>(m_BlockEnd - m_Cache))
        {
            std::memcpy(m_Cache, source, count);
            m_Cache += count;
        }
        else
            WriteLarge(source, count);
    }
    template <class T>
    void Write(const T& value)
    {
        if (sizeof(T) < static_cast<size_t>(m_BlockEnd - m_Cache))
        {
            std::memcpy(m_Cache, &value, sizeof(T));
            m_Cache += sizeof(T);
        }
        else
            WriteSlow(&value, sizeof(T));
    }
    void Write1(unsigned char value) { Write(value); }
    /// Writes count bytes (at most one block) across the block end.
    void WriteSlow(const void* source, size_t count);
    /// Zero bytes up to the next multiple of 4 of the position.
    void Align4();

    CacheWriterBase* GetCacheWriter() const { return m_Sink; }

private:
    void WriteLarge(const void* source, size_t count);
    void SetPosition(size_t position);

    static constexpr size_t kNoBlock = ~size_t(0);

    unsigned char* m_Cache = nullptr;
    unsigned char* m_BlockBegin = nullptr;
    unsigned char* m_BlockEnd = nullptr;
    size_t m_Block = kNoBlock;
    size_t m_BlockSize = 0;
    CacheWriterBase* m_Sink = nullptr;
    // Set when the sink could not hand out a block; later bytes are dropped.
    bool m_Failed = false;
};

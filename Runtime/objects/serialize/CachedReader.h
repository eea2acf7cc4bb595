#pragma once
// A read cursor over a CacheReaderBase. Values that lie inside the locked block
// are copied without further checks; everything else goes through ReadSlow,
// which guards against the end of the source and the limits of the object
// being read. The first read out of bounds is reported once; from then on
// every read of this cursor yields zeros, so a corrupt object cannot walk off
// into its neighbours.

#include "Runtime/objects/serialize/CacheReaderBase.h"
#include "Runtime/objects/serialize/ResourceImage.h"

#include <cstring>

class CachedReader
{
public:
    CachedReader() = default;
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;
    /// Unlocks a block still locked (a read that was not ended).
    ~CachedReader();

    /// Reads [position, position + count) of source; reads outside it are out of bounds.
    void InitRead(CacheReaderBase& source, size_t position, size_t count);
    /// Checks the position, unlocks the block and returns the position reached.
    size_t End();

    void SetPosition(size_t position);
    size_t GetPosition() const { return m_Cache - m_BlockBegin + m_Block * m_BlockSize; }

    void Read(void* destination, size_t count)
    {
        if (count == 0)
            return;
        if (count <= static_cast<size_t>(m_BlockEnd - m_Cache))
        {
            std::memcpy(destination, m_Cache, count);
            m_Cache += count;
        }
        else
            ReadLarge(destination, count);
    }
    /// A value of fixed size: copied from the block when it lies inside it.
    template <class T>
    void Read(T& value)
    {
        if (sizeof(T) <= static_cast<size_t>(m_BlockEnd - m_Cache))
        {
            std::memcpy(&value, m_Cache, sizeof(T));
            m_Cache += sizeof(T);
        }
        else
            ReadSlow(&value, sizeof(T));
    }
    unsigned char Read1()
    {
        unsigned char value;
        Read(value);
        return value;
    }
    /// Bytes from the position to the end of the locked block (or of the
    /// object, when that comes first): those can be used where they lie.
    size_t GetBytesInBlock() const { return static_cast<size_t>(m_BlockEnd - m_Cache); }
    /// The next count bytes, where they lie in the locked block; count must not
    /// exceed GetBytesInBlock(). The cursor moves past them.
    const unsigned char* TakeInBlock(size_t count)
    {
        const unsigned char* bytes = m_Cache;
        m_Cache += count;
        return bytes;
    }
    size_t GetBlockSize() const { return m_BlockSize; }
    /// Copies count bytes (at most one block) that may cross a block boundary.
    void ReadSlow(void* destination, size_t count);
    void Skip(size_t count);
    /// Alignment counts from here: the start of the serialized file inside its
    /// source, which a bundle's container need not place at a multiple of 4.
    /// 0 (the source's start) until set; InitRead keeps it.
    void SetAlignmentBase(size_t base) { m_AlignmentBase = base; }
    size_t GetAlignmentBase() const { return m_AlignmentBase; }
    /// Moves to the next multiple of 4 of the position counted from the alignment base.
    void Align4()
    {
        const size_t padding = (4 - ((GetPosition() - m_AlignmentBase) & 3)) & 3;
        if (padding <= static_cast<size_t>(m_BlockEnd - m_Cache))
            m_Cache += padding;
        else
            SetPosition(GetPosition() + padding);
    }

    /// Reports an out-of-bounds access of count bytes at position unless one was
    /// reported before; the transfers use it for counts that cannot fit the data.
    /// True when the cursor is (now) out of bounds.
    bool CheckBounds(size_t position, size_t count)
    {
        // Inside the object (whose end InitRead clamped to the source): nothing to report.
        if (!m_OutOfBounds && position >= m_StartLimit && position <= m_ReadLimit && count <= m_ReadLimit - position)
            return false;
        return ReportOutOfBounds(position, count);
    }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    /// Bytes between the position and the end of what may be read.
    size_t GetBytesLeft() const
    {
        if (m_OutOfBounds || m_Block == kNoBlock)
            return 0;
        const size_t position = GetPosition();
        return m_ReadLimit > position ? m_ReadLimit - position : 0;
    }

    /// The file's three images, before each object is read. Not owned.
    void SetResourceImages(ResourceImage* const images[kResourceImageGroupCount]);
    /// Chooses the image the next array is served from (null group: none).
    void SetActiveResourceImage(ResourceImageGroup group);
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    /// count bytes at offset inside the active image, or null (reported) when no
    /// image is active or the bytes are not inside it.
    const unsigned char* GetResourceImageData(size_t offset, size_t count);
    void GetStreamedResourceInfo(size_t offset, size_t count, StreamedResourceInfo& info) const;

    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    void ReadLarge(void* destination, size_t count);
    bool ReportOutOfBounds(size_t position, size_t count);
    void LockCurrentBlock();
    void UnlockCurrentBlock();

    static constexpr size_t kNoBlock = ~size_t(0);

    unsigned char* m_Cache = nullptr;
    unsigned char* m_BlockBegin = nullptr;
    unsigned char* m_BlockEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    size_t m_Block = kNoBlock;
    size_t m_BlockSize = 0;
    size_t m_StartLimit = 0;
    size_t m_AlignmentBase = 0;
    size_t m_EndLimit = 0;
    // The end of the object or of the source, whichever comes first.
    size_t m_ReadLimit = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveResourceImage = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount] = {};
};

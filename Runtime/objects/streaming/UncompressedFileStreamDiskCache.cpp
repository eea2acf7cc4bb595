#include "Runtime/objects/streaming/UncompressedFileStreamDiskCache.h"

#include "Runtime/objects/streaming/WebStreamDirectory.h"

#include <algorithm>

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version,
                                                                 UInt32 expectedSize, UInt32 expectedCRC)
    : UncompressedFileStream(expectedSize, expectedCRC), m_Writer(url, version)
{
    if (!m_Writer.GetError().empty())
        SetError(m_Writer.GetError());
}

void UncompressedFileStreamDiskCache::StoreReceived(UInt32 position, const UInt8* bytes, size_t length)
{
    if (!m_Writer.IsPrepared())
    {
        if (!ReadDirectory(bytes, bytes + std::min(length, kWebStreamDirectoryLimit)))
        {
            SetError("Invalid Velto Web File (Can't read Directory).");
            return;
        }
        Mutex::AutoLock lock(GetEntryLock());
        if (!m_Writer.Prepare(m_Entries, GetTotalSize()))
        {
            SetError(m_Writer.GetError(), m_Writer.IsNameRefused());
            return;
        }
    }
    if (!m_Writer.Write(position, bytes, length))
        SetError(m_Writer.GetError(), m_Writer.IsNameRefused());
}

void UncompressedFileStreamDiskCache::Finish()
{
    if (HasError())
        return;
    if (!m_Writer.IsPrepared())
        SetError("Invalid Velto Web File (Can't read Directory).");
    else if (!m_Writer.Publish())
        SetError(m_Writer.GetError());
}

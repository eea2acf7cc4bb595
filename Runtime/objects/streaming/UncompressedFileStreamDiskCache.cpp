/*
 * Redirects the base class's storing step to a disk cache writer and publishes the result in
 * Finish.
 */
#include "Runtime/objects/streaming/UncompressedFileStreamDiskCache.h"

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version,
                                                                 UInt32 expectedSize, UInt32 expectedCRC)
    : UncompressedFileStream(expectedSize, expectedCRC), m_Writer(url, version)
{
    // Reporting the writer's failure at construction lets the owner switch to a memory reader
    // before any byte is written.
    if (!m_Writer.GetError().empty())
        SetError(m_Writer.GetError());
}

void UncompressedFileStreamDiskCache::StoreReceived(UInt32 position, const UInt8* bytes, size_t length)
{
    StoreInDiskCache(m_Writer, position, bytes, length);
}

void UncompressedFileStreamDiskCache::Finish()
{
    PublishDiskCache(m_Writer);
}

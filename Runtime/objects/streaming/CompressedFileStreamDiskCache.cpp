#include "Runtime/objects/streaming/CompressedFileStreamDiskCache.h"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version,
                                                             UInt32 expectedCRC)
    : CompressedFileStream(expectedCRC), m_Writer(url, version)
{
    if (!m_Writer.GetError().empty())
        SetError(m_Writer.GetError());
}

void CompressedFileStreamDiskCache::StoreDecoded(size_t length)
{
    StoreInDiskCache(m_Writer, GetProcessedSize(), GetOutput(), length);
}

void CompressedFileStreamDiskCache::Finish()
{
    PublishDiskCache(m_Writer);
    ReleaseDecoder();
}

void CompressedFileStreamDiskCache::Abandon()
{
    ReleaseDecoder();
    m_Writer.Discard();
}

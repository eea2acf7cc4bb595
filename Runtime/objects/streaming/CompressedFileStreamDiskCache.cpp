#include "Runtime/objects/streaming/CompressedFileStreamDiskCache.h"

#include "Runtime/objects/streaming/WebStreamDirectory.h"

#include <algorithm>

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version,
                                                             UInt32 expectedCRC)
    : CompressedFileStream(expectedCRC), m_Writer(url, version)
{
    if (!m_Writer.GetError().empty())
        SetError(m_Writer.GetError());
}

void CompressedFileStreamDiskCache::StoreDecoded(size_t length)
{
    if (!m_Writer.IsPrepared())
    {
        if (!ReadDirectory(GetOutput(), GetOutput() + std::min(length, kWebStreamDirectoryLimit)))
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
    if (!m_Writer.Write(GetProcessedSize(), GetOutput(), length))
        SetError(m_Writer.GetError(), m_Writer.IsNameRefused());
}

void CompressedFileStreamDiskCache::Finish()
{
    if (!HasError())
    {
        if (!m_Writer.IsPrepared())
            SetError("Invalid Velto Web File (Can't read Directory).");
        else if (!m_Writer.Publish())
            SetError(m_Writer.GetError());
    }
    ReleaseDecoder();
}

void CompressedFileStreamDiskCache::Abandon()
{
    ReleaseDecoder();
    m_Writer.Discard();
}

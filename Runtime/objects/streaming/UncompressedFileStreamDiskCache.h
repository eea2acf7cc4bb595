#pragma once
// Writes a stored data area straight into the files of a download cache
// folder: the directory is read from the first piece, the files are written
// as their bytes arrive, and Finish moves the folder into place. No CRC
// check runs here.

#include "Runtime/objects/streaming/DiskCacheFileWriter.h"
#include "Runtime/objects/streaming/UncompressedFileStream.h"

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version, UInt32 expectedSize, UInt32 expectedCRC);

    /// Every file is listed, without blocks.
    void AddEntry(const std::string& name, UInt32 start, UInt32 end) override
    {
        AddEntryWithoutBlocks(name, start, end);
    }
    void Finish() override;
    int GetKind() const override { return kFileStreamUncompressedDiskCache; }
    bool RefreshEntries() override { return false; }
    void Abandon() override { m_Writer.Discard(); }

    const std::string& GetTemporaryFolder() const { return m_Writer.GetTemporaryFolder(); }

protected:
    void StoreReceived(UInt32 position, const UInt8* bytes, size_t length) override;

private:
    DiskCacheFileWriter m_Writer;
};

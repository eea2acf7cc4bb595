#pragma once
// Decodes an LZMA-coded data area straight into the files of a download
// cache folder: the directory is read from the first decoded slice, the
// files are written as their bytes are decoded, and Finish moves the folder
// into place. No CRC check runs here.

#include "Runtime/objects/streaming/CompressedFileStream.h"
#include "Runtime/objects/streaming/DiskCacheFileWriter.h"

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version, UInt32 expectedCRC);

    /// Every file is listed, without blocks.
    void AddEntry(const std::string& name, UInt32 start, UInt32 end) override
    {
        AddEntryWithoutBlocks(name, start, end);
    }
    void Finish() override;
    int GetKind() const override { return kFileStreamCompressedDiskCache; }
    void Abandon() override;

    const std::string& GetTemporaryFolder() const { return m_Writer.GetTemporaryFolder(); }

protected:
    void StoreDecoded(size_t length) override;

private:
    DiskCacheFileWriter m_Writer;
};

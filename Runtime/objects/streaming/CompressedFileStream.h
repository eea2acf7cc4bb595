#pragma once
// Readers of an LZMA-coded data area ("VeltoWeb"): the 13-byte classic LZMA
// header (properties, then the decoded size as a little-endian 64-bit number
// of which the low 32 bits count), then the coded data, decoded in slices of
// 262144 bytes that the derived reader stores.

#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/FileStreamBlocks.h"
#include "Runtime/objects/streaming/LzmaDecoder.h"

class CompressedFileStream : public FileStream
{
public:
    explicit CompressedFileStream(UInt32 expectedCRC) : FileStream(expectedCRC) {}
    ~CompressedFileStream() override;

    void Process(const UInt8* bytes, size_t length) override;
    /// The size from the LZMA header; 0 until it was read.
    UInt32 GetTotalSize() const override { return m_TotalSize.load(std::memory_order_acquire); }
    UInt32 GetProcessedSize() const override { return m_Decoded.load(std::memory_order_acquire); }
    void Abandon() override { ReleaseDecoder(); }

protected:
    /// Keeps the length bytes just decoded into the output buffer; they belong
    /// at GetProcessedSize () onward. Sets the error text on failure.
    virtual void StoreDecoded(size_t length) = 0;

    const UInt8* GetOutput() const { return m_Output; }
    /// Frees the decoder and the output buffer.
    void ReleaseDecoder();

private:
    bool ReadLzmaHeader(const UInt8* bytes, size_t length);

    LzmaDecoder m_Decoder;
    UInt8* m_Output = nullptr;  // kFileStreamDecodeSliceSize bytes
    bool m_LzmaHeaderRead = false;
    bool m_DecoderEnded = false;
    std::atomic<UInt32> m_TotalSize{0};
    std::atomic<UInt32> m_Decoded{0};
};

/// Keeps the decoded data in memory blocks; lists a file once all of it is decoded.
class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    explicit CompressedFileStreamMemory(UInt32 expectedCRC) : CompressedFileStream(expectedCRC) {}

    void AddEntry(const std::string& name, UInt32 start, UInt32 end) override
    {
        AddEntryIfComplete(name, start, end, m_Blocks);
    }
    void Finish() override;
    int GetKind() const override { return kFileStreamCompressedMemory; }
    bool RefreshEntries() override { return RefreshEntriesFromBlocks(m_Blocks); }

protected:
    void StoreDecoded(size_t length) override;

private:
    FileStreamBlocks m_Blocks;
};

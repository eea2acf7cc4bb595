#pragma once
// The reader of a stored data area ("VeltoRaw"): the bytes as they arrive are
// the decoded data. Its size is known from the header (complete file size -
// header size); bytes beyond it are reported and dropped, which later fails
// the stream's length check.

#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/FileStreamBlocks.h"

class UncompressedFileStream : public FileStream
{
public:
    UncompressedFileStream(UInt32 expectedSize, UInt32 expectedCRC)
        : FileStream(expectedCRC), m_ExpectedSize(expectedSize)
    {
    }

    void AddEntry(const std::string& name, UInt32 start, UInt32 end) override
    {
        AddEntryIfComplete(name, start, end, m_Blocks);
    }
    void Finish() override { FinishFromBlocks(m_Blocks); }
    void Process(const UInt8* bytes, size_t length) override;
    int GetKind() const override { return kFileStreamUncompressedMemory; }
    UInt32 GetTotalSize() const override { return m_ExpectedSize; }
    /// Every byte received, the dropped excess too (saturated at 2^32 - 1).
    UInt32 GetProcessedSize() const override;
    /// The bytes kept, in place below this count.
    UInt32 GetAvailableSize() const override { return m_Stored.load(std::memory_order_acquire); }
    bool RefreshEntries() override { return RefreshEntriesFromBlocks(m_Blocks); }

protected:
    /// Keeps bytes that belong at position; the range lies inside the expected
    /// size. Sets the error text on failure.
    virtual void StoreReceived(UInt32 position, const UInt8* bytes, size_t length);

private:
    FileStreamBlocks m_Blocks;
    const UInt32 m_ExpectedSize;
    std::atomic<UInt64> m_Received{0};
    std::atomic<UInt32> m_Stored{0};
    bool m_ReportedExcess = false;
};

/*
 * Stores a data area whose bytes need no decoding, counting received and kept bytes separately.
 * Process checks each piece against the expected size and passes it to StoreReceived, which
 * subclasses can redirect.
 */
#include "Runtime/objects/streaming/UncompressedFileStream.h"

#include "Runtime/core/utilities/LogReport.h"

#include <limits>

UInt32 UncompressedFileStream::GetProcessedSize() const
{
    const UInt64 received = m_Received.load(std::memory_order_acquire);
    return received > std::numeric_limits<UInt32>::max() ? std::numeric_limits<UInt32>::max()
                                                         : static_cast<UInt32>(received);
}

void UncompressedFileStream::Process(const UInt8* bytes, size_t length)
{
    if (HasError())
        return;
    const UInt64 before = m_Received.load(std::memory_order_relaxed);
    const UInt64 received = before + length;
    // A piece that crosses the end is dropped whole: with 100 expected and 90 received, 20 more
    // bytes make 110 and none is kept. Later pieces land here too, but the message appears once.
    if (received > m_ExpectedSize)
    {
        if (!m_ReportedExcess)
            ErrorString(FormatString("Processing more than expected, %d < %d", static_cast<int>(received),
                                     static_cast<int>(m_ExpectedSize)));
        m_ReportedExcess = true;
        m_Received.store(received, std::memory_order_release);
        return;
    }
    StoreReceived(static_cast<UInt32>(before), bytes, length);
    if (HasError())
        return;
    // Raised only after the bytes are written, so GetAvailableSize never covers a gap.
    m_Stored.store(static_cast<UInt32>(received), std::memory_order_release);
    m_Received.store(received, std::memory_order_release);
}

void UncompressedFileStream::StoreReceived(UInt32 position, const UInt8* bytes, size_t length)
{
    std::string error;
    if (!m_Blocks.Allocate(m_ExpectedSize, error) || !m_Blocks.Write(position, bytes, length, error))
        SetError(error);
}

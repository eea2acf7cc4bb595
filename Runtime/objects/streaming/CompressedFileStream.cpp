#include "Runtime/objects/streaming/CompressedFileStream.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

void CompressedFileStream::ReleaseDecoder()
{
    m_Decoder.Stop();
    if (m_Output != nullptr)
        FreeLabelled(m_Output, kMemFile);
    m_Output = nullptr;
}

bool CompressedFileStream::ReadLzmaHeader(const UInt8* bytes, size_t length)
{
    if (length < LzmaDecoder::kHeaderSize)
    {
        SetError(FormatString("Invalid Velto Web File (LZMA header to short, got %d, needed %d).",
                              static_cast<int>(length), static_cast<int>(LzmaDecoder::kHeaderSize)));
        return false;
    }
    // Only the low 32 bits of the 64-bit little-endian size count.
    const UInt32 total = UInt32(bytes[5]) | (UInt32(bytes[6]) << 8) | (UInt32(bytes[7]) << 16) |
                         (UInt32(bytes[8]) << 24);
    const int error = m_Decoder.Start(bytes, total);
    if (error != 0)
    {
        SetError(FormatString(
            "Invalid Velto Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)", error,
            bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]));
        return false;
    }
    m_Output = static_cast<UInt8*>(AllocateLabelled(kFileStreamDecodeSliceSize, 16, kMemFile,
                                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Output == nullptr)
    {
        ReleaseDecoder();
        SetError(FormatString("Could not allocate decompress output buffer (size %d)",
                              static_cast<int>(kFileStreamDecodeSliceSize)));
        return false;
    }
    m_TotalSize.store(total, std::memory_order_release);
    m_LzmaHeaderRead = true;
    return true;
}

void CompressedFileStream::Process(const UInt8* bytes, size_t length)
{
    if (HasError())
        return;
    size_t consumed = 0;
    if (!m_LzmaHeaderRead)
    {
        if (!ReadLzmaHeader(bytes, length))
            return;
        consumed = LzmaDecoder::kHeaderSize;
    }
    // Output room never passes the declared size, so decoding stops there
    // whether or not an end marker follows.
    const UInt32 total = GetTotalSize();
    while (!m_DecoderEnded && m_Decoder.IsStarted())
    {
        const UInt32 decoded = m_Decoded.load(std::memory_order_relaxed);
        if (decoded >= total)
            break;
        const size_t room = std::min<size_t>(kFileStreamDecodeSliceSize, total - decoded);
        size_t used = 0;
        size_t produced = 0;
        const LzmaDecoder::Result result =
            m_Decoder.Decode(bytes + consumed, length - consumed, used, m_Output, room, produced);
        consumed += used;
        if (result == LzmaDecoder::kDecodeFailed)
        {
            const UInt32 cutFrom = m_Decoder.GetCutDictionarySize();
            SetError(cutFrom == 0 ? std::string("Invalid Velto Web File (Decompression Failure).")
                                  : FormatString("Invalid Velto Web File (Decompression Failure). Its LZMA dictionary "
                                                 "of %u bytes was cut to the decoder's limit of %u bytes.",
                                                 cutFrom, LzmaDecoder::kMaxDictionarySize));
            return;
        }
        if (result == LzmaDecoder::kDecodeEnded)
            m_DecoderEnded = true;
        if (produced == 0)
            break;
        StoreDecoded(produced);
        if (HasError())
            return;
        m_Decoded.store(decoded + static_cast<UInt32>(produced), std::memory_order_release);
    }
}

void CompressedFileStreamMemory::StoreDecoded(size_t length)
{
    std::string error;
    if (!m_Blocks.Allocate(GetTotalSize(), error) || !m_Blocks.Write(GetProcessedSize(), GetOutput(), length, error))
        SetError(error);
}

void CompressedFileStreamMemory::Finish()
{
    FinishFromBlocks(m_Blocks);
    ReleaseDecoder();
}

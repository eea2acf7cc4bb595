/*
 * Builds a memory image in a byte buffer, in which structures refer to each other by offsets
 * relative to the offset field itself. PushBlock opens zeroed room for a structure at the end of
 * the image, WriteField and BeginOffsetPtr fill the innermost open block from front to back, and
 * PopBlock returns to the enclosing one. BeginOffsetPtr fixes where the pointed-to data will
 * start, and the next PushBlock has to open there. Once that data is complete, ShareDuplicate may
 * drop it and point the field at an equal earlier copy.
 */
#include "Runtime/objects/serialize/BlobWriter.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
// Targets whose images hold 8-byte offsets. The player's own memory does:
// a 4-byte offset cannot reach between two heap blocks of a 64-bit process.
bool HasEightByteOffsets(int targetPlatform)
{
    return targetPlatform == BlobWriter::kPlayerMemoryTarget || targetPlatform == 19 || targetPlatform == 22 || targetPlatform == 24 || targetPlatform == 25;
}

size_t RoundUp(size_t value, size_t alignment)
{
    // The mask below works only for powers of two: 13 rounded up to 8 gives 20 & ~7 = 16.
    // Alignments 0 and 1 leave the value as it is.
    if (alignment <= 1)
        return value;
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace

BlobWriter::BlobWriter(dynamic_array<UInt8>& buffer, TransferInstructionFlags options, int targetPlatform)
    : TransferBase(options), m_Buffer(buffer), m_TargetPlatform(targetPlatform),
      m_EightByteOffsets(HasEightByteOffsets(targetPlatform)), m_Swap((options & kSwapEndianess) != 0),
      m_Blocks(kMemSerialization)
{
}

void BlobWriter::PushBlock(size_t size, const void* source, size_t alignment)
{
    size_t start = RoundUp(m_Buffer.size(), alignment);
    // The data of an offset pointer must open where the offset already points:
    // anywhere else the image would point at the wrong bytes.
    if (m_PushNextStruct && m_PendingTarget != kNoPendingTarget)
    {
        // A target at or past the end means nothing was appended since the pointer was written.
        // The target then wins over this block's own alignment, and a mismatch is only reported,
        // because the offset is already in the image.
        if (m_PendingTarget >= m_Buffer.size())
        {
            if (alignment > 1 && m_PendingTarget % alignment != 0)
                ErrorString(FormatString("BlobWriter: data aligned to %zu opens at offset target %zu", alignment,
                                         m_PendingTarget));
            start = m_PendingTarget;
        }
        else
            ErrorString("BlobWriter: data was appended between an offset pointer and its target");
    }
    m_PendingTarget = kNoPendingTarget;
    // The block keeps a position rather than an address, since growing the buffer may move its
    // bytes.
    m_Blocks.push_back(Block{start, 0, source, size});
    // Zero filling covers both the alignment gap before the block and any field that is never
    // written.
    m_Buffer.resize_initialized(start + size, 0);
    m_PushNextStruct = false;
}

void BlobWriter::PopBlock()
{
    if (m_Blocks.empty())
    {
        ErrorString("BlobWriter: PopBlock without an open block");
        return;
    }
    // Only the bookkeeping goes; the bytes stay, and the enclosing block carries on at its own
    // written position.
    m_Blocks.pop_back();
}

void BlobWriter::WriteWord(size_t position, UInt32 word)
{
    if (m_Swap)
        SwapEndianBytes(word);
    std::memcpy(m_Buffer.data() + position, &word, sizeof(word));
}

void BlobWriter::WriteOffset(size_t position, UInt32 low, UInt32 high)
{
    const size_t width = m_EightByteOffsets ? 8 : 4;
    // The first test keeps the subtraction from wrapping. An 8-byte offset at 12 in an image of 16
    // bytes has only 4 left and is refused.
    if (position > m_Buffer.size() || m_Buffer.size() - position < width)
    {
        ErrorString(FormatString("BlobWriter: an offset at %zu lies outside the image of %zu bytes", position,
                                 m_Buffer.size()));
        return;
    }
    if (!m_EightByteOffsets)
        WriteWord(position, low);
    else if (m_Swap)
    {
        // WriteWord swaps within each word only, so the words trade places too; together that
        // reverses all 8 bytes.
        WriteWord(position, high);
        WriteWord(position + 4, low);
    }
    else
    {
        WriteWord(position, low);
        WriteWord(position + 4, high);
    }
}

void BlobWriter::WriteField(const void* bytes, size_t size)
{
    if (m_Blocks.empty())
    {
        ErrorString("BlobWriter: a field was written outside of any structure");
        return;
    }
    Block& block = m_Blocks.back();
    // Filling the block exactly is allowed. A refused field does not advance the position, so
    // later fields are written from the same place.
    if (block.written + size > block.size)
    {
        ErrorString(FormatString("BlobWriter: fields of %zu bytes overrun their structure of %zu bytes",
                                 block.written + size, block.size));
        return;
    }
    std::memcpy(m_Buffer.data() + block.start + block.written, bytes, size);
    block.written += size;
}

void BlobWriter::BeginOffsetPtr(bool nonNull, OffsetPtrRecord* record, size_t alignment)
{
    m_PushNextStruct = nonNull;
    if (m_Blocks.empty())
    {
        ErrorString("BlobWriter: an offset pointer was written outside of any structure");
        // A record of null values makes a later ShareDuplicate return at once.
        if (record != nullptr)
            *record = OffsetPtrRecord{kNullRecordValue, kNullRecordValue, kNullRecordValue};
        return;
    }
    Block& block = m_Blocks.back();
    const size_t fieldSize = OffsetPtrSize();
    if (block.written + fieldSize > block.size)
    {
        ErrorString(FormatString("BlobWriter: an offset pointer at byte %zu overruns its structure of %zu bytes",
                                 block.written, block.size));
        m_PushNextStruct = false;
        if (record != nullptr)
            *record = OffsetPtrRecord{kNullRecordValue, kNullRecordValue, kNullRecordValue};
        return;
    }
    const size_t field = block.start + block.written;
    const size_t target = RoundUp(m_Buffer.size(), alignment);
    // A field at 8 in an image of 20 bytes, with alignment 16, gets target 32 and offset 24. The
    // target lies beyond the field, so a real forward offset is never 0, which is left to mean
    // null, and the high word is 0.
    WriteOffset(field, nonNull ? static_cast<UInt32>(target - field) : 0u, 0u);
    m_PendingTarget = nonNull ? target : kNoPendingTarget;
    if (record != nullptr)
    {
        *record = nonNull ? OffsetPtrRecord{field, target, m_Buffer.size()}
                          : OffsetPtrRecord{kNullRecordValue, kNullRecordValue, kNullRecordValue};
    }
    block.written += fieldSize;
}

void BlobWriter::ShareDuplicate(const OffsetPtrRecord& record, size_t elementSize)
{
    if (!m_ReduceDuplicates || record.target == kNullRecordValue)
        return;
    if (elementSize == 0)
    {
        ErrorString("BlobWriter: duplicates cannot be shared with an element size of 0");
        return;
    }
    if (record.target > m_Buffer.size() || record.sizeBeforeData > record.target)
        return;
    // Everything from the target to the end of the image counts as the data, nested data included,
    // so the call must come after the data is complete and before anything else is appended.
    const size_t length = m_Buffer.size() - record.target;
    if (length == 0)
        return;
    // Only a copy that lies wholly in the part of the image that stays may be
    // shared: one reaching into the appended data would be cut off with it.
    for (size_t candidate = 0; candidate < record.target && candidate + length <= record.sizeBeforeData;
         candidate += elementSize)
    {
        // With 16 bytes of data, an element size of 8 and 40 bytes before the data, positions 0,
        // 8, 16 and 24 are tried, and the lowest match is taken.
        if (std::memcmp(m_Buffer.data() + candidate, m_Buffer.data() + record.target, length) != 0)
            continue;
        // Backwards: negative, and sign-extended into the high word of 8-byte offsets.
        const long long offset = static_cast<long long>(candidate) - static_cast<long long>(record.fieldPosition);
        const unsigned long long bits = static_cast<unsigned long long>(offset);
        // A copy at 16 for a field at 40 gives -24: low word 0xFFFFFFE8, high word 0xFFFFFFFF.
        WriteOffset(record.fieldPosition, static_cast<UInt32>(bits), static_cast<UInt32>(bits >> 32));
        // Cutting back to the size before the data, not to the target, removes the alignment
        // padding as well.
        m_Buffer.resize_uninitialized(record.sizeBeforeData);
        return;
    }
}

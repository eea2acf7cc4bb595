/*
 * Checks the exact bytes that BlobWriter appends to a dynamic_array. A test opens a structure with
 * PushBlock, fills it in order through TransferBasicData or BeginOffsetPtr, closes it with
 * PopBlock, and then reads the raw image through Word and Offset. Pointers are stored as offsets
 * relative to the field that holds them, so the expected values are the target position minus the
 * field position. The last argument of the writer selects the target, which decides how wide those
 * offsets are.
 */
#include "Runtime/objects/serialize/BlobWriter.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Copies the bytes out because a position in the image need not be aligned for a UInt32. The
// result is in host byte order, and at + 4 must not exceed the buffer's size.
UInt32 Word(const dynamic_array<UInt8>& buffer, size_t at)
{
    UInt32 value;
    std::memcpy(&value, buffer.data() + at, 4);
    return value;
}

// Gives the signed low word of an offset field. The data it refers to lies at at + Offset(buffer,
// at).
SInt32 Offset(const dynamic_array<UInt8>& buffer, size_t at)
{
    return static_cast<SInt32>(Word(buffer, at));
}

struct Pair
{
    UInt32 a;
    UInt32 b;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(a);
        TRANSFER(b);
    }
};
} // namespace

TEST(BlobWriter, BlocksStartAtTheirAlignmentWithZeroGaps)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, 0, BlobWriter::kPlayerMemoryTarget);
    writer.PushBlock(6, nullptr, 4);
    UInt8 bytes[6] = {1, 2, 3, 4, 5, 6};
    for (UInt8& b : bytes)
        writer.TransferBasicData(b);
    writer.PopBlock();
    writer.PushBlock(4, nullptr, 4);
    // A block popped without any write still takes its full size: this one occupies bytes 8 to 11
    // as zeros.
    writer.PopBlock();
    // The image ends at 12 here, so an alignment of 16 moves the start to 16 and leaves bytes 12
    // to 15 as a gap.
    writer.PushBlock(8, nullptr, 16);
    UInt32 value = 0xA1B2C3D4u;
    writer.TransferBasicData(value);
    writer.PopBlock();
    ASSERT_EQ(buffer.size(), 16u + 8u);
    EXPECT_EQ(buffer[5], 6);
    EXPECT_EQ(buffer[6], 0); // gap up to 8, where the second block starts
    EXPECT_EQ(buffer[7], 0);
    for (size_t i = 12; i < 16; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(Word(buffer, 16), 0xA1B2C3D4u);
    // Only 4 of the block's 8 bytes were written; the rest must read as zero.
    EXPECT_EQ(Word(buffer, 20), 0u);
}

TEST(BlobWriter, OffsetPointerWidthsByTarget)
{
    struct Case
    {
        int target;
        size_t width;
        const char* what;
    };
    const Case cases[] = {
        {BlobWriter::kPlayerMemoryTarget, 8, "runtime image: one 8-byte offset"},
        {13, 4, "4-byte offsets"},
        {19, 8, "8-byte offsets"},
        {25, 8, "8-byte offsets"},
    };
    for (const Case& c : cases)
    {
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        BlobWriter writer(buffer, 0, c.target);
        EXPECT_EQ(writer.OffsetPtrSize(), c.width) << c.what;
        EXPECT_EQ(writer.IsRuntimeTarget(), c.target == BlobWriter::kPlayerMemoryTarget);
        // A structure of a null pointer and a word: no block follows.
        writer.PushBlock(c.width + 4, nullptr, 4);
        BlobWriter::OffsetPtrRecord record;
        // A null pointer still advances the cursor by the full offset width, so the next word
        // lands at c.width and not at 0.
        writer.BeginOffsetPtr(false, &record, 4);
        UInt32 after = 0x11223344u;
        writer.TransferBasicData(after);
        writer.PopBlock();
        EXPECT_EQ(record.target, BlobWriter::kNullRecordValue);
        ASSERT_EQ(buffer.size(), c.width + 4) << c.what;
        for (size_t i = 0; i < c.width; ++i)
            EXPECT_EQ(buffer[i], 0) << c.what;
        EXPECT_EQ(Word(buffer, c.width), 0x11223344u) << c.what;
    }
}

TEST(BlobWriter, OffsetPointsFromTheFieldToItsData)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, 0, BlobWriter::kPlayerMemoryTarget);
    // The count takes bytes 0 to 3 and the offset field bytes 4 to 11; the 8-byte field gets no
    // padding in front of it.
    writer.PushBlock(12, nullptr, 4);
    UInt32 count = 2;
    writer.TransferBasicData(count);
    BlobWriter::OffsetPtrRecord record;
    writer.BeginOffsetPtr(true, &record, 8);
    Pair data{7, 9};
    writer.Transfer(data); // opens its own block at the target
    writer.PopBlock();
    EXPECT_EQ(record.fieldPosition, 4u);
    EXPECT_EQ(record.target, 16u);
    // The size is recorded before the padding from 12 to 16 that the alignment of 8 asks for.
    EXPECT_EQ(record.sizeBeforeData, 12u);
    ASSERT_EQ(buffer.size(), 24u);
    // Target 16 minus field position 4.
    EXPECT_EQ(Offset(buffer, 4), 12);
    EXPECT_EQ(Word(buffer, 8), 0u); // the offset's high word
    EXPECT_EQ(Word(buffer, 16), 7u);
    EXPECT_EQ(Word(buffer, 20), 9u);
    EXPECT_EQ(writer.GetBlockDepth(), 0u);
}

TEST(BlobWriter, SwappedOrderForTheOtherByteOrder)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, kSwapEndianess, 19);
    writer.PushBlock(12, nullptr, 4);
    UInt32 value = 0x01020304u;
    writer.TransferBasicData(value);
    // The record is optional. With no data following, the target is simply the end of the image,
    // 12.
    writer.BeginOffsetPtr(true, nullptr, 4);
    writer.PopBlock();
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[3], 0x04);
    // 8-byte offset 12 - 4 = 8, high word first, each word swapped.
    EXPECT_EQ(Word(buffer, 4), 0u);
    EXPECT_EQ(Word(buffer, 8), __builtin_bswap32(8u));

    // The second argument is the low word and the third the high word; in swapped order the high
    // word is stored first.
    writer.WriteOffset(0, 0x11223344u, 0x55667788u);
    EXPECT_EQ(Word(buffer, 0), __builtin_bswap32(0x55667788u));
    EXPECT_EQ(Word(buffer, 4), __builtin_bswap32(0x11223344u));
}

TEST(BlobWriter, DuplicateDataIsSharedWhenReductionIsOn)
{
    for (bool reduce : {false, true})
    {
        SCOPED_TRACE(reduce);
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        BlobWriter writer(buffer, 0, 13);
        writer.SetReduceDuplicates(reduce);
        writer.PushBlock(8, nullptr, 4);
        const UInt32 values[3] = {5, 6, 7};
        BlobWriter::OffsetPtrRecord records[2];
        for (BlobWriter::OffsetPtrRecord& record : records)
        {
            writer.BeginOffsetPtr(true, &record, 4);
            writer.PushBlock(sizeof(values), values, 4);
            for (UInt32 v : values)
                writer.TransferBasicData(v);
            writer.PopBlock();
            // Runs after the data's block is closed, when its bytes are complete. With reduction
            // off it leaves the image as it is, so both settings can take the same path.
            writer.ShareDuplicate(record, 4);
        }
        writer.PopBlock();
        // The root takes 8 bytes and each copy 12. Without sharing that is 8 + 24 = 32, with the
        // second copy at 20 and its offset 20 - 4 = 16. With sharing the second copy is cut off,
        // leaving 20, and its offset becomes 8 - 4 = 4.
        ASSERT_EQ(buffer.size(), reduce ? 20u : 32u);
        EXPECT_EQ(Offset(buffer, 0), 8);
        EXPECT_EQ(Offset(buffer, 4), reduce ? 4 : 16);
        EXPECT_EQ(Word(buffer, 4 + Offset(buffer, 4)), 5u);
        EXPECT_EQ(Word(buffer, 4 + Offset(buffer, 4) + 8), 7u);
    }
}

TEST(BlobWriter, SharingNeverPointsIntoTheDroppedCopy)
{
    // Image: 4, the offset 4, then the new data 4 4 4. The bytes from 0 match
    // the data only by reaching into it; that copy is cut off with the data,
    // so nothing may be shared.
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, 0, 13);
    writer.SetReduceDuplicates(true);
    writer.PushBlock(8, nullptr, 4);
    UInt32 four = 4;
    writer.TransferBasicData(four);
    BlobWriter::OffsetPtrRecord record;
    writer.BeginOffsetPtr(true, &record, 4);
    writer.PushBlock(12, nullptr, 4);
    for (int i = 0; i < 3; ++i)
        writer.TransferBasicData(four);
    writer.PopBlock();
    writer.ShareDuplicate(record, 4);
    writer.PopBlock();
    // Both blocks are kept, 8 + 12 bytes, and the offset still leads from 4 to the data at 8.
    ASSERT_EQ(buffer.size(), 20u);
    EXPECT_EQ(Offset(buffer, 4), 4);
}

TEST(BlobWriter, BackwardOffsetsAreSignExtendedOnEightByteTargets)
{
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, 0, 24);
    writer.SetReduceDuplicates(true);
    writer.PushBlock(4, nullptr, 4);
    UInt32 seven = 7;
    writer.TransferBasicData(seven);
    writer.PopBlock();
    // The field sits at 8 and its data at 16. That data equals the word at 0, so the copy is
    // dropped and the offset becomes 0 - 8 = -8.
    writer.PushBlock(8, nullptr, 8);
    BlobWriter::OffsetPtrRecord record;
    writer.BeginOffsetPtr(true, &record, 4);
    writer.PushBlock(4, nullptr, 4);
    writer.TransferBasicData(seven);
    writer.PopBlock();
    writer.ShareDuplicate(record, 4);
    writer.PopBlock();
    ASSERT_EQ(buffer.size(), 16u);
    SInt64 offset;
    // All eight bytes are read, since the low word alone would look right even with a zero high
    // word.
    std::memcpy(&offset, buffer.data() + 8, 8);
    EXPECT_EQ(offset, -8);
}

TEST(BlobWriter, WritesOutsideTheirStructureAreRefused)
{
    testsupport::LogCapture log;
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    BlobWriter writer(buffer, 0, BlobWriter::kPlayerMemoryTarget);
    UInt32 value = 1;
    writer.TransferBasicData(value);
    EXPECT_TRUE(log.Contains("outside of any structure"));
    writer.BeginOffsetPtr(true, nullptr, 4);
    EXPECT_EQ(log.Count(), 2u);

    writer.PushBlock(4, nullptr, 4);
    writer.TransferBasicData(value);
    // The first word filled the 4-byte block, so this one has no room and must be dropped.
    writer.TransferBasicData(value);
    EXPECT_TRUE(log.Contains("overrun their structure"));
    writer.BeginOffsetPtr(true, nullptr, 4);
    EXPECT_TRUE(log.Contains("overruns its structure"));
    writer.PopBlock();
    writer.PopBlock();
    EXPECT_TRUE(log.Contains("PopBlock without an open block"));
    // None of the refused writes left a byte behind: only the one word that fitted is in the
    // image.
    ASSERT_EQ(buffer.size(), 4u);
    EXPECT_EQ(Word(buffer, 0), 1u);
}

/*
 * Drives the block sink through a cursor write and a cursor read, and checks that the bytes come
 * back unchanged from separate 256-byte blocks. WriteAll fills a sink through CachedWriter, and
 * ReadAll reads it back through CachedReader over the sink's own block pointers, so the sink has
 * to outlive the read. The tests compare block count, file length and lock count after completion,
 * reuse one sink for a shorter write, and lock a block directly without a cursor.
 */
#include "Runtime/objects/serialize/BlockMemoryCacheWriter.h"
#include "Runtime/objects/serialize/CachedReader.h"
#include "Runtime/objects/serialize/CachedWriter.h"
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<unsigned char> Pattern(size_t count, unsigned char seed)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return bytes;
}

// Writes bytes through a cursor and completes; true when completing succeeded.
bool WriteAll(BlockMemoryCacheWriter& sink, const std::vector<unsigned char>& bytes)
{
    CachedWriter writer;
    writer.InitWrite(sink);
    writer.Write(bytes.data(), bytes.size());
    return writer.CompleteWriting();
}

std::vector<unsigned char> ReadAll(BlockMemoryCacheWriter& sink)
{
    MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetFileLength(), sink.GetBlockSize());
    CachedReader reader;
    reader.InitRead(source, 0, sink.GetFileLength());
    std::vector<unsigned char> bytes(sink.GetFileLength());
    reader.Read(bytes.data(), bytes.size());
    EXPECT_FALSE(reader.IsOutOfBounds());
    // End gives the position reached, so equality with the file length shows that the cursor went
    // through the whole range.
    EXPECT_EQ(reader.End(), bytes.size());
    return bytes;
}
} // namespace

TEST(BlockMemoryCacheWriterTest, KeepsCountOver256PlusOneBlocksAndReadsBackInPlace)
{
    struct Case
    {
        size_t count;
        size_t blocks;
    };
    // The expected number is count / 256 + 1: 255 bytes stay in one block, 700 give 2 + 1 = 3, and
    // an exact multiple such as 2048 gives 8 + 1 = 9.
    const Case cases[] = {{0, 1}, {1, 1}, {255, 1}, {256, 2}, {257, 2}, {700, 3}, {2048, 9}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.count);
        BlockMemoryCacheWriter sink(kMemTempAlloc, 4);
        const std::vector<unsigned char> bytes = Pattern(test.count, 3);
        ASSERT_TRUE(WriteAll(sink, bytes));
        EXPECT_EQ(sink.GetFileLength(), test.count);
        EXPECT_EQ(sink.GetBlockCount(), test.blocks);
        EXPECT_EQ(sink.GetLockCount(), 0);
        EXPECT_EQ(ReadAll(sink), bytes);
    }
}

TEST(BlockMemoryCacheWriterTest, ReuseTrimsTheBlocksOfTheEarlierWrite)
{
    BlockMemoryCacheWriter sink(kMemDefault);
    // 1000 bytes take 1000 / 256 + 1 = 4 blocks and 300 take 2, so the second write has to drop
    // two blocks left from the first.
    ASSERT_TRUE(WriteAll(sink, Pattern(1000, 1)));
    EXPECT_EQ(sink.GetBlockCount(), 4u);
    const std::vector<unsigned char> second = Pattern(300, 9);
    ASSERT_TRUE(WriteAll(sink, second));
    EXPECT_EQ(sink.GetBlockCount(), 2u);
    EXPECT_EQ(sink.GetFileLength(), 300u);
    EXPECT_EQ(ReadAll(sink), second);
}

TEST(BlockMemoryCacheWriterTest, BlocksAreSeparateAlignedAndNotOnePieceOfMemory)
{
    BlockMemoryCacheWriter sink(kMemDefault);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    // Locking block 2 of an untouched sink brings blocks 0 and 1 into being as well, hence the
    // count of 3.
    sink.LockBlock(2, begin, end);
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(end - begin, 256);
    EXPECT_EQ(sink.GetBlockCount(), 3u);
    for (size_t i = 0; i < sink.GetBlockCount(); ++i)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sink.GetBlocks()[i]) % 16, 0u);
    EXPECT_EQ(sink.GetBlocks()[2], begin);
    sink.UnlockBlock(2);
    EXPECT_EQ(sink.GetBlockSize(), 256u);
    EXPECT_EQ(sink.GetPathName(), "MemoryStream");

    LogCapture log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "GetAddressOfMemory called on CacheWriterBase which does not support it");
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
}

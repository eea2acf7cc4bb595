/*
 * Drives the cursors CachedReader and CachedWriter over the block sources and sinks beneath them,
 * and checks bytes, positions, lock counts and log messages. A reader starts with InitRead and
 * finishes with End, which gives its block back; a writer starts with InitWrite and finishes with
 * CompleteWriting, which cuts the buffer to the bytes written. Sources and sinks are also driven
 * directly through LockBlock and UnlockBlock, to pin down short blocks, eviction and read-ahead.
 * Much of the test data holds the low eight bits of its own position, so a read from the wrong
 * place shows up.
 */
#include "Runtime/objects/serialize/CachedReader.h"
#include "Runtime/objects/serialize/CachedWriter.h"
#include "Runtime/objects/serialize/FileCacherRead.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"
#include "Runtime/objects/serialize/ResourceImage.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/FileUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

using serializetest::LogCapture;
using serializetest::ScratchFolder;

namespace
{
using serializetest::kCorrupted;

// Bytes 0, 1, 2, ... in small blocks, counting what the cursor asks of it.
class CountingSource : public CacheReaderBase
{
public:
    // Values wrap at 256, the same pattern that Expected computes without a source.
    CountingSource(size_t length, size_t blockSize) : m_Bytes(length), m_BlockSize(blockSize)
    {
        for (size_t i = 0; i < length; ++i)
            m_Bytes[i] = static_cast<unsigned char>(i);
    }
    // Nothing is clamped here: position + count must lie within the bytes, so the reader has to
    // refuse a bad range before it calls this.
    void DirectRead(void* destination, size_t position, size_t count) override
    {
        directReads++;
        std::memcpy(destination, m_Bytes.data() + position, count);
    }
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override
    {
        locks++;
        locked++;
        // Clamping both ends makes the last block short and gives a block past the data an empty
        // range, with begin equal to end.
        const size_t start = std::min(block * m_BlockSize, m_Bytes.size());
        begin = m_Bytes.data() + start;
        end = m_Bytes.data() + std::min(start + m_BlockSize, m_Bytes.size());
    }
    void UnlockBlock(size_t) override { locked--; }
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "counting"; }
    size_t GetFileLength() const override { return m_Bytes.size(); }

    // Counts every lock ever taken, while locked counts those still held and has to be back at 0
    // after End.
    int locks = 0;
    int locked = 0;
    int directReads = 0;

private:
    std::vector<unsigned char> m_Bytes;
    size_t m_BlockSize;
};

// Builds the bytes that a correct read of count bytes at position returns, for CountingSource and
// for files filled with the same pattern.
std::vector<unsigned char> Expected(size_t position, size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(position + i);
    return bytes;
}
} // namespace

TEST(CachedReader, ReadsValuesInsideAndAcrossBlocks)
{
    struct Case
    {
        size_t position;
        size_t count;
        int extraLocks; // beyond the lock of InitRead
    };
    // With blocks of 8, the read of 13 at 3 takes 5 bytes from block 0 and block 1 directly, then
    // stands at 16 and locks block 2. The read of 33 at 2 splits into 6 + 24 + 3.
    const Case cases[] = {
        {0, 4, 0},   // inside the first block
        {4, 4, 0},   // ends exactly at the block end: fast path
        {6, 4, 1},   // crosses into the second block
        {0, 8, 0},   // the whole first block
        {3, 13, 1},  // head of block 0, block 1 direct, then the lock at the new position
        {2, 33, 1},  // head, three whole blocks direct, tail in the newly locked block
        {8, 16, 1},  // two whole blocks direct, then one lock at the new position
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
        CountingSource source(64, 8);
        CachedReader reader;
        // The last argument is a length counted from the start, so each object here ends at the
        // end of the source, 64.
        reader.InitRead(source, c.position, 64 - c.position);
        std::vector<unsigned char> bytes(c.count);
        reader.Read(bytes.data(), c.count);
        EXPECT_EQ(bytes, Expected(c.position, c.count));
        EXPECT_EQ(reader.GetPosition(), c.position + c.count);
        // InitRead takes one lock itself, which is subtracted so that the table counts only what
        // Read adds.
        EXPECT_EQ(source.locks - 1, c.extraLocks);
        EXPECT_EQ(reader.End(), c.position + c.count);
        EXPECT_EQ(source.locked, 0);
    }
}

TEST(CachedReader, LargeReadsBypassTheBlocks)
{
    CountingSource source(1000, 16);
    CachedReader reader;
    reader.InitRead(source, 5, 995);
    std::vector<unsigned char> bytes(900);
    // The read splits into 11 bytes up to position 16, 55 whole blocks up to 896 and a tail of 9.
    // The whole blocks must arrive in one DirectRead and not one call each.
    reader.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, Expected(5, 900));
    EXPECT_EQ(source.directReads, 1);
    EXPECT_LE(source.locks, 4);
    int value = 0;
    // Shows that the cursor is usable after a direct read: it stands at 905, and the int ends at
    // 909.
    reader.Read(value);
    EXPECT_EQ(reader.End(), 909u);
}

TEST(CachedReader, FixedSizeReadsAndSkips)
{
    CountingSource source(40, 8);
    CachedReader reader;
    reader.InitRead(source, 1, 39);
    EXPECT_EQ(reader.Read1(), 1);
    // Position 2 moves up to 4. The second call finds a multiple of 4 and must not move.
    reader.Align4();
    EXPECT_EQ(reader.GetPosition(), 4u);
    reader.Align4();
    EXPECT_EQ(reader.GetPosition(), 4u);
    SInt16 half = 0;
    reader.Read(half);
    EXPECT_EQ(half, 0x0504);
    // Goes from 6 to 9, over the block boundary at 8, without reading.
    reader.Skip(3);
    EXPECT_EQ(reader.GetPosition(), 9u);
    reader.Skip(20);
    int word = 0;
    // The word covers positions 29 to 32 and so straddles the boundary at 32. Its lowest byte
    // comes first: 1D, 1E, 1F, 20.
    reader.Read(word);
    EXPECT_EQ(word, 0x201F1E1D);
    // Moving backwards is allowed within the object. The read at 7 crosses from block 0 into block
    // 1.
    reader.SetPosition(7);
    reader.Read(word);
    EXPECT_EQ(word, 0x0A090807);
    EXPECT_EQ(reader.End(), 11u);
}

TEST(CachedReader, OutOfBoundsReportsOnceAndYieldsZeros)
{
    struct Case
    {
        const char* name;
        // limit is a length, so the object covers start to start + limit. The bound that counts is
        // the nearer of the object's end and the file's end: an object of 32 bytes at 48 would end
        // at 80, but the report names 64.
        size_t start, limit; // the object being read
        size_t position;     // where the read starts
        size_t count;
        bool fails;
        const char* detail;
    };
    // The source is 64 bytes long.
    const Case cases[] = {
        {"exactly the bytes left in the file", 48, 16, 48, 16, false, ""},
        {"one byte past the file", 48, 32, 48, 17, true, "[Position out of bounds! 65 > 64]"},
        {"past the object's end", 0, 10, 8, 4, true, "[Position out of bounds! 12 > 10]"},
        {"before the object's start", 20, 10, 16, 4, true, "[Position out of bounds! 16 < 20]"},
        {"large read past the file", 0, 200, 1, 100, true, "[Position out of bounds! 101 > 64]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CountingSource source(64, 8);
        CachedReader reader;
        reader.InitRead(source, c.start, c.limit);
        reader.SetPosition(c.position);
        // The filler differs from zero, so the zeros expected after a failed read must have been
        // written by Read.
        std::vector<unsigned char> bytes(c.count, 0xCD);
        reader.Read(bytes.data(), c.count);
        if (!c.fails)
        {
            EXPECT_EQ(log.Count(), 0u);
            EXPECT_EQ(bytes, Expected(c.position, c.count));
            continue;
        }
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.All()[0].mode, kLogModeErrorFatal);
        EXPECT_NE(log.All()[0].message.find("The file 'counting' " + std::string(kCorrupted)), std::string::npos);
        EXPECT_NE(log.All()[0].message.find(c.detail), std::string::npos) << log.All()[0].message;
        EXPECT_EQ(bytes, std::vector<unsigned char>(c.count, 0));
        // The state sticks: going back to a valid position does not clear it.
        EXPECT_TRUE(reader.IsOutOfBounds());

        // From then on: zeros without further reports, even where data exists.
        reader.SetPosition(c.start);
        int value = -1;
        reader.Read(value);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(reader.Read1(), 0);
        reader.End();
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_EQ(source.locked, 0);
    }
}

TEST(CachedReader, FastPathStopsAtTheObjectEnd)
{
    // Object [0, 6) inside one 8-byte block: a 4-byte read at 4 must not slip through.
    LogCapture log;
    CountingSource source(64, 8);
    CachedReader reader;
    reader.InitRead(source, 0, 6);
    int value = -1;
    reader.Read(value);
    EXPECT_EQ(value, 0x03020100);
    // This read would end at 8, which the locked block could serve, so the cursor's fast path has
    // to be bounded by the object's end at 6 and not by the block alone.
    reader.Read(value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(log.Count(kCorrupted), 1);
}

TEST(CachedReader, ResourceImageData)
{
    ScratchFolder folder;
    const std::string path = folder.File("data.resS");
    const unsigned char bytes[] = {10, 11, 12, 13, 14, 15};
    ASSERT_TRUE(WriteBytesToFile(bytes, sizeof(bytes), path));
    ResourceImage image(path, true);
    // The array is indexed by resource image group; only the default group has an image.
    ResourceImage* images[kResourceImageGroupCount] = {nullptr, &image, nullptr};

    LogCapture log;
    CountingSource source(16, 8);
    CachedReader reader;
    reader.InitRead(source, 0, 16);
    reader.SetResourceImages(images);
    // No group has been made active yet, so there is no image to serve from, and the request is
    // reported and gives null.
    EXPECT_EQ(reader.GetResourceImageData(0, 1), nullptr);
    EXPECT_TRUE(log.Contains("Resource image for 'counting' couldn't be loaded!"));

    reader.SetActiveResourceImage(kResourceImageDefault);
    // Offset 2 and size 4 end exactly at the image's 6 bytes, which is still allowed.
    const unsigned char* data = reader.GetResourceImageData(2, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], 12);
    EXPECT_EQ(data[3], 15);
    log.Clear();
    // 3 + 4 = 7 runs one byte past the image, so the whole request is refused instead of being
    // shortened.
    EXPECT_EQ(reader.GetResourceImageData(3, 4), nullptr);
    EXPECT_EQ(log.Count(), 1u);

    StreamedResourceInfo info;
    // Hands back the offset, the size and the image's path, so that the bytes can be loaded later.
    reader.GetStreamedResourceInfo(4, 2, info);
    EXPECT_EQ(info.offset, 4u);
    EXPECT_EQ(info.size, 2u);
    EXPECT_EQ(info.path, path);
    reader.End();
}

TEST(CachedWriter, ValueFillingABlockEndsAtTheNextBlock)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.InitWrite(sink);
    std::vector<unsigned char> head(252, 7);
    writer.Write(head.data(), head.size());
    // The sink grows by whole blocks of 256, so the buffer's size runs ahead of the bytes written
    // until CompleteWriting.
    EXPECT_EQ(buffer.size(), 256u);
    writer.Write(0x11223344);
    // The int left no room to spare in block 0, so block 1 is already locked.
    EXPECT_EQ(writer.GetPosition(), 256u);
    EXPECT_EQ(buffer.size(), 512u);
    // Block 0 was given back when block 1 was taken; the writer holds one lock at a time here.
    EXPECT_EQ(sink.GetLockCount(), 1);
    writer.Write1(9);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetLockCount(), 0);
    // Block 1 held a single byte, so 512 is cut to 256 + 1.
    ASSERT_EQ(buffer.size(), 257u);
    EXPECT_EQ(buffer[251], 7);
    EXPECT_EQ(buffer[252], 0x44);
    EXPECT_EQ(buffer[255], 0x11);
    EXPECT_EQ(buffer[256], 9);
}

TEST(CachedWriter, RoundTripsRunsOfEverySize)
{
    // Runs that start mid-block, fill blocks exactly and span several.
    const size_t runs[] = {0, 1, 3, 255, 256, 257, 1, 1000, 512, 2, 768, 4};
    std::vector<unsigned char> written;
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.InitWrite(sink);
    for (size_t run : runs)
    {
        std::vector<unsigned char> bytes(run);
        for (size_t i = 0; i < run; ++i)
            bytes[i] = static_cast<unsigned char>(written.size() + i * 7);
        // The first run is empty and must leave the position at 0.
        writer.Write(bytes.data(), run);
        written.insert(written.end(), bytes.begin(), bytes.end());
        ASSERT_EQ(writer.GetPosition(), written.size());
    }
    ASSERT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(buffer.size(), written.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), buffer.begin()));

    // CompleteWriting has trimmed the buffer, so its size is now the true length and can serve as
    // the object's limit.
    MemoryCacheReader source(buffer);
    CachedReader reader;
    reader.InitRead(source, 0, buffer.size());
    size_t position = 0;
    // Reading back with the same run lengths takes the reader over the same block boundaries that
    // the writer met.
    for (size_t run : runs)
    {
        std::vector<unsigned char> bytes(run);
        reader.Read(bytes.data(), run);
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), written.begin() + position)) << "run " << run;
        position += run;
    }
    EXPECT_EQ(reader.End(), written.size());
    EXPECT_EQ(source.GetLockCount(), 0);
}

TEST(CachedWriter, Align4WritesZeros)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.InitWrite(sink);
    writer.Write1(0xFF);
    // Pads the single byte with three zeros. The second call finds position 4 already aligned and
    // adds nothing.
    writer.Align4();
    writer.Align4();
    writer.Write1(0xEE);
    ASSERT_TRUE(writer.CompleteWriting());
    const std::vector<UInt8> expected = {0xFF, 0, 0, 0, 0xEE};
    EXPECT_EQ(std::vector<UInt8>(buffer.begin(), buffer.end()), expected);
}

TEST(MemoryCacheWriter, CompleteTrimsToTheBytesWritten)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.InitWrite(sink);
    std::vector<unsigned char> bytes(300, 1);
    writer.Write(bytes.data(), bytes.size());
    EXPECT_EQ(buffer.size(), 512u);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(buffer.size(), 300u);
    // The spare capacity is given back too, not just the size reduced.
    EXPECT_EQ(buffer.capacity(), 300u);
    EXPECT_EQ(sink.GetFileLength(), 300u);
    EXPECT_EQ(sink.GetPathName(), "MemoryStream");
}

TEST(MemoryCacheWriter, GrowsCapacityByDoubling)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    // Block 2 needs 768 bytes and doubling from 512 gives 1024, which block 3 then fills exactly.
    // Block 4 needs 1280 and doubles to 2048.
    const size_t expectedCapacity[] = {256, 512, 1024, 1024, 2048};
    for (size_t block = 0; block < 5; ++block)
    {
        sink.LockBlock(block, begin, end);
        EXPECT_EQ(end - begin, 256);
        // Growth can move the array, so a pointer from an earlier lock must not be used after a
        // later one; begin is compared with the current data().
        EXPECT_EQ(begin, buffer.data() + block * 256);
        EXPECT_EQ(buffer.size(), (block + 1) * 256);
        EXPECT_EQ(buffer.capacity(), expectedCapacity[block]);
        sink.UnlockBlock(block);
    }
    // A far block is reached in one step, not by doubling.
    sink.LockBlock(20, begin, end);
    // Block 20 needs 21 * 256 = 5376 bytes, more than twice the present 2048, so the capacity
    // becomes exactly what is needed.
    EXPECT_EQ(buffer.capacity(), 21u * 256);
    sink.UnlockBlock(20);

    LogCapture log;
    EXPECT_EQ(sink.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}

TEST(MemoryCacheReader, BlocksOfTheArray)
{
    dynamic_array<UInt8> buffer;
    buffer.resize_initialized(300, 5);
    MemoryCacheReader source(buffer);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    source.LockBlock(1, begin, end);
    EXPECT_EQ(begin, buffer.data() + 256);
    // Block 1 covers 256 to 299, the last 44 of the 300 bytes.
    EXPECT_EQ(end - begin, 44);
    // Block 2 would start at 512, past the array, and gives null pointers. The lock still counts
    // and needs its UnlockBlock.
    source.LockBlock(2, begin, end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(source.GetLockCount(), 2);
    source.UnlockBlock(1);
    source.UnlockBlock(2);
    EXPECT_EQ(source.GetLockCount(), 0);
    EXPECT_EQ(source.GetAddressOfMemory(), buffer.data());
    EXPECT_EQ(source.GetPathName(), "MemoryStream");
}

TEST(MemoryCacherReadBlocks, ServesArchiveBlocksInPlace)
{
    std::vector<unsigned char> a(8), b(8), c(3);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 8);
    std::iota(c.begin(), c.end(), 16);
    unsigned char* blocks[] = {a.data(), b.data(), c.data()};
    // The three pieces are separate allocations, 8 + 8 + 3 = 19 bytes. They are served from where
    // they lie, so the vectors must outlive the source.
    MemoryCacherReadBlocks source(blocks, 19, 8);
    // This is the address of the first block only; the bytes beyond it are not contiguous with the
    // next.
    EXPECT_EQ(source.GetAddressOfMemory(), a.data());
    EXPECT_EQ(source.GetPathName(), "none");

    std::vector<unsigned char> bytes(15);
    // Gathers the range from all three pieces: 5 bytes of a, 8 of b and 2 of c.
    source.DirectRead(bytes.data(), 3, 15);
    EXPECT_EQ(bytes, Expected(3, 15));

    // Beyond the data: no block, and a range read fills zeros.
    unsigned char* begin = a.data();
    unsigned char* end = a.data();
    source.LockBlock(3, begin, end);
    EXPECT_EQ(begin, nullptr);
    std::vector<unsigned char> tail(6, 0xCD);
    // Positions 16 to 18 exist; the other three bytes are filled with zeros and not left at 0xCD.
    CacheReaderBase::ReadRange(source, tail.data(), 16, 6);
    EXPECT_EQ(tail, (std::vector<unsigned char>{16, 17, 18, 0, 0, 0}));

    CachedReader reader;
    reader.InitRead(source, 0, 19);
    std::vector<unsigned char> all(19);
    reader.Read(all.data(), all.size());
    EXPECT_EQ(all, Expected(0, 19));
    EXPECT_EQ(reader.End(), 19u);
}

// Gives each test its own scratch folder with a file of 100 bytes. In blocks of 16 that is six
// whole blocks, 0 to 5, and block 6 with 4 bytes.
class FileCacherReadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Folder.File("blocks.bin");
        std::vector<unsigned char> bytes = Expected(0, 100);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test works
        // on a file that was not written.
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), m_Path));
    }
    ScratchFolder m_Folder;
    std::string m_Path;
};

TEST_F(FileCacherReadTest, ReadsTheFileThroughItsBlocks)
{
    // Blocks of 16 bytes, with at most 2 kept once nothing holds them locked.
    FileCacherRead source(m_Path, 16, 2);
    EXPECT_EQ(source.GetFileLength(), 100u);
    EXPECT_EQ(source.GetPathName(), m_Path);
    CachedReader reader;
    reader.InitRead(source, 10, 90);
    std::vector<unsigned char> bytes(90);
    reader.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, Expected(10, 90));
    reader.End();
    EXPECT_LE(source.GetCachedBlockCount(), 2u);

    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    source.LockBlock(6, begin, end);
    EXPECT_EQ(end - begin, 4); // the short last block
    EXPECT_EQ(begin[3], 99);
    source.UnlockBlock(6);
    // Block 9 would start at 144. The range is empty, and the lock is paired with an unlock all
    // the same.
    source.LockBlock(9, begin, end);
    EXPECT_EQ(end, begin); // beyond the file
    source.UnlockBlock(9);
}

TEST_F(FileCacherReadTest, GrowsPastItsMaximumWhileEverythingIsLocked)
{
    FileCacherRead source(m_Path, 16, 2);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    for (size_t block = 0; block < 3; ++block)
        source.LockBlock(block, begin, end);
    // A locked block cannot be evicted, since its pointers are in use, so the cache goes over its
    // maximum of 2 instead of failing.
    EXPECT_EQ(source.GetCachedBlockCount(), 3u);
    EXPECT_EQ(begin[0], 32);
    // The cache is over its maximum, so block 1 goes as soon as it is released. The later unlocks
    // find the count at 2 and keep their blocks.
    source.UnlockBlock(1);
    EXPECT_EQ(source.GetCachedBlockCount(), 2u);
    source.UnlockBlock(0);
    source.UnlockBlock(2);
    EXPECT_EQ(source.GetCachedBlockCount(), 2u);

    // Least recently used first: block 2 was used after 0, so 0 goes.
    source.LockBlock(2, begin, end);
    source.UnlockBlock(2);
    // Block 4 needs a place. Locking block 2 again made it the more recently used, which leaves
    // block 0 as the one to evict.
    source.LockBlock(4, begin, end);
    EXPECT_EQ(begin[0], 64);
    source.UnlockBlock(4);
    EXPECT_EQ(source.GetCachedBlockCount(), 2u);
    EXPECT_TRUE(source.HasCachedBlock(2));
    EXPECT_FALSE(source.HasCachedBlock(0));
}

TEST_F(FileCacherReadTest, BlocksReadAheadInFileOrderMatchTheFileInAnyOrderOfAccess)
{
    // More than two read-ahead windows of whole blocks, and a short one.
    constexpr size_t kBlock = 16;
    constexpr size_t kWindow = FileCacherRead::kReadAheadBlocks;
    // Block kLast is the short one, with 5 bytes.
    constexpr size_t kLast = 2 * kWindow + 3;
    std::vector<unsigned char> content(kLast * kBlock + 5);
    // i * 131 alone repeats every 256 bytes, which would make blocks 16 apart identical. The term
    // i / 251 shifts each repeat by 1 or 2, so a block served in place of another is noticed.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<unsigned char>(i * 131 + i / 251);
    const std::string path = m_Folder.File("ahead.bin");
    ASSERT_TRUE(WriteBytesToFile(content.data(), content.size(), path));
    // Reads the file back with a plain stream, so the comparison below does not depend on the
    // class under test.
    std::ifstream stream(path, std::ios::binary);
    const std::vector<unsigned char> onDisk((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    ASSERT_EQ(onDisk, content);

    std::vector<size_t> everyBlock;
    for (size_t block = 0; block <= kLast; ++block)
        everyBlock.push_back(block);
    // Blocks taken from the read-ahead come back, then the reading goes on
    // into the next window.
    std::vector<size_t> takenAgain = {0, 1, 2, 3, 1, 4, 5, 2};
    for (size_t block = 6; block <= kWindow + 1; ++block)
        takenAgain.push_back(block);
    // The orders mix runs in file order, which can use the read-ahead, with jumps forwards, steps
    // backwards from the short block and returns to blocks already evicted.
    const std::vector<std::vector<size_t>> orders = {
        everyBlock,
        {0, 1, 2, 4, 5, 3, kWindow + 1, kWindow + 2, kWindow + 3, kLast, kLast - 1, kLast - 2},
        {5, 6, 0, 1, kWindow - 1, 2, kWindow, kLast, 3},
        {kLast, kLast - 1, 1, 2, 1, 3, 0},
        takenAgain,
    };
    for (const std::vector<size_t>& order : orders)
    {
        // Each order gets a fresh source, so no cached block or read-ahead carries over from the
        // order before.
        FileCacherRead source(path, kBlock, 2);
        for (size_t block : order)
        {
            unsigned char* begin = nullptr;
            unsigned char* end = nullptr;
            source.LockBlock(block, begin, end);
            const size_t start = block * kBlock;
            const size_t length = std::min(kBlock, onDisk.size() - start);
            ASSERT_EQ(static_cast<size_t>(end - begin), length) << "block " << block;
            EXPECT_TRUE(std::equal(begin, end, onDisk.begin() + static_cast<std::ptrdiff_t>(start)))
                << "block " << block;
            source.UnlockBlock(block);
        }
        EXPECT_LE(source.GetCachedBlockCount(), 2u);
    }
}

TEST_F(FileCacherReadTest, ASpareWindowIsKeptOnlyWhileTheReadInFileOrderGoesOn)
{
    constexpr size_t kBlock = 16;
    constexpr size_t kWindow = FileCacherRead::kReadAheadBlocks;
    // Three whole windows and one block more. The content does not matter, as only the buffer
    // counts are checked.
    const std::vector<unsigned char> content((3 * kWindow + 1) * kBlock, 7);
    const std::string path = m_Folder.File("spares.bin");
    ASSERT_TRUE(WriteBytesToFile(content.data(), content.size(), path));

    FileCacherRead source(path, kBlock, 2);
    unsigned char* begin = nullptr;
    unsigned char* end = nullptr;
    size_t most = 0;
    for (size_t block = 0; block < 3 * kWindow + 1; ++block)
    {
        source.LockBlock(block, begin, end);
        source.UnlockBlock(block);
        // The peak is recorded because the count falls again once the reading nears the end of the
        // file.
        most = std::max(most, source.GetSpareBufferCount());
    }
    // The windows before the last took the buffers the first one left.
    EXPECT_GT(most, FileCacherRead::kSpareBlocks);
    EXPECT_LE(source.GetSpareBufferCount(), FileCacherRead::kSpareBlocks);

    // A read out of file order keeps no more than the few either.
    FileCacherRead jumping(path, kBlock, 2);
    for (size_t block = 0; block < 2 * kWindow; ++block)
    {
        jumping.LockBlock(block, begin, end);
        jumping.UnlockBlock(block);
    }
    // Two windows were read in order before this; going back to block 1 breaks the order, and the
    // surplus buffers must be given up.
    jumping.LockBlock(1, begin, end);
    jumping.UnlockBlock(1);
    EXPECT_LE(jumping.GetSpareBufferCount(), FileCacherRead::kSpareBlocks);
}

// A full cache read on out of file order evicts a block for each it reads:
// the evicted block's buffer and its entry serve the next, so reading on
// takes nothing from the heap (a scene's objects read at a screen's tap).
TEST_F(FileCacherReadTest, AFullCacheReadingOnTakesNoMemory)
{
    // Sums the counts over every memory label, so an allocation shows up whichever label it is
    // made under.
    const auto made = [] {
        uint64_t total = 0;
        for (int label = 0; label < kMemLabelCount; ++label)
            total += ThreadAllocationCounts::Get(static_cast<MemoryLabel>(label));
        return total;
    };
    FileCacherRead source(m_Path, 16, 2);
    // No block is followed by its successor in the file, not even from the end of one round to the
    // start of the next. With seven blocks and room for two, each access is a miss.
    const size_t order[] = {0, 3, 6, 2, 5, 1, 4};
    uint64_t before = 0;
    for (int round = 0; round < 3; ++round)
    {
        // The first round may allocate while the cache fills. Counting starts after it, so the two
        // later rounds must run on the buffers and entries already there.
        if (round == 1)
            before = made();
        for (size_t block : order)
        {
            unsigned char* begin = nullptr;
            unsigned char* end = nullptr;
            source.LockBlock(block, begin, end);
            ASSERT_NE(begin, end);
            EXPECT_EQ(begin[0], block * 16) << "block " << block;
            source.UnlockBlock(block);
        }
    }
    EXPECT_EQ(made(), before) << "allocations in two rounds of 7 misses";
    EXPECT_LE(source.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, DirectReadPastTheEndIsReported)
{
    LogCapture log;
    FileCacherRead source(m_Path, 16, 2);
    std::vector<unsigned char> bytes(8, 0xCD);
    source.DirectRead(bytes.data(), 96, 8);
    // Only 4 bytes remain at 96, so 100 - 96 < 8 is reported. The bytes that exist are still
    // delivered and the rest become zeros.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{96, 97, 98, 99, 0, 0, 0, 0}));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.All()[0].message, "m_FileSize - position < size");
    EXPECT_EQ(log.All()[0].mode, kLogModeInternalError);
}

TEST_F(FileCacherReadTest, MissingFileReportsOnceAndHasNoData)
{
    LogCapture log;
    const std::string missing = m_Folder.File("missing.bin");
    // The constructor reports the failed open and leaves a source of length 0 that can still be
    // used.
    FileCacherRead source(missing, 16, 2);
    EXPECT_EQ(log.Count("Could not open file " + missing + " for read"), 1);
    EXPECT_EQ(source.GetFileLength(), 0u);
    CachedReader reader;
    reader.InitRead(source, 0, 8);
    int value = -1;
    // The object claims 8 bytes but the file has none, so the first read is out of bounds: it
    // yields zero and one report.
    reader.Read(value);
    EXPECT_EQ(value, 0);
    reader.End();
    EXPECT_EQ(log.Count(kCorrupted), 1);
}

TEST(ResourceImage, LoadsWholeFilesButOnlyNamesStreamedOnes)
{
    ScratchFolder folder;
    const std::string path = folder.File("level.resG");
    const unsigned char bytes[] = {1, 2, 3};
    ASSERT_TRUE(WriteBytesToFile(bytes, sizeof(bytes), path));

    ResourceImage loaded(path, true);
    ASSERT_EQ(loaded.GetSize(), 3u);
    EXPECT_EQ(loaded.GetData()[2], 3);

    // With false the image keeps the path and loads no data, so GetData is null without this being
    // an error.
    ResourceImage streamed(path, false);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetPath(), path);

    LogCapture log;
    // Here loading was asked for, so the missing file is logged as well as giving null data.
    ResourceImage missing(folder.File("none.res"), true);
    EXPECT_EQ(missing.GetData(), nullptr);
    EXPECT_TRUE(log.Contains("Resource image couldn't be loaded completely"));

    EXPECT_STREQ(ResourceImage::GetExtension(kResourceImageGPU), "resG");
    EXPECT_STREQ(ResourceImage::GetExtension(kResourceImageDefault), "res");
    EXPECT_STREQ(ResourceImage::GetExtension(kResourceImageStreamed), "resS");
}

TEST(CacheReaderBase, AddressOfMemoryIsRefusedByFiles)
{
    LogCapture log;
    ScratchFolder folder;
    FileCacherRead source(folder.File("x"), 16, 1);
    // The file x was never written, so opening it has already logged an error. Clearing the log
    // leaves only the message from GetAddressOfMemory to be checked.
    log.Clear();
    EXPECT_EQ(source.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));
}

/*
 * Feeds generated containers to a web stream and checks which files, levels, progress and errors
 * come out. Bytes go in through FeedData, a worker consumes them in chunks, and Update on the
 * test's thread makes finished levels available. Tests therefore wait for a processed byte count
 * before they call Update, or update until the stream is done and then wait for the worker to
 * complete before they read final state. Failures are checked by their exact error text and by the
 * captured reports.
 */
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/tests/WebStreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// Must equal the stream's own chunk size: the expected processed counts below are whole multiples
// of it less the container's header.
constexpr size_t kChunk = 131072;

// The whole container is shorter than one chunk, so its data is processed only because the feed is
// marked as the last.
std::vector<ContainerFile> OneSmallFile()
{
    return {{"CAB-tiny", TextBytes(100, 4)}};
}

// The text is compared whole, so wording and the unpadded lower-case hex must match the stream's
// message. With two eight-digit values it stays well below 160 characters.
std::string CrcMismatchText(UInt32 provided, UInt32 calculated)
{
    char text[160];
    std::snprintf(text, sizeof(text),
                  "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle", provided,
                  calculated);
    return text;
}

class WebStreamTest : public ::testing::Test
{
protected:
    // Lives as long as the test, so it also captures reports from streams that are created and
    // destroyed inside a loop.
    ReportCapture m_Reports;
};

TEST_F(WebStreamTest, DeliversEveryFileWhateverTheFeeding)
{
    struct Case
    {
        const char* what;
        bool compressed;
        bool several;
        size_t piece;  // 0: all in one call on this thread
    };
    // 4099 does not divide the chunk size, so pieces straddle chunk borders: 31 of them make
    // 127069 bytes, and the 32nd puts 4003 into the first chunk and 96 into the second.
    const Case cases[] = {
        {"compressed, one call", true, true, 0},
        {"stored, one call", false, true, 0},
        {"compressed, small pieces from a thread", true, true, 4099},
        {"stored, small pieces from a thread", false, true, 4099},
        {"stored, whole chunks from a thread", false, true, kChunk},
        {"compressed, smaller than a chunk", true, false, 0},
        {"stored, smaller than a chunk", false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<ContainerFile> files = c.several ? SeveralFiles(1) : OneSmallFile();
        ContainerOptions options;
        options.compressed = c.compressed;
        options.levels = c.several ? 3 : 1;
        const Container container = MakeContainer(files, options);
        ASSERT_GT(container.headerSize, 0u);

        StreamHandle stream;
        std::thread producer;
        // Nothing calls Update during the single call, so FeedData has to return with only the
        // worker taking chunks away.
        if (c.piece == 0)
            stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        else
            producer = FeedFromThread(*stream, container.bytes, c.piece);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        // In the one-call cases no thread was started, and joining an empty std::thread would
        // throw.
        if (producer.joinable())
            producer.join();
        stream->WaitForCompletion();

        EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
        EXPECT_EQ(stream->GetError(), "");
        EXPECT_TRUE(stream->IsFinished());
        ASSERT_NE(stream->GetReader(), nullptr);
        EXPECT_EQ(stream->GetReader()->GetKind(),
                  c.compressed ? kFileStreamCompressedMemory : kFileStreamUncompressedMemory);
        EXPECT_TRUE(SameFiles(ListedFiles(*stream->GetReader()), files));
        EXPECT_EQ(stream->GetAvailableLevels(), options.levels);
        EXPECT_EQ(stream->GetProgress(), 1.0f);
        // Processed bytes leave out the container's header, while the complete file size includes
        // it.
        EXPECT_EQ(stream->GetProcessedBytes(), container.bytes.size() - container.headerSize);
        EXPECT_EQ(stream->GetCompleteFileSize(), container.bytes.size());
        EXPECT_EQ(stream->GetOutstandingChunks(), 0);
        // With every level there it is no longer updated each frame.
        EXPECT_FALSE(stream->IsRegistered());
    }
    // Checked after the loop, when the streams are gone, so a report made during their destruction
    // counts too.
    EXPECT_EQ(m_Reports.Total(), 0u) << m_Reports.Dump();
}

TEST_F(WebStreamTest, LevelsBecomeAvailableAsTheirBytesArrive)
{
    // Leaving header and directory aside, the levels end near 1000, 301000 and 601000 bytes. Two
    // chunks are 262144 bytes, which is past the first end and short of the second. The data is
    // stored uncompressed, so these positions hold in the fed bytes as well.
    const std::vector<ContainerFile> files = {
        {"CAB-a", TextBytes(1000, 5)}, {"CAB-b", NoiseBytes(300000, 6)}, {"CAB-c", NoiseBytes(300000, 7)}};
    ContainerOptions options;
    options.compressed = false;
    options.levels = 3;
    const Container container = MakeContainer(files, options);
    StreamHandle stream;
    EXPECT_EQ(stream->GetProgress(), 0.0f);

    // Two whole chunks: the first level and part of the second.
    stream->FeedData(container.bytes.data(), 2 * kChunk, VeltoWebStream::kFeedMoreToCome);
    const UInt64 processed = 2 * kChunk - container.headerSize;
    // The worker counts bytes on its own time, so the test waits for the exact count first; the
    // Update after it then sees the first level complete.
    ASSERT_TRUE(WaitForProcessedBytes(*stream, processed));
    stream->Update();
    EXPECT_EQ(stream->GetAvailableLevels(), 1);
    EXPECT_FALSE(stream->IsDone());
    const auto& levels = stream->GetHeader().m_Levels;
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0f);
    // Progress runs from the start of the data to the level's end, not from the previous level's
    // end. With the rough sizes above, level 1 stands near 0.87 and the whole near 0.44.
    EXPECT_FLOAT_EQ(stream->GetProgressForLevel(1), float(processed) / float(levels[1].compressedEnd));
    EXPECT_FLOAT_EQ(stream->GetProgress(), float(processed) / float(levels[2].compressedEnd));
    EXPECT_LT(stream->GetProgress(), stream->GetProgressForLevel(1));
    {
        // Most of CAB-b has arrived as well, but the reader must list only files of available
        // levels.
        const std::vector<ContainerFile> listed = ListedFiles(*stream->GetReader());
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, "CAB-a");
    }

    EXPECT_EQ(stream->GetProgressForLevel(3), 0.0f);
    EXPECT_EQ(stream->GetProgressForLevel(-1), 0.0f);
    // Three levels have the indices 0 to 2, so 3 and -1 are each refused with one report and a
    // progress of 0.
    EXPECT_EQ(m_Reports.Count("GetProgressForLevel level index is out of range"), 2);

    stream->FeedData(container.bytes.data() + 2 * kChunk, container.bytes.size() - 2 * kChunk,
                     VeltoWebStream::kFeedLastBytes);
    ASSERT_TRUE(UpdateUntilDone(*stream));
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(stream->GetProgressForLevel(level), 1.0f);
}

TEST_F(WebStreamTest, ProgressOfARequiredLevelCountOfZeroIsAnError)
{
    ContainerOptions options;
    options.required = 0;
    const Container container = MakeContainer(OneSmallFile(), options);
    StreamHandle stream;
    stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
    ASSERT_TRUE(UpdateUntilDone(*stream));
    // Everything has arrived, yet with no required level there is no valid index to measure
    // against, so the answer is 0 instead of 1. The single report expected below belongs to this
    // call, so the waiting helper must not ask for progress itself.
    EXPECT_EQ(stream->GetProgress(), 0.0f);
    EXPECT_EQ(m_Reports.Count("GetProgressForLevel level index is out of range"), 1);
}

TEST_F(WebStreamTest, QueuesWholeChunksAndFillsTheLastOneFirst)
{
    ContainerOptions options;
    options.compressed = false;
    const Container container = MakeContainer({{"CAB-big", NoiseBytes(600000, 8)}}, options);
    StreamHandle stream;
    const UInt8* bytes = container.bytes.data();

    // 300000 bytes: two whole chunks and one of 37856 that waits for more.
    stream->FeedData(bytes, 300000, VeltoWebStream::kFeedMoreToCome);
    ASSERT_TRUE(WaitForProcessedBytes(*stream, 2 * kChunk - container.headerSize));
    // The expected count is already reached; the pause gives the worker time to take the
    // unfinished chunk wrongly, which the repeated check would show.
    Thread::Sleep(0.2);
    EXPECT_EQ(stream->GetProcessedBytes(), 2 * kChunk - container.headerSize);

    // The next bytes complete that chunk before any new one is begun.
    stream->FeedData(bytes + 300000, 3 * kChunk - 300000, VeltoWebStream::kFeedMoreToCome);
    // The second feed is 93216 bytes, exactly what the waiting 37856 lack to make 131072. Starting
    // a new chunk instead would leave two partial ones, and the count would never reach three
    // chunks.
    ASSERT_TRUE(WaitForProcessedBytes(*stream, 3 * kChunk - container.headerSize));
    Thread::Sleep(0.1);
    EXPECT_EQ(stream->GetProcessedBytes(), 3 * kChunk - container.headerSize);

    stream->FeedData(bytes + 3 * kChunk, container.bytes.size() - 3 * kChunk, VeltoWebStream::kFeedLastBytes);
    ASSERT_TRUE(UpdateUntilDone(*stream));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
}

TEST_F(WebStreamTest, ACutShortContainerFailsWithBadFileLength)
{
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        ContainerOptions options;
        options.compressed = compressed;
        const Container whole = MakeContainer(SeveralFiles(1), options);
        // The first container serves only to learn the full length; the second is the same content
        // without its last 1000 bytes.
        options.truncate = static_cast<long>(whole.bytes.size()) - 1000;
        const Container cut = MakeContainer(SeveralFiles(1), options);

        StreamHandle stream;
        stream->FeedData(cut.bytes.data(), cut.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_EQ(stream->GetError(), "Bad file length.");
        // Files that were complete are not offered by a failed stream.
        EXPECT_TRUE(ListedFiles(*stream->GetReader()).empty());
    }
}

TEST_F(WebStreamTest, StoredDataLongerThanItsHeaderSaysIsDroppedAndFails)
{
    ContainerOptions options;
    options.compressed = false;
    Container container = MakeContainer(OneSmallFile(), options);
    // Added after encoding, so the header still gives the old size. Container and surplus together
    // fit in one chunk, which is why the excess is reported just once.
    container.bytes.resize(container.bytes.size() + 5000, 0x55);
    StreamHandle stream;
    stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
    ASSERT_TRUE(UpdateUntilDone(*stream));
    stream->WaitForCompletion();
    EXPECT_EQ(stream->GetError(), "Bad file length.");
    EXPECT_EQ(m_Reports.Count("Processing more than expected"), 1) << m_Reports.Dump();
}

// The CRC covers the decoded data, so one expected value serves compressed and stored containers
// alike. A mismatch must fail the stream and withhold its files, even though they were completely
// decoded.
TEST_F(WebStreamTest, ChecksTheExpectedCrcOnceAllIsDecoded)
{
    struct Case
    {
        const char* what;
        bool compressed;
        bool damaged;   // one byte of the second file changed after encoding (stored only)
        int crcChoice;  // 0: none, 1: the encoder's, 2: a wrong one
        bool fails;
    };
    const Case cases[] = {
        {"compressed, right CRC", true, false, 1, false},
        {"stored, right CRC", false, false, 1, false},
        {"compressed, wrong CRC", true, false, 2, true},
        {"stored, wrong CRC", false, false, 2, true},
        {"stored, damaged, right CRC", false, true, 1, true},
        {"stored, damaged, no CRC", false, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<ContainerFile> files = SeveralFiles(1);
        ContainerOptions options;
        options.compressed = c.compressed;
        Container container = MakeContainer(files, options);
        // Flipping one bit keeps the length intact, so only the CRC can reveal the change.
        if (c.damaged)
            container.bytes[container.bytes.size() - 400000] ^= 0x01;  // inside CAB-main.resS
        // An expected CRC of 0 turns the check off, which is why the damaged container without a
        // CRC is accepted.
        const UInt32 crc = c.crcChoice == 0 ? 0u : c.crcChoice == 1 ? container.crc : 0xdeadbeefu;

        StreamHandle stream(nullptr, 0, crc);
        stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        stream->WaitForCompletion();
        EXPECT_EQ(stream->HasFailed(), c.fails) << stream->GetError();
        if (c.fails)
        {
            // For damaged data the calculated value belongs to the altered bytes and is not
            // container.crc, so only the start of the message is compared.
            if (!c.damaged)
                EXPECT_EQ(stream->GetError(), CrcMismatchText(crc, container.crc));
            else
                EXPECT_NE(stream->GetError().find("CRC Mismatch. Provided"), std::string::npos);
            EXPECT_TRUE(ListedFiles(*stream->GetReader()).empty());
        }
        else
        {
            const std::vector<ContainerFile> listed = ListedFiles(*stream->GetReader());
            // Without a CRC the damaged file is delivered as it is, so the comparison with the
            // source files must then fail.
            EXPECT_EQ(SameFiles(listed, files), !c.damaged);
        }
    }
}

// The first level ends within the first chunk and is the only required one, so two chunks satisfy
// the requirement while part of CAB-b is still to come. Without a CRC that is enough for IsDone;
// with one, the verdict needs the remaining bytes and could still fail the stream.
TEST_F(WebStreamTest, WithACrcIsDoneWaitsForTheWorkerToFinish)
{
    const std::vector<ContainerFile> files = {{"CAB-a", TextBytes(1000, 9)}, {"CAB-b", NoiseBytes(400000, 10)}};
    ContainerOptions options;
    options.compressed = false;
    options.levels = 2;
    options.required = 1;
    const Container container = MakeContainer(files, options);
    for (bool withCrc : {false, true})
    {
        SCOPED_TRACE(withCrc ? "with a CRC" : "without a CRC");
        StreamHandle stream(nullptr, 0, withCrc ? container.crc : 0);
        stream->FeedData(container.bytes.data(), 2 * kChunk, VeltoWebStream::kFeedMoreToCome);
        ASSERT_TRUE(WaitForProcessedBytes(*stream, 2 * kChunk - container.headerSize));
        stream->Update();
        ASSERT_EQ(stream->GetAvailableLevels(), 1);  // the one required level
        EXPECT_EQ(stream->IsDone(), !withCrc);

        stream->FeedData(container.bytes.data() + 2 * kChunk, container.bytes.size() - 2 * kChunk,
                         VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        // Without a CRC the stream was done before the second feed, so updating returns at once
        // and says nothing about the rest. Only this wait makes the check of IsFinished below
        // meaningful.
        stream->WaitForCompletion();
        EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
        EXPECT_TRUE(stream->IsFinished());
    }
}

TEST_F(WebStreamTest, RefusesWhatIsNotAWellFormedContainer)
{
    const Container web = MakeContainer(SeveralFiles(1));
    ContainerOptions storedOptions;
    storedOptions.compressed = false;
    const Container stored = MakeContainer(SeveralFiles(1), storedOptions);
    // Offset of the LZMA header in the compressed container: five property bytes, then eight size
    // bytes, then coded data from data + 13. The patches below aim at these three places.
    const UInt32 data = web.headerSize;
    // Works on a copy, so each case damages an otherwise good container; the bytes overwrite in
    // place and must fit inside it.
    auto patch = [](const Container& container, size_t at, std::initializer_list<UInt8> bytes) {
        std::vector<UInt8> copy = container.bytes;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<long>(at));
        return copy;
    };
    auto patched = [&](size_t at, std::initializer_list<UInt8> bytes) { return patch(web, at, bytes); };
    // A directory whose second file runs past the end of the data.
    std::vector<UInt8> overlong = EncodeDirectory({{"CAB-a", 0, 10}, {"CAB-b", 0, 5000}});
    // File offsets count from the start of the data, directory included, so they depend on the
    // directory's own size. The first encoding only measures it; the second has the same names and
    // count, and so the same size.
    const UInt32 directorySize = static_cast<UInt32>(overlong.size());
    overlong = EncodeDirectory({{"CAB-a", directorySize, 10}, {"CAB-b", directorySize + 10, 5000}});
    // The data ends 100 bytes after the directory. CAB-a takes the first 10 and fits, but CAB-b
    // would run to 5010.
    overlong.resize(directorySize + 100, 0x33);
    struct Case
    {
        const char* what;
        std::vector<UInt8> bytes;
        std::string error;
    };
    // The two size patches differ in byte order: the LZMA size is little-endian, so F0 comes last
    // of its four bytes, while the container's own size field has it first. The property byte FF
    // is refused because LZMA allows at most 224 there.
    const Case cases[] = {
        {"no bytes at all", {}, "Invalid Velto Web File (Can't parse header)."},
        {"not a container", TextBytes(200, 11), "Invalid Velto Web File (Can't parse header)."},
        {"cut inside the header", std::vector<UInt8>(web.bytes.begin(), web.bytes.begin() + 20),
         "Invalid Velto Web File (Can't parse header)."},
        {"LZMA header of 12 bytes", std::vector<UInt8>(web.bytes.begin(), web.bytes.begin() + data + 12),
         "Invalid Velto Web File (LZMA header to short, got 12, needed 13)."},
        {"LZMA properties refused", patched(data, {0xFF, 0x00, 0x00, 0x80, 0x00}),
         "Invalid Velto Web File (Couldn't Decode LZMA Header, Error 8, props: ff00008000)"},
        {"damaged coded data", patched(data + 13, {0xFF}), "Invalid Velto Web File (Decompression Failure)."},
        // Sizes claimed far beyond the data cost nothing until bytes arrive.
        {"LZMA size far beyond the data", patched(data + 5, {0x00, 0x00, 0x00, 0xF0}), "Bad file length."},
        {"complete file size far beyond the data", patch(stored, stored.headerSize - 8, {0xF0, 0x00, 0x00, 0x00}),
         "Bad file length."},
        {"a file beyond the data", BuildStoredContainer(overlong, {static_cast<UInt32>(overlong.size())}),
         "Invalid Velto Web File (Can't read Directory)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        StreamHandle stream;
        // In the first case no bytes are passed, so the last-bytes mark alone has to bring the
        // stream to its header error.
        stream->FeedData(c.bytes.data(), c.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_EQ(stream->GetError(), c.error);
    }
}

TEST_F(WebStreamTest, AProducerNeverWaitsForAFailedStream)
{
    // The first chunk fails the stream; the producer, held back by the
    // outstanding limit meanwhile, must then give up rather than wait.
    StreamHandle stream;
    const std::vector<UInt8> garbage = TextBytes(21 * kChunk, 12);
    std::thread producer(
        [&] { stream->FeedData(garbage.data(), garbage.size(), VeltoWebStream::kFeedLastBytes); });
    // Update has not been called yet, so the worker's failure alone must release the producer;
    // otherwise this join would never return.
    producer.join();
    ASSERT_TRUE(UpdateUntilDone(*stream));
    EXPECT_EQ(stream->GetError(), "Invalid Velto Web File (Can't parse header).");
    // Chunks queued before the failure may remain, but giving up must not let the producer queue
    // past the limit.
    EXPECT_LE(stream->GetOutstandingChunks(), VeltoWebStream::kMaxOutstandingChunks);
}

TEST_F(WebStreamTest, DestroyingAStreamMidDownloadStopsItsWorker)
{
    ContainerOptions options;
    options.compressed = false;
    const Container container = MakeContainer({{"CAB-big", NoiseBytes(900000, 14)}}, options);
    StreamHandle stream;
    // The 100 extra bytes begin a fifth chunk that is neither full nor marked as last, so the
    // worker must leave it alone.
    stream->FeedData(container.bytes.data(), 4 * kChunk + 100, VeltoWebStream::kFeedMoreToCome);
    ASSERT_TRUE(WaitForProcessedBytes(*stream, 4 * kChunk - container.headerSize));
    // The short chunk stays queued (the last whole one is given back just after it is counted).
    for (int i = 0; i < 500 && stream->GetOutstandingChunks() != 1; ++i)
        Thread::Sleep(0.01);
    EXPECT_EQ(stream->GetOutstandingChunks(), 1);
    const double start = GetTimeSinceStartup();
    // The worker has nothing it may process and no end mark, so destruction has to stop it while
    // it waits for data, with a chunk still queued. The time bound tells a prompt stop from one
    // that sits out a long wait.
    stream.Reset();
    EXPECT_LT(GetTimeSinceStartup() - start, 5.0);
}

} // namespace

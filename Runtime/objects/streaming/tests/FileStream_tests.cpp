#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/CompressedFileStream.h"
#include "Runtime/objects/streaming/FileStreamBlocks.h"
#include "Runtime/objects/streaming/LzmaStreamAllocator.h"
#include "Runtime/objects/streaming/UncompressedFileStream.h"
#include "Runtime/objects/streaming/tests/WebStreamTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::vector<UInt8> DataArea(const Container& container)
{
    return std::vector<UInt8>(container.bytes.begin() + container.headerSize, container.bytes.end());
}

UInt32 DirectorySize(const std::vector<ContainerFile>& files)
{
    UInt32 size = 4;
    for (const ContainerFile& file : files)
        size += static_cast<UInt32>(file.name.size()) + 1 + 8;
    return size;
}

std::unique_ptr<FileStream> MakeMemoryReader(bool compressed, const Container& container)
{
    if (compressed)
        return std::make_unique<CompressedFileStreamMemory>(0);
    return std::make_unique<UncompressedFileStream>(static_cast<UInt32>(container.bytes.size() - container.headerSize),
                                                    0);
}
} // namespace

// The directory is only readable once the decoded bytes cover it, and a file
// is listed only once all of its bytes are there; until then nothing is an error.
TEST(MemoryFileStream, ListsAFileOnlyOnceAllOfItIsDecoded)
{
    const std::vector<ContainerFile> files = {
        {"CAB-first", TextBytes(3000, 20)}, {"CAB-second", NoiseBytes(150000, 21)}, {"CAB-third", TextBytes(90000, 22)}};
    const UInt32 directorySize = DirectorySize(files);
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        ContainerOptions options;
        options.compressed = compressed;
        const Container container = MakeContainer(files, options);
        const std::vector<UInt8> data = DataArea(container);
        std::unique_ptr<FileStream> reader = MakeMemoryReader(compressed, container);

        size_t at = 0;
        bool sawDirectoryMissing = false;
        while (at < data.size())
        {
            // Tiny pieces at first, so the directory arrives in several (the
            // LZMA header must come whole).
            const size_t tiny = compressed && at == 0 ? 13 : 7;
            const size_t piece = std::min<size_t>(at < 200 ? tiny : 5000, data.size() - at);
            reader->Process(data.data() + at, piece);
            at += piece;
            ASSERT_FALSE(reader->HasError()) << reader->GetError();

            const UInt32 decoded = reader->GetAvailableSize();
            const bool readable = reader->RefreshEntries();
            EXPECT_EQ(readable, decoded >= directorySize) << decoded << " bytes decoded";
            sawDirectoryMissing |= !readable;
            std::vector<ContainerFile> expected;
            UInt32 end = directorySize;
            for (const ContainerFile& file : files)
            {
                end += static_cast<UInt32>(file.bytes.size());
                if (readable && end <= decoded)
                    expected.push_back(file);
            }
            EXPECT_TRUE(SameFiles(ListedFiles(*reader), expected)) << decoded << " bytes decoded";
            EXPECT_FALSE(reader->HasError());
        }
        EXPECT_TRUE(sawDirectoryMissing);
        EXPECT_EQ(reader->GetProcessedSize(), reader->GetTotalSize());
        reader->Finish();
        EXPECT_FALSE(reader->HasError()) << reader->GetError();
        EXPECT_TRUE(SameFiles(ListedFiles(*reader), files));
    }
}

TEST(MemoryFileStream, ARefusedReaderIgnoresFurtherData)
{
    const Container container = MakeContainer({{"CAB-x", TextBytes(1000, 23)}});
    const std::vector<UInt8> data = DataArea(container);
    CompressedFileStreamMemory reader(0);
    reader.Process(data.data(), 12);
    EXPECT_EQ(reader.GetError(), "Invalid Velto Web File (LZMA header to short, got 12, needed 13).");
    reader.Process(data.data(), data.size());
    EXPECT_EQ(reader.GetProcessedSize(), 0u);
    EXPECT_FALSE(reader.RefreshEntries());
}

TEST(UncompressedFileStream, DropsBytesBeyondItsExpectedSize)
{
    ReportCapture reports;
    const std::vector<UInt8> bytes = TextBytes(120, 24);
    UncompressedFileStream reader(100, 0);
    reader.Process(bytes.data(), 60);
    reader.Process(bytes.data() + 60, 60);
    EXPECT_EQ(reports.Count("Processing more than expected, 120 < 100"), 1) << reports.Dump();
    EXPECT_EQ(reader.GetProcessedSize(), 120u);
    EXPECT_EQ(reader.GetAvailableSize(), 60u);
    EXPECT_FALSE(reader.HasError());
}

// The dictionary block of an 8 MiB dictionary is kept and lent to one decoder
// at a time; a second decoder meanwhile gets memory of its own.
TEST(LzmaStreamAllocator, LendsTheKeptDictionaryBlockToOneDecoderAtATime)
{
    const std::vector<ContainerFile> files = {{"CAB-large", RepeatedBytes(kLzmaKeptBlockSize + 100000, 25)}};
    const Container container = MakeContainer(files);
    const std::vector<UInt8> data = DataArea(container);

    CompressedFileStreamMemory first(0);
    CompressedFileStreamMemory second(0);
    first.Process(data.data(), 4096);
    ASSERT_FALSE(first.HasError()) << first.GetError();
    EXPECT_TRUE(IsLzmaKeptBlockInUse());
    second.Process(data.data(), data.size());
    first.Process(data.data() + 4096, data.size() - 4096);
    for (CompressedFileStreamMemory* reader : {&first, &second})
    {
        reader->Finish();
        EXPECT_FALSE(reader->HasError()) << reader->GetError();
        EXPECT_TRUE(SameFiles(ListedFiles(*reader), files));
    }
    EXPECT_FALSE(IsLzmaKeptBlockInUse());
}

// The LZMA properties and decoded size are the sender's to state, and the
// dictionary is taken whole when decoding starts: a stream of a few thousand
// bytes claiming a 4 GiB dictionary and 3.75 GiB of data gets a dictionary of
// the decoder's limit, and what it carries still decodes.
TEST(LzmaDecoder, AClaimedDictionaryIsCutToTheLimitAndTheDataStillDecodes)
{
    const std::vector<ContainerFile> files = {{"CAB-small", TextBytes(5000, 27)}};
    std::vector<UInt8> data = DataArea(MakeContainer(files));
    const auto putLittleEndian = [&data](size_t at, UInt32 value) {
        for (size_t i = 0; i < 4; ++i)
            data[at + i] = static_cast<UInt8>(value >> (8 * i));
    };
    putLittleEndian(1, 0xFFFFFFFFu); // dictionary size, after the lc/lp/pb byte
    putLittleEndian(5, 0xF0000000u); // decoded size, its low 32 bits

    BaseAllocator* fileMemory = GetMemoryManager().GetAllocator(kMemFile);
    const size_t before = fileMemory->GetAllocatedBytes();
    CompressedFileStreamMemory reader(0);
    reader.Process(data.data(), data.size());
    ASSERT_FALSE(reader.HasError()) << reader.GetError();
    // The dictionary, the output slice, the block table for the claimed size
    // and the one block written.
    const size_t blockTable = (0xF0000000u / FileStreamBlocks::kBlockSize + 1) * sizeof(UInt8*);
    EXPECT_LE(fileMemory->GetAllocatedBytes() - before, LzmaDecoder::kMaxDictionarySize + kFileStreamDecodeSliceSize +
                                                            blockTable + FileStreamBlocks::kBlockSize + 65536);
    EXPECT_TRUE(reader.RefreshEntries());
    EXPECT_TRUE(SameFiles(ListedFiles(reader), files));

    // Data that fails to decode under a cut dictionary says the cut may be why.
    data[LzmaDecoder::kHeaderSize] = 0xFF;
    CompressedFileStreamMemory damaged(0);
    damaged.Process(data.data(), data.size());
    EXPECT_EQ(damaged.GetError(), "Invalid Velto Web File (Decompression Failure). Its LZMA dictionary of 4294967295 "
                                  "bytes was cut to the decoder's limit of 67108864 bytes.");
}

TEST(FileStreamBlocks, CopiesAcrossBlocksAndRefusesWritesPastItsSize)
{
    const size_t block = FileStreamBlocks::kBlockSize;
    const std::vector<UInt8> bytes = NoiseBytes(block + 500, 26);
    FileStreamBlocks blocks;
    std::string error;
    ASSERT_TRUE(blocks.Allocate(static_cast<UInt32>(2 * block + 10), error));
    ASSERT_TRUE(blocks.Write(100, bytes.data(), bytes.size(), error));
    FileStreamEntry entry{"e", static_cast<UInt32>(100 + bytes.size()), blocks.GetBlocks(), 100};
    EXPECT_EQ(EntryBytes(entry), bytes);

    EXPECT_FALSE(blocks.Write(static_cast<UInt32>(2 * block), bytes.data(), 11, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(blocks.GetBlocks()[2], nullptr);  // nothing was copied there
}

/*
 * Makes test data, wraps it into containers and drives a VeltoWebStream through its feed and
 * update calls. Contents come from seeded generators, so a failing run can be repeated with the
 * same bytes. A typical path is MakeContainer or BuildStoredContainer, then FeedFromThread on a
 * second thread while UpdateUntilDone polls on the caller's, then ListedFiles and SameFiles to
 * compare the result. The one piece of shared state is the counter that names container folders.
 */
#include "Runtime/objects/streaming/tests/WebStreamTestSupport.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/FileStreamBlocks.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"
#include "Runtime/objects/streaming/tests/TestScratchFolder.h"

#include <random>

namespace
{
int g_ContainerCount = 0;

void AppendU32(std::vector<UInt8>& out, UInt32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<UInt8>(value >> shift));
}

void AppendText(std::vector<UInt8>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
} // namespace

std::vector<UInt8> NoiseBytes(size_t size, unsigned seed)
{
    // The standard fixes the output of mt19937 for a given seed, so the bytes are the same on
    // every platform.
    std::mt19937 random(seed);
    std::vector<UInt8> bytes(size);
    for (UInt8& byte : bytes)
        byte = static_cast<UInt8>(random());
    return bytes;
}

std::vector<UInt8> TextBytes(size_t size, unsigned seed)
{
    static const char* const kWords[] = {"velto ", "stream ", "level ", "bundle ", "asset ", "mesh ", "texture\n"};
    std::mt19937 random(seed);
    std::vector<UInt8> bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
    {
        // The 7 must equal the number of entries in kWords. The inner loop cuts the last word
        // short so that the result has exactly size bytes.
        const char* word = kWords[random() % 7];
        for (const char* c = word; *c && bytes.size() < size; ++c)
            bytes.push_back(static_cast<UInt8>(*c));
    }
    return bytes;
}

std::vector<UInt8> RepeatedBytes(size_t size, unsigned seed)
{
    const std::vector<UInt8> stretch = TextBytes(4096, seed);
    std::vector<UInt8> bytes;
    bytes.reserve(size);
    // The last copy is trimmed: 10000 bytes are 4096 + 4096 + 1808.
    while (bytes.size() < size)
        bytes.insert(bytes.end(), stretch.begin(), stretch.begin() + std::min(stretch.size(), size - bytes.size()));
    return bytes;
}

std::vector<ContainerFile> SeveralFiles(unsigned firstSeed)
{
    return {
        {"CAB-main", TextBytes(5000, firstSeed)},
        {"CAB-main.resS", NoiseBytes(200000, firstSeed + 1)},
        {"CAB-extra", TextBytes(300000, firstSeed + 2)},
        {"CAB-empty", {}},
    };
}

Container MakeContainer(const std::vector<ContainerFile>& files, const ContainerOptions& options)
{
    Container container;
    // Counting up before use gives each call its own folder, starting with container1, so
    // containers of one run don't overwrite each other.
    const std::string folder = JoinPath(TestScratchFolder(), "container" + std::to_string(++g_ContainerCount));
    EXPECT_TRUE(CreateDirectoryRecursive(folder));
    std::string error;
    if (!EncodeContainer(JoinPath(folder, "out.velto3d"), files, options, container, error))
    {
        // Records a failure without ending the test, so the caller goes on with a container whose
        // headerSize is 0.
        ADD_FAILURE() << error;
        return container;
    }
    WebStreamHeader header;
    // headerSize also stays 0 when the encoded bytes don't parse as a complete header.
    if (WebStreamHeader::Parse(header, container.bytes.data(), container.bytes.data() + container.bytes.size()) ==
        kWebStreamHeaderComplete)
        container.headerSize = header.m_HeaderSize;
    return container;
}

std::vector<UInt8> EncodeDirectory(const std::vector<DirectoryRow>& rows)
{
    std::vector<UInt8> out;
    AppendU32(out, static_cast<UInt32>(rows.size()));
    for (const DirectoryRow& row : rows)
    {
        AppendText(out, row.name);
        AppendU32(out, row.offset);
        AppendU32(out, row.size);
    }
    return out;
}

std::vector<UInt8> BuildStoredContainer(const std::vector<UInt8>& decoded, const std::vector<UInt32>& levelEnds)
{
    auto build = [&](UInt32 headerSize) {
        std::vector<UInt8> out;
        AppendText(out, "VeltoRaw");
        AppendU32(out, 3);
        AppendText(out, "velto-test");
        AppendText(out, "1.0.0f1");
        AppendU32(out, 0);
        AppendU32(out, headerSize);
        // The same count goes in as required levels and as total levels. Each level then repeats
        // its end, because stored data is as long compressed as uncompressed.
        AppendU32(out, static_cast<UInt32>(levelEnds.size()));
        AppendU32(out, static_cast<UInt32>(levelEnds.size()));
        for (UInt32 end : levelEnds)
        {
            AppendU32(out, end);
            AppendU32(out, end);
        }
        AppendU32(out, headerSize + static_cast<UInt32>(decoded.size()));
        AppendU32(out, 0);
        return out;
    };
    // The size field has a fixed width, so building with 0 first yields the real header size. One
    // level gives 64 bytes; around 1000 decoded bytes the file size field then says 1064.
    std::vector<UInt8> container = build(static_cast<UInt32>(build(0).size()));
    container.insert(container.end(), decoded.begin(), decoded.end());
    return container;
}

StreamHandle::StreamHandle(const char* cacheURL, int cacheVersion, UInt32 crc)
    : m_Stream(new VeltoWebStream(cacheURL, cacheVersion, crc))
{
    m_Stream->Retain();
}

StreamHandle::~StreamHandle()
{
    Reset();
}

void StreamHandle::Reset()
{
    // Clearing the pointer makes a second Reset, or the destructor after a Reset, do nothing. The
    // handle must not be dereferenced afterwards.
    if (m_Stream != nullptr)
        m_Stream->Release();
    m_Stream = nullptr;
}

bool UpdateUntilDone(VeltoWebStream& stream, double timeoutSeconds)
{
    const double start = GetTimeSinceStartup();
    // Done is tested before the time, so a finished stream returns true even with a timeout of 0.
    while (!stream.IsDone())
    {
        if (GetTimeSinceStartup() - start > timeoutSeconds)
            return false;
        VeltoWebStream::UpdateAll();
        stream.Update();
        Thread::Sleep(0.002);
    }
    return true;
}

bool WaitForProcessedBytes(VeltoWebStream& stream, UInt64 bytes, double timeoutSeconds)
{
    const double start = GetTimeSinceStartup();
    // Unlike UpdateUntilDone this never calls Update, so the count has to advance through other
    // threads.
    while (stream.GetProcessedBytes() < bytes)
    {
        if (GetTimeSinceStartup() - start > timeoutSeconds)
            return false;
        Thread::Sleep(0.002);
    }
    return true;
}

std::thread FeedFromThread(VeltoWebStream& stream, const std::vector<UInt8>& bytes, size_t pieceSize, bool last)
{
    // Holds references to the stream and the bytes, so both must outlive the thread; a temporary
    // vector must not be passed, and the caller has to join. pieceSize must be above 0, or at
    // never advances.
    return std::thread([&stream, &bytes, pieceSize, last] {
        size_t at = 0;
        // The body runs once even for empty bytes, so the last-bytes status is still delivered.
        // Ten bytes in pieces of 4 go out as 4, 4 and 2, with only the third marked last.
        do
        {
            const size_t count = std::min(pieceSize, bytes.size() - at);
            const bool final = last && at + count == bytes.size();
            stream.FeedData(bytes.data() + at, count,
                            final ? VeltoWebStream::kFeedLastBytes : VeltoWebStream::kFeedMoreToCome);
            at += count;
        } while (at < bytes.size());
    });
}

std::vector<UInt8> EntryBytes(const FileStreamEntry& entry)
{
    std::vector<UInt8> bytes;
    if (entry.blocks == nullptr)
        return bytes;
    // start and end are positions across all blocks, end excluded: position kBlockSize + 5 is byte
    // 5 of block 1. Going byte by byte lets an entry span blocks.
    for (UInt32 at = entry.start; at < entry.end; ++at)
        bytes.push_back(entry.blocks[at / FileStreamBlocks::kBlockSize][at % FileStreamBlocks::kBlockSize]);
    return bytes;
}

std::vector<ContainerFile> ListedFiles(FileStream& reader)
{
    std::vector<ContainerFile> files;
    // Held until the bytes are copied too, so the result stays usable after the lock is gone.
    Mutex::AutoLock lock(reader.GetEntryLock());
    for (const FileStreamEntry& entry : reader.GetEntries())
        files.push_back(ContainerFile{entry.name, EntryBytes(entry)});
    return files;
}

::testing::AssertionResult SameFiles(const std::vector<ContainerFile>& actual,
                                     const std::vector<ContainerFile>& expected)
{
    // Equal counts come first because the loop indexes both lists with the same i.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " files, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
    {
        if (actual[i].name != expected[i].name)
            return ::testing::AssertionFailure() << "file " << i << " is '" << actual[i].name << "', expected '"
                                                 << expected[i].name << "'";
        if (actual[i].bytes != expected[i].bytes)
            return ::testing::AssertionFailure() << "file '" << actual[i].name << "' differs (" << actual[i].bytes.size()
                                                 << " bytes, expected " << expected[i].bytes.size() << ")";
    }
    return ::testing::AssertionSuccess();
}

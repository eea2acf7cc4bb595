#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/CompressedFileStreamDiskCache.h"
#include "Runtime/objects/streaming/UncompressedFileStreamDiskCache.h"
#include "Runtime/objects/streaming/tests/CacheTestSupport.h"
#include "Runtime/objects/streaming/tests/WebStreamTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{
constexpr size_t kDiskCacheChunk = 131072;
const char* const kUrl = "http://127.0.0.1/bundles/level.velto3d?token=1";
constexpr int kVersion = 2;

std::vector<UInt8> ReadBytes(const std::string& path)
{
    std::string text;
    ReadFileToString(path, text);
    return std::vector<UInt8>(text.begin(), text.end());
}

class WebStreamCacheTest : public CacheTest
{
protected:
    std::string Destination(const char* url = kUrl, int version = kVersion)
    {
        return GetCachingManager().GetCurrentCache().GetPath(GetCachedFolderName(url, version), false);
    }
    /// Everything left in root/Temp.
    std::set<std::string> TempEntries()
    {
        std::set<std::string> entries;
        ListDirectory(JoinPath(m_Root, "Temp"), entries);
        return entries;
    }
    /// Every path below the sandbox, for looking for stray files.
    std::set<std::string> SandboxFiles()
    {
        std::set<std::string> files;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Sandbox, ignored))
            files.insert(entry.path().string());
        return files;
    }
    /// The cached folder holds exactly these files and an info file listing them.
    void ExpectCachedFiles(const std::string& folder, const std::vector<ContainerFile>& files)
    {
        std::vector<std::string> listed;
        ASSERT_TRUE(CachingManager::ReadInfoFile(folder, nullptr, &listed)) << folder;
        std::vector<std::string> names;
        for (const ContainerFile& file : files)
        {
            names.push_back(file.name);
            EXPECT_EQ(ReadBytes(JoinPath(folder, file.name)), file.bytes) << file.name;
        }
        EXPECT_EQ(listed, names);
        std::set<std::string> onDisk;
        ListDirectory(folder, onDisk);
        EXPECT_EQ(onDisk.size(), files.size() + 1) << "the files and the info file";
        EXPECT_FALSE(FileExists(JoinPath(folder, "__lock")));
    }

    ReportCapture m_Reports;
};

TEST_F(WebStreamCacheTest, WritesTheFilesIntoTheCache)
{
    struct Case
    {
        const char* what;
        bool compressed;
        size_t piece;  // 0: one call
    };
    const Case cases[] = {
        {"compressed, one call", true, 0},
        {"stored, one call", false, 0},
        {"compressed, pieces from a thread", true, 5003},
        {"stored, pieces from a thread", false, 5003},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<ContainerFile> files = SeveralFiles(31);
        ContainerOptions options;
        options.compressed = c.compressed;
        options.levels = 2;
        const Container container = MakeContainer(files, options);

        StreamHandle stream(kUrl, kVersion, 0);
        std::thread producer;
        if (c.piece == 0)
            stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        else
            producer = FeedFromThread(*stream, container.bytes, c.piece);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        if (producer.joinable())
            producer.join();

        EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
        EXPECT_TRUE(stream->IsFinished());
        EXPECT_EQ(stream->GetCacheURL(), kUrl);
        EXPECT_EQ(stream->GetAvailableLevels(), 2);
        ASSERT_NE(stream->GetReader(), nullptr);
        EXPECT_EQ(stream->GetReader()->GetKind(),
                  c.compressed ? kFileStreamCompressedDiskCache : kFileStreamUncompressedDiskCache);
        {
            FileStream& reader = *stream->GetReader();
            Mutex::AutoLock lock(reader.GetEntryLock());
            ASSERT_EQ(reader.GetEntries().size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
            {
                EXPECT_EQ(reader.GetEntries()[i].name, files[i].name);
                EXPECT_EQ(reader.GetEntries()[i].blocks, nullptr);
            }
        }

        const std::string folder = Destination();
        ExpectCachedFiles(folder, files);
        EXPECT_TRUE(TempEntries().empty());
        bool recorded = false;
        for (const CachedFolderRecord& record : GetCachingManager().GetCurrentCache().GetRecords())
            recorded |= record.path == folder && record.size == static_cast<uint32_t>(GetFolderSize(folder));
        EXPECT_TRUE(recorded);
        EXPECT_GE(m_Reports.PrintedCount(std::string(kUrl) + " cached to " + folder), 1);
        stream.Reset();
        ASSERT_TRUE(RemovePath(folder));
    }
}

TEST_F(WebStreamCacheTest, NothingStaysInTempWhenTheStreamFailsOrIsDestroyed)
{
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        ContainerOptions options;
        options.compressed = compressed;
        const Container whole = MakeContainer(SeveralFiles(31), options);

        // Cut short: the length check fails and the half-written folder goes.
        {
            options.truncate = static_cast<long>(whole.bytes.size()) - 1000;
            const Container cut = MakeContainer(SeveralFiles(31), options);
            StreamHandle stream(kUrl, kVersion, 0);
            stream->FeedData(cut.bytes.data(), cut.bytes.size(), VeltoWebStream::kFeedLastBytes);
            ASSERT_TRUE(UpdateUntilDone(*stream));
            stream->WaitForCompletion();
            EXPECT_EQ(stream->GetError(), "Bad file length.");
            EXPECT_TRUE(TempEntries().empty());
            EXPECT_FALSE(DirectoryExists(Destination()));
        }

        // Destroyed mid-download: while it writes, its folder is locked and
        // survives the clean-up of Temp; once destroyed, nothing is left.
        {
            options.truncate = -1;
            const Container large = MakeContainer({{"CAB-large", NoiseBytes(4 * kDiskCacheChunk, 34)}}, options);
            ASSERT_GT(large.bytes.size(), 2 * kDiskCacheChunk);
            StreamHandle stream(kUrl, kVersion, 0);
            stream->FeedData(large.bytes.data(), 2 * kDiskCacheChunk, VeltoWebStream::kFeedMoreToCome);
            ASSERT_TRUE(WaitForProcessedBytes(*stream, 2 * kDiskCacheChunk - large.headerSize));
            const std::set<std::string> temp = TempEntries();
            ASSERT_EQ(temp.size(), 1u);
            const std::string folder = *temp.begin();
            EXPECT_TRUE(FileExists(JoinPath(folder, "__lock")));
            EXPECT_TRUE(IsPathLocked(folder));
            CachingManager::CleanTempFolder();
            EXPECT_TRUE(DirectoryExists(folder));
            stream.Reset();
            EXPECT_TRUE(TempEntries().empty());
            EXPECT_FALSE(DirectoryExists(Destination()));
        }
    }
}

TEST_F(WebStreamCacheTest, TooLittleCacheSpaceDeliversFromMemory)
{
    GetCachingManager().SetMaximumAvailableDiskSpace(1000);
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        const std::vector<ContainerFile> files = SeveralFiles(31);
        ContainerOptions options;
        options.compressed = compressed;
        const Container container = MakeContainer(files, options);
        StreamHandle stream(kUrl, kVersion, 0);
        stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        stream->WaitForCompletion();
        EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
        EXPECT_EQ(stream->GetCacheURL(), "");
        EXPECT_TRUE(stream->GetReader()->IsMemoryBacked());
        EXPECT_TRUE(SameFiles(ListedFiles(*stream->GetReader()), files));
        EXPECT_FALSE(DirectoryExists(Destination()));
        EXPECT_TRUE(TempEntries().empty());
    }
}

TEST_F(WebStreamCacheTest, RefusesFileNamesThatAreNotPlainNames)
{
    struct Case
    {
        std::vector<std::string> names;
        bool compressed;
    };
    const Case cases[] = {
        {{"CAB-fine", "../escape"}, true},
        {{"../../../escape"}, false},
        {{"sub/file"}, true},
        {{"/tmp/escape"}, false},
        {{"__lock"}, false},
        {{"__info"}, true},
        {{""}, false},
        {{"CAB-twice", "CAB-twice"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.names.back());
        std::vector<ContainerFile> files;
        for (size_t i = 0; i < c.names.size(); ++i)
            files.push_back({c.names[i], TextBytes(3000, 40 + static_cast<unsigned>(i))});
        ContainerOptions options;
        options.compressed = c.compressed;
        const Container container = MakeContainer(files, options);
        const std::set<std::string> before = SandboxFiles();

        StreamHandle stream(kUrl, kVersion, 0);
        stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_NE(stream->GetError().find("is not a plain file name"), std::string::npos) << stream->GetError();
        EXPECT_TRUE(TempEntries().empty());
        EXPECT_FALSE(DirectoryExists(Destination()));
        // Only the cache's own folders may have appeared.
        for (const std::string& path : SandboxFiles())
            EXPECT_TRUE(before.count(path) != 0 || path == m_Root || path == JoinPath(m_Root, "Temp")) << path;
        EXPECT_FALSE(FileExists("/tmp/escape"));
    }
}

// The writer keeps one file open at a time; a directory out of offset order
// (or with files sharing bytes) makes it switch back and forth.
TEST_F(WebStreamCacheTest, WritesDirectoriesInAnyOffsetOrder)
{
    const std::vector<UInt8> early = NoiseBytes(200000, 50);
    const std::vector<UInt8> late = NoiseBytes(150000, 51);
    std::vector<DirectoryRow> rows = {
        {"CAB-late", 0, static_cast<UInt32>(late.size())},
        {"CAB-early", 0, static_cast<UInt32>(early.size())},
        {"CAB-early-again", 0, static_cast<UInt32>(early.size())},
        {"CAB-nothing", 0, 0},
    };
    const UInt32 directorySize = static_cast<UInt32>(EncodeDirectory(rows).size());
    rows[0].offset = directorySize + static_cast<UInt32>(early.size());
    rows[1].offset = directorySize;
    rows[2].offset = directorySize;
    rows[3].offset = directorySize + 10;
    std::vector<UInt8> decoded = EncodeDirectory(rows);
    decoded.insert(decoded.end(), early.begin(), early.end());
    decoded.insert(decoded.end(), late.begin(), late.end());
    const std::vector<UInt8> container = BuildStoredContainer(decoded, {static_cast<UInt32>(decoded.size())});

    StreamHandle stream(kUrl, kVersion, 0);
    stream->FeedData(container.data(), container.size(), VeltoWebStream::kFeedLastBytes);
    ASSERT_TRUE(UpdateUntilDone(*stream));
    EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
    EXPECT_EQ(stream->GetReader()->GetKind(), kFileStreamUncompressedDiskCache);
    ExpectCachedFiles(Destination(),
                      {{"CAB-late", late}, {"CAB-early", early}, {"CAB-early-again", early}, {"CAB-nothing", {}}});
}

TEST_F(WebStreamCacheTest, ReplacesAnEarlierDownloadOfTheSameAddress)
{
    const std::vector<ContainerFile> first = {{"CAB-old", TextBytes(4000, 60)}, {"CAB-gone", TextBytes(4000, 61)}};
    const std::vector<ContainerFile> second = {{"CAB-new", TextBytes(7000, 62)}};
    for (const std::vector<ContainerFile>* files : {&first, &second})
    {
        const Container container = MakeContainer(*files);
        StreamHandle stream(kUrl, kVersion, 0);
        stream->FeedData(container.bytes.data(), container.bytes.size(), VeltoWebStream::kFeedLastBytes);
        ASSERT_TRUE(UpdateUntilDone(*stream));
        ASSERT_FALSE(stream->HasFailed()) << stream->GetError();
    }
    const std::string folder = Destination();
    ExpectCachedFiles(folder, second);
    int records = 0;
    for (const CachedFolderRecord& record : GetCachingManager().GetCurrentCache().GetRecords())
        records += record.path == folder ? 1 : 0;
    EXPECT_EQ(records, 1);
    EXPECT_EQ(GetCachingManager().GetSpaceUsed(), static_cast<uint64_t>(GetFolderSize(folder)));
}

} // namespace

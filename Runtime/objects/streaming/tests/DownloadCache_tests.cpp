// The caches, their scan, budget and expiry, the manager and the cache index.

#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/CacheIndex.h"
#include "Runtime/objects/streaming/CacheInfoFiles.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/tests/CacheTestSupport.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t kDelay = DownloadCache::kMaxExpirationDelay;

// Keeps the order of GetRecords, so a comparison with a list of paths also checks which folder is
// evicted first.
std::vector<std::string> RecordPaths(DownloadCache& cache)
{
    std::vector<std::string> paths;
    for (const CachedFolderRecord& record : cache.GetRecords())
        paths.push_back(record.path);
    return paths;
}

// Adds the sizes up afresh, to be compared with the count the cache itself keeps in GetBytesUsed.
uint64_t SumOfRecordSizes(DownloadCache& cache)
{
    uint64_t sum = 0;
    for (const CachedFolderRecord& record : cache.GetRecords())
        sum += record.size;
    return sum;
}

// Counts only lines that end in a newline: "5\n1\n0\n" gives three lines, while "5\n1" gives just
// "5". A last line that was cut short therefore shows up as a wrong number of lines.
std::vector<std::string> CacheInfoLines(const std::string& folder)
{
    std::vector<std::string> lines;
    const std::string text = ReadTestFile(JoinPath(folder, "__info"));
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    return lines;
}

/// A cache whose folders are made by the test before the scan runs.
class DownloadCacheTest : public CacheTest
{
protected:
    // Folders made before this call are found by the scan. Folders made after it get a record only
    // through AddFolderRecord, because the scan has already ended when this returns.
    DownloadCache& StartManager()
    {
        DownloadCache& cache = GetCachingManager().GetCurrentCache();
        WaitUntilReady(cache);
        return cache;
    }
    std::string Shared(const std::string& folder) { return m_Root + "/Shared/" + folder; }
};

TEST_F(DownloadCacheTest, ScanRecordsFoldersOldestFirstAndDropsExpiredOnes)
{
    const int32_t now = GetCurrentTimeSeconds();
    const int32_t recent = now - 10;
    const int32_t older = now - 1000;
    // 100 seconds past the longest delay, so the scan has to delete the folder even if the test
    // runs slowly.
    const int32_t expired = now - kDelay - 100;
    const std::string a = MakeCachedFolder("Shared", "a", {{"data", 100}}, &recent);
    const std::string b = MakeCachedFolder("Shared", "b", {{"data", 200}}, &expired);
    const std::string c = MakeCachedFolder("Shared", "c", {{"data", 300}}, nullptr);  // no info: time 0
    const std::string d = MakeCachedFolder("Shared", "d", {{"data", 50}}, &older);
    WriteTestFile(m_Root + "/Shared/loose-file", "not a folder");
    // The sizes are measured on disk before the manager starts, since a folder with an info file
    // holds more than its data: a is larger than 100 bytes.
    const int32_t sizeA = GetFolderSize(a), sizeC = GetFolderSize(c), sizeD = GetFolderSize(d);

    CachingManager& manager = GetCachingManager();
    DownloadCache& cache = StartManager();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(manager.GetEnabled());
    EXPECT_EQ(cache.GetName(), "Shared");
    EXPECT_EQ(manager.GetMaximumAvailableDiskSpace(), INT64_MAX);

    EXPECT_FALSE(DirectoryExists(b));
    // The order follows the times 0, now - 1000 and now - 10. The exact list also shows that
    // neither the expired folder nor the loose file got a record.
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{c, d, a}));
    const std::vector<CachedFolderRecord> records = cache.GetRecords();
    EXPECT_EQ(records[0].lastUsed, 0);
    EXPECT_EQ(records[1].lastUsed, older);
    EXPECT_EQ(records[2].lastUsed, recent);
    EXPECT_EQ(manager.GetSpaceUsed(), static_cast<uint64_t>(sizeA + sizeC + sizeD));

    // The end of the scan stores the cache's info: expiration, format, oldest time.
    const std::vector<std::string> lines = CacheInfoLines(m_Root + "/Shared");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "1");
    // The oldest time is 0 because c has no info file; without c it would be the time of d.
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(std::strtoll(lines[0].c_str(), nullptr, 10), cache.GetExpirationTime());
}

TEST_F(DownloadCacheTest, RecordsOfEqualTimeKeepTheirOrderAndMovingAFolderReordersIt)
{
    // The scan ends before the folders exist, so the records below come only from the calls in
    // this test.
    DownloadCache& cache = StartManager();
    const int32_t t = GetCurrentTimeSeconds() - 5;
    const std::string x = MakeCachedFolder("Shared", "x", {{"f", 1}}, &t);
    const std::string y = MakeCachedFolder("Shared", "y", {{"f", 1}}, &t);
    const std::string z = MakeCachedFolder("Shared", "z", {{"f", 1}}, &t);
    for (const std::string& folder : {x, y, z})
        cache.AddFolderRecord(folder, 10);
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{x, y, z}));

    cache.MarkFolderUsed(x, t);  // same time: taken out and put after its equals
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{y, z, x}));
    // One second older than the others is enough to move z from the middle of the list to its
    // front.
    cache.MarkFolderUsed(z, t - 1);
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{z, y, x}));
    cache.MarkFolderUsed(m_Root + "/Shared/unknown", 0);  // no record: nothing happens
    EXPECT_EQ(RecordPaths(cache).size(), 3u);
    // AddFolderRecord counts the size it is given, not the size on disk: three times 10 is 30,
    // although each folder's data is one byte.
    EXPECT_EQ(cache.GetBytesUsed(), 30u);
}

TEST_F(DownloadCacheTest, AFolderRecordedAgainReplacesItsRecord)
{
    DownloadCache& cache = StartManager();
    const std::string folder = MakeCachedFolder("Shared", "again", {{"f", 10}}, nullptr);
    cache.AddFolderRecord(folder, 100);
    cache.AddFolderRecord(folder, 40);  // the same download written a second time
    // The second size takes the place of the first, 40 and not 140. Adding both would make the
    // cache look fuller than it is and evict folders too early.
    EXPECT_EQ(cache.GetBytesUsed(), 40u);
    ASSERT_EQ(cache.GetRecords().size(), 1u);
    EXPECT_EQ(cache.GetRecords()[0].size, 40u);

    EXPECT_TRUE(cache.RemoveFolderRecord(folder));
    // The first call already took the record out, so there is nothing left to subtract from the
    // count.
    EXPECT_FALSE(cache.RemoveFolderRecord(folder));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
    EXPECT_TRUE(DirectoryExists(folder));  // forgetting a record leaves the disk alone
}

TEST_F(DownloadCacheTest, AnExpiredFolderRegisteredLaterIsRemovedAndNotCounted)
{
    DownloadCache& cache = StartManager();
    const int32_t expired = GetCurrentTimeSeconds() - kDelay - 1;
    const std::string folder = MakeCachedFolder("Shared", "late", {{"f", 10}}, &expired);
    // The call passes no time, so the age has to come from the folder itself. At one second past
    // the delay the folder is deleted, and the 123 bytes never reach the count.
    cache.AddFolderRecord(folder, 123);
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
    EXPECT_TRUE(cache.GetRecords().empty());
}

TEST_F(DownloadCacheTest, LoweringTheBudgetEvictsOldestUnlockedFoldersAtTheNextRequest)
{
    const int32_t now = GetCurrentTimeSeconds();
    const int32_t t1 = now - 300, t2 = now - 200, t3 = now - 100;
    const std::string noInfo = MakeCachedFolder("Shared", "n", {{"f", 400}}, nullptr);
    const std::string oldest = MakeCachedFolder("Shared", "o", {{"f", 300}}, &t1);
    const std::string locked = MakeCachedFolder("Shared", "l", {{"f", 200}}, &t2);
    const std::string newest = MakeCachedFolder("Shared", "w", {{"f", 100}}, &t3);
    CachingManager& manager = GetCachingManager();
    DownloadCache& cache = StartManager();
    // All four folders are counted here. The budgets below are worked out from this figure, so it
    // has to be read after the scan and before the first eviction.
    const int64_t used = static_cast<int64_t>(manager.GetSpaceUsed());
    const int64_t sizeNoInfo = GetFolderSize(noInfo), sizeOldest = GetFolderSize(oldest);
    const int64_t sizeLocked = GetFolderSize(locked);

    // Lowering the budget evicts nothing by itself.
    manager.SetMaximumAvailableDiskSpace(used - sizeNoInfo - 1);
    // Free space is the budget less the bytes used: (used - sizeNoInfo - 1) - used, which is below
    // zero by sizeNoInfo + 1.
    EXPECT_LT(manager.GetSpaceFree(), 0);
    EXPECT_TRUE(DirectoryExists(noInfo));

    // The folder without info goes first, then the oldest; no more than needed.
    EXPECT_TRUE(cache.FreeSpaceFor(0));
    // Without this folder the cache is still one byte over its budget, so the next oldest has to
    // go too. After that the rest fits, and the two newer folders stay.
    EXPECT_FALSE(DirectoryExists(noInfo));
    EXPECT_FALSE(DirectoryExists(oldest));
    EXPECT_TRUE(DirectoryExists(locked));
    EXPECT_TRUE(DirectoryExists(newest));
    EXPECT_EQ(manager.GetSpaceUsed(), static_cast<uint64_t>(used - sizeNoInfo - sizeOldest));
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{locked, newest}));

    // A folder in use stays; eviction passes over it and still cannot make room.
    File lockFile;
    // The lock is on a data file inside the folder; that alone marks the whole folder as in use.
    ASSERT_TRUE(lockFile.Open(locked + "/f", kFileModeRead));
    ASSERT_TRUE(lockFile.Lock(true, false));
    manager.SetMaximumAvailableDiskSpace(0);
    // With a budget of 0 each folder would have to go. The newest one does, but the locked one
    // still takes up space, so the request fails although something was freed.
    EXPECT_FALSE(cache.FreeSpaceFor(0));
    EXPECT_TRUE(DirectoryExists(locked));
    EXPECT_FALSE(DirectoryExists(newest));
    EXPECT_EQ(RecordPaths(cache), std::vector<std::string>{locked});
    EXPECT_EQ(manager.GetSpaceUsed(), static_cast<uint64_t>(sizeLocked));
    // The lock has to be released here, or the eviction expected at the end of the test could not
    // happen.
    lockFile.Unlock();
    lockFile.Close();

    // Room for the request decides, not only a non-negative balance.
    manager.SetMaximumAvailableDiskSpace(sizeLocked + 10);
    // Exactly 10 bytes are free, so a request for 10 fits and nothing is evicted.
    EXPECT_TRUE(cache.FreeSpaceFor(10));
    EXPECT_TRUE(DirectoryExists(locked));
    // One byte more than is free. The last folder goes, and the 11 bytes then fit into a budget of
    // sizeLocked + 10.
    EXPECT_TRUE(cache.FreeSpaceFor(11));
    EXPECT_FALSE(DirectoryExists(locked));
    EXPECT_EQ(manager.GetSpaceUsed(), 0u);
}

TEST_F(DownloadCacheTest, ARecordWhoseFolderVanishedIsDroppedWhenRoomIsNeeded)
{
    const std::string gone = MakeCachedFolder("Shared", "gone", {{"f", 500}}, nullptr);
    const int32_t t = GetCurrentTimeSeconds();
    const std::string kept = MakeCachedFolder("Shared", "kept", {{"f", 5}}, &t);
    CachingManager& manager = GetCachingManager();
    DownloadCache& cache = StartManager();
    // Deleted behind the cache's back once the scan has recorded it, so its bytes are still
    // counted.
    ASSERT_TRUE(RemovePath(gone));
    // The budget is exactly the size of the kept folder: only the bytes of the vanished one put
    // the cache over it.
    manager.SetMaximumAvailableDiskSpace(GetFolderSize(kept));
    EXPECT_TRUE(cache.FreeSpaceFor(0));
    // The vanished folder has time 0 and comes first. Dropping its record has to lower the count
    // although nothing is left to delete, or the kept folder would be evicted as well.
    EXPECT_EQ(RecordPaths(cache), std::vector<std::string>{kept});
    EXPECT_TRUE(DirectoryExists(kept));
}

TEST_F(DownloadCacheTest, ExpirationDelayIsClampedWithAnError)
{
    CachingManager& manager = GetCachingManager();
    DownloadCache& cache = StartManager();
    // Nothing has been cached yet, so the cache's folder is made by hand to give the info file
    // read at the end a place.
    ASSERT_TRUE(CreateDirectoryRecursive(m_Root + "/Shared"));
    // Starts after the manager, so messages from its start are not counted.
    LogCapture capture;

    // The limit of 12960000 seconds is 150 days. A longer delay is cut to it, not refused.
    manager.SetExpirationDelay(20000000);
    EXPECT_EQ(capture.Count("Cache expiration may not be higher then 12960000"), 1);
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(manager.GetExpirationDelay(), 12960000);

    manager.SetExpirationDelay(3600);
    // Still the one entry from before: a delay within the limit logs nothing.
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(manager.GetExpirationDelay(), 3600);
    // The expiration is dated again from now and stored.
    const int64_t now = GetCurrentTimeSeconds();
    // The clock is read after the delay was set, so the stored time can be a little below now +
    // 3600 but not above it. Two seconds are allowed for that gap.
    EXPECT_GE(cache.GetExpirationTime(), now + 3600 - 2);
    EXPECT_LE(cache.GetExpirationTime(), now + 3600);
    const std::vector<std::string> lines = CacheInfoLines(m_Root + "/Shared");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::strtoll(lines[0].c_str(), nullptr, 10), cache.GetExpirationTime());
}

TEST_F(DownloadCacheTest, CreatingACacheRefreshesItsOwnInfoFile)
{
    // An existing cache whose stored expiration is close: using it again
    // dates it from now, in its own info file and not in the root's.
    const int32_t now = GetCurrentTimeSeconds();
    // Expires in five seconds, so the cache is still alive when it is opened, and a date kept from
    // this file could not pass the check below.
    WriteTestFile(m_Root + "/Shared/__info", FormatCacheInfo(now + 5, 0));
    DownloadCache& cache = StartManager();
    // The clock was read before the cache was opened, which makes now + kDelay a lower bound
    // however long the start takes.
    EXPECT_GE(cache.GetExpirationTime(), now + kDelay);
    EXPECT_FALSE(FileExists(m_Root + "/__info"));
    const std::vector<std::string> lines = CacheInfoLines(m_Root + "/Shared");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::strtoll(lines[0].c_str(), nullptr, 10), cache.GetExpirationTime());
}

TEST_F(DownloadCacheTest, ANewCacheWithoutFolderTakesTheDefaultsAndWritesNothing)
{
    const int32_t now = GetCurrentTimeSeconds();
    CachingManager& manager = GetCachingManager();
    manager.CreateCache("Other", 1000);
    DownloadCache& cache = manager.GetCurrentCache();
    WaitUntilReady(cache);
    EXPECT_EQ(cache.GetName(), "Other");
    EXPECT_EQ(manager.GetMaximumAvailableDiskSpace(), 1000);
    EXPECT_EQ(manager.GetSpaceFree(), 1000);
    EXPECT_EQ(manager.GetExpirationDelay(), kDelay);
    EXPECT_GE(cache.GetExpirationTime(), now + kDelay);
    // Has to be checked before GetPath is called with true below, which creates the folder.
    EXPECT_FALSE(DirectoryExists(m_Root + "/Other"));
    // With false the path is only worked out; with true the same path is returned and its folder
    // is made, including the cache's own folder above it.
    EXPECT_EQ(cache.GetPath("h", false), m_Root + "/Other/h");
    EXPECT_EQ(cache.GetPath("h", true), m_Root + "/Other/h");
    EXPECT_TRUE(DirectoryExists(m_Root + "/Other/h"));
}

TEST_F(DownloadCacheTest, StoppingAScanMidWayIsSafeOnEveryPath)
{
    // Enough folders that the scan is still running when it is stopped.
    for (int i = 0; i < 300; ++i)
        MakeCachedFolder("Shared", "f" + std::to_string(i), {{"a", 1}, {"b", 1}}, nullptr);

    // Replacing the cache, destroying the manager, cleaning: each ends the scan.
    GetCachingManager().CreateCache("Other", 10);
    EXPECT_EQ(GetCachingManager().GetCurrentCache().GetName(), "Other");
    // The next GetCachingManager call builds a new manager that starts on "Shared" again, so
    // cleaning also meets a fresh scan of the 300 folders.
    DestroyCachingManagerForTests();

    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.CleanCache());
    // Nothing waited for the scan: CleanCache itself has to end it before it returns. A scan that
    // ran on could record folders that are already deleted.
    EXPECT_TRUE(manager.IsReady());
    EXPECT_FALSE(DirectoryExists(m_Root + "/Shared"));
    EXPECT_EQ(manager.GetSpaceUsed(), 0u);
    EXPECT_TRUE(manager.GetCurrentCache().GetRecords().empty());
}

TEST_F(DownloadCacheTest, RecordChangesRacingTheScanKeepTheCountRight)
{
    std::vector<std::string> folders;
    for (int i = 0; i < 200; ++i)
        folders.push_back(MakeCachedFolder("Shared", "r" + std::to_string(i), {{"a", 3}}, nullptr));
    // The cache is taken directly and not through StartManager, which would wait until the scan is
    // over and leave nothing to race with.
    DownloadCache& cache = GetCachingManager().GetCurrentCache();
    // While the scan records folders, the main thread records, forgets and
    // records them again.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (const std::string& folder : folders)
        {
            // The size 7 is made up, while the scan measures the folder. If both record it, only
            // one of the two sizes may stay in the count.
            cache.AddFolderRecord(folder, 7);
            cache.RemoveFolderRecord(folder);
        }
    }
    WaitUntilReady(cache);
    // Which folders still have a record depends on timing, so the test checks only what must hold
    // in any order: the count equals the sum of the records.
    EXPECT_EQ(cache.GetBytesUsed(), SumOfRecordSizes(cache));
    std::vector<std::string> paths = RecordPaths(cache);
    // Sorting puts equal paths next to each other, where adjacent_find can see them.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end()) << "a folder recorded twice";
}

TEST_F(DownloadCacheTest, CleaningALockedCacheFails)
{
    MakeCachedFolder("Shared", "busy", {{"f", 10}}, nullptr);
    CachingManager& manager = GetCachingManager();
    StartManager();
    File lockFile;
    ASSERT_TRUE(lockFile.Open(m_Root + "/Shared/busy/f", kFileModeRead));
    ASSERT_TRUE(lockFile.Lock(true, false));
    // One locked file is enough to make the whole clean report failure.
    EXPECT_FALSE(manager.CleanCache());
    EXPECT_TRUE(DirectoryExists(m_Root + "/Shared/busy"));
    // The folder that stayed is still on disk, so its bytes have to stay in the count as well.
    EXPECT_GT(manager.GetSpaceUsed(), 0u);
    lockFile.Unlock();
    lockFile.Close();
    EXPECT_TRUE(manager.CleanCache());
    EXPECT_EQ(manager.GetSpaceUsed(), 0u);
    // Nothing left to remove is as good as removed.
    EXPECT_TRUE(manager.CleanCache());
}

TEST_F(DownloadCacheTest, TempFoldersOfUnfinishedDownloadsGoWhenTheManagerStarts)
{
    const std::string writing = m_Root + "/Temp/writing";
    const std::string abandoned = m_Root + "/Temp/abandoned";
    const std::string noLock = m_Root + "/Temp/nolock";
    WriteTestFile(writing + "/__lock", "");
    WriteTestFile(writing + "/part", "data");
    WriteTestFile(abandoned + "/__lock", "");
    WriteTestFile(abandoned + "/part", "data");
    WriteTestFile(noLock + "/part", "data");
    WriteTestFile(m_Root + "/Temp/stray-file", "x");
    File writer;
    // Holding this lock is what marks a download as still being written.
    ASSERT_TRUE(writer.Open(writing + "/__lock", kFileModeReadWrite));
    ASSERT_TRUE(writer.Lock(true, false));

    // Getting the manager for the first time is what sweeps the folder; no other call is needed.
    GetCachingManager();
    EXPECT_TRUE(FileExists(writing + "/part"));
    // It has a lock file too, but nobody holds it. The lock decides, not the presence of the file.
    EXPECT_FALSE(DirectoryExists(abandoned));
    EXPECT_FALSE(DirectoryExists(noLock));
    EXPECT_FALSE(FileExists(m_Root + "/Temp/stray-file"));

    writer.Unlock();
    writer.Close();
    // The manager already exists and does not sweep again by itself, so the sweep is called
    // directly. With the lock released, the folder now counts as abandoned.
    CachingManager::CleanTempFolder();
    EXPECT_FALSE(DirectoryExists(writing));
}

// Adds one address, whose folder name depends on the version, for the tests that reach a cached
// download by address and version.
class CachedDownloadTest : public DownloadCacheTest
{
protected:
    static constexpr const char* kUrl = "http://127.0.0.1/bundles/level.bundle?token=1";
    std::string FolderOf(int version) { return Shared(GetCachedFolderName(kUrl, version)); }
};

TEST_F(CachedDownloadTest, AVersionIsCachedWhenItsFolderInfoIsValid)
{
    CachingManager& manager = GetCachingManager();
    StartManager();
    // Asked before the folder exists, to show that the answer below comes from the folder made in
    // between.
    EXPECT_FALSE(manager.IsVersionCached(kUrl, 2));

    const int32_t t = GetCurrentTimeSeconds();
    // Made after the scan and never recorded: the folder on disk is enough for the version to
    // count as cached.
    MakeCachedFolder("Shared", GetCachedFolderName(kUrl, 2), {{"CAB-1", 10}}, &t);
    EXPECT_TRUE(manager.IsVersionCached(kUrl, 2));
    // The query does not count either: this address has no "?token=1" and still leads to the same
    // folder.
    EXPECT_TRUE(manager.IsVersionCached("http://other.host/level.bundle", 2));  // same last component
    EXPECT_FALSE(manager.IsVersionCached(kUrl, 3));

    LogCapture quiet;
    // The folder and its data file are still there, but the info now names a path outside the
    // folder. Such info is not accepted, and the version counts as not cached.
    WriteTestFile(FolderOf(2) + "/__info", "-1\n1\n1\n../../escape\n");
    EXPECT_FALSE(manager.IsVersionCached(kUrl, 2));
}

TEST_F(CachedDownloadTest, MarkingAsUsedDatesTheInfoAndTheRecord)
{
    const int32_t now = GetCurrentTimeSeconds();
    const int32_t older = now - 6000, old = now - 5000;
    const std::string folder = MakeCachedFolder("Shared", GetCachedFolderName(kUrl, 0), {{"CAB-1", 10}}, &older);
    const std::string other = MakeCachedFolder("Shared", "other", {{"x", 10}}, &old);
    CachingManager& manager = GetCachingManager();
    DownloadCache& cache = StartManager();
    // The folder to be marked is the older of the two, so it starts at the front, next to be
    // evicted.
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{folder, other}));

    EXPECT_TRUE(manager.MarkAsUsed(kUrl, 0));
    // Used just now, it moves behind the other folder and would be evicted last.
    EXPECT_EQ(RecordPaths(cache), (std::vector<std::string>{other, folder}));
    int32_t time = 0;
    std::vector<std::string> names;
    // Reads the file back from disk: a new time only in the record would be lost at the next
    // start. The list of names has to survive the rewrite.
    ASSERT_TRUE(CachingManager::ReadInfoFile(folder, &time, &names));
    EXPECT_GE(time, now);
    EXPECT_EQ(names, std::vector<std::string>{"CAB-1"});

    EXPECT_FALSE(manager.MarkAsUsed(kUrl, 9));  // nothing cached: not reported as done
}

TEST_F(CachedDownloadTest, NoBackupFlagFollowsTheListedFiles)
{
    const int32_t t = GetCurrentTimeSeconds();
    const std::string folder = MakeCachedFolder("Shared", GetCachedFolderName(kUrl, 1), {{"CAB-1", 4}, {"CAB-2", 4}}, &t);
    // Written after the info file, which therefore does not list it.
    WriteTestFile(folder + "/unlisted", "x");
    const std::string probe = folder + "/CAB-1";
    const uint8_t one = 1;
    // Tries an attribute of its own first, so that a file system without user attributes skips the
    // test and does not fail it.
    if (setxattr(probe.c_str(), "user.velto-probe", &one, 1, 0) != 0)
        GTEST_SKIP() << "the test folder's file system keeps no user attributes";

    const auto hasMark = [](const std::string& path) {
        uint8_t value = 0;
        // getxattr returns the length of the value, or -1 when the attribute is missing. A file
        // counts as marked only if it holds exactly one byte and that byte is 1.
        return getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, 1) == 1 && value == 1;
    };
    CachingManager& manager = GetCachingManager();
    StartManager();
    EXPECT_TRUE(manager.SetNoBackupFlag(kUrl, 1));
    EXPECT_TRUE(hasMark(folder + "/CAB-1"));
    EXPECT_TRUE(hasMark(folder + "/CAB-2"));
    EXPECT_FALSE(hasMark(folder + "/unlisted"));
    EXPECT_TRUE(manager.ResetNoBackupFlag(kUrl, 1));
    EXPECT_FALSE(hasMark(folder + "/CAB-1"));
    EXPECT_FALSE(hasMark(folder + "/CAB-2"));
    // Version 2 has no folder, so there are no files to mark and the call reports failure.
    EXPECT_FALSE(manager.SetNoBackupFlag(kUrl, 2));
}

class CacheIndexTest : public DownloadCacheTest
{
};

TEST_F(CacheIndexTest, ListsEveryLiveCacheAndRemovesExpiredOnes)
{
    const int32_t now = GetCurrentTimeSeconds();
    const int32_t t = now - 10;
    MakeCachedFolder("Shared", "a", {{"f", 100}}, &t);
    MakeCachedFolder("Levels", "b", {{"f", 200}}, &t);
    WriteTestFile(m_Root + "/Levels/__info", FormatCacheInfo(now + 1000, t));
    MakeCachedFolder("Stale", "c", {{"f", 300}}, &t);
    // The cache expired one second ago although the folder in it is only ten seconds old: the
    // cache's own date decides, and everything in it goes.
    WriteTestFile(m_Root + "/Stale/__info", FormatCacheInfo(now - 1, t));
    // Nobody holds this lock, yet the folder has to survive: building the index neither lists nor
    // sweeps "Temp".
    WriteTestFile(m_Root + "/Temp/x/__lock", "");
    WriteTestFile(m_Root + "/loose-file", "");

    const CacheIndexList& index = GetCacheIndex();
    std::vector<std::string> names;
    for (DownloadCache* cache : index)
    {
        // The caches may still be scanning when the index is returned; their byte counts are
        // complete only after this wait.
        WaitUntilReady(*cache);
        names.push_back(cache->GetName());
    }
    // "Levels" comes first, which the checks of index[0] below rely on.
    EXPECT_EQ(names, (std::vector<std::string>{"Levels", "Shared"}));
    EXPECT_FALSE(DirectoryExists(m_Root + "/Stale"));
    EXPECT_TRUE(DirectoryExists(m_Root + "/Temp/x"));
    // The date is the one stored in the info file. Listing a cache does not extend its life,
    // unlike opening it as the manager's current cache.
    EXPECT_EQ(index[0]->GetExpirationTime(), now + 1000);
    EXPECT_EQ(index[0]->GetBytesUsed(), static_cast<uint64_t>(GetFolderSize(m_Root + "/Levels/b")));
    EXPECT_EQ(&GetCacheIndex(), &index);  // built once

    // Removing a cache folder drops the index; the next request sees the change.
    EXPECT_TRUE(RemoveCacheFolder("Levels"));
    EXPECT_FALSE(DirectoryExists(m_Root + "/Levels"));
    // The list is fetched again here and not read through the earlier reference, since the removal
    // dropped the index that was built before.
    ASSERT_EQ(GetCacheIndex().size(), 1u);
    EXPECT_EQ(GetCacheIndex()[0]->GetName(), "Shared");
    EXPECT_FALSE(RemoveCacheFolder(""));  // never the whole root
    EXPECT_TRUE(DirectoryExists(m_Root));
}

TEST_F(CacheIndexTest, BuildingWithoutScansGivesReadyCaches)
{
    const int32_t t = GetCurrentTimeSeconds();
    MakeCachedFolder("Shared", "a", {{"f", 100}}, &t);
    CacheIndexList list;
    BuildCacheIndex(list, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0]->IsReady());
    // The folder holds 100 bytes of data, but without a scan nothing is recorded. A count of 0
    // here means "not measured", not "empty".
    EXPECT_EQ(list[0]->GetBytesUsed(), 0u);
    // A list filled by BuildCacheIndex belongs to the caller, who has to delete its caches.
    for (DownloadCache* cache : list)
        delete cache;
}

} // namespace

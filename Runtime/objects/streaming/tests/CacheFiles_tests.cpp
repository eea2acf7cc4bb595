// Folder names, paths below the cache root and the two info-file formats.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/CacheInfoFiles.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/Sha1Hex.h"
#include "Runtime/objects/streaming/tests/CacheTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Passes the length explicitly, so the digest covers the whole string even if it held a null
// character.
std::string Sha1Of(const std::string& text)
{
    return Sha1Hex(text.data(), text.size());
}
} // namespace

TEST(Sha1Hex, GivesTheStandardDigestAsLowerCaseHex)
{
    // The lengths exercise the padding. The 56-byte text no longer fits one 64-byte block together
    // with its end marker and 8-byte length, so it takes two. A million bytes fill exactly 15625
    // blocks, which leaves the padding a block of its own.
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // The message shows at most 20 characters, or a failure of the last case would print a
    // million.
    for (const auto& c : cases)
        EXPECT_EQ(Sha1Of(c.text), c.digest) << c.text.substr(0, 20);
}

TEST(CachedFolderName, DigestsTheLastUrlComponentWithoutQueryAndWithTheVersion)
{
    const struct
    {
        const char* url;
        int version;
        // The text whose SHA-1 is the expected folder name. The query is cut off before the
        // version is added, so "bundle.dat?v=1" with version 3 becomes "bundle.dat@3". Version 0
        // adds no suffix, while a negative one does. Host and folders do not count: equal file
        // names on two servers share a cache folder.
        const char* digested;
    } cases[] = {
        {"http://one.example.com/bundles/bundle.dat", 0, "bundle.dat"},
        {"https://two.example.org/bundle.dat?session=12&x=y", 0, "bundle.dat"},
        {"http://one.example.com/bundles/bundle.dat", 3, "bundle.dat@3"},
        {"http://one.example.com/bundle.dat?v=1", 3, "bundle.dat@3"},
        {"http://one.example.com/bundle.dat", -2, "bundle.dat@-2"},
        {"bundle.dat", 0, "bundle.dat"},
        {"http://one.example.com/", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCachedFolderName(c.url, c.version), Sha1Of(c.digested)) << c.url << " v" << c.version;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CachePathsTest : public CacheTest
{
};

TEST_F(CachePathsTest, PathsSitBelowTheRootAndAreMadeOnRequest)
{
    // An empty relative path is the root itself, with no slash at the end.
    EXPECT_EQ(GetCachePath("", false), m_Root);
    EXPECT_EQ(GetCachePath("Shared/abc", false), m_Root + "/Shared/abc");
    // Asking for a path with false must not touch the disk. The same call with true then makes
    // both missing levels.
    EXPECT_FALSE(DirectoryExists(m_Root + "/Shared/abc"));
    EXPECT_EQ(GetCachePath("Shared/abc", true), m_Root + "/Shared/abc");
    EXPECT_TRUE(DirectoryExists(m_Root + "/Shared/abc"));

    // A file in the way: the folder cannot be made.
    WriteTestFile(m_Root + "/blocked", "");
    // The failure shows only as an empty path, so callers have to check for it before they append
    // a name.
    EXPECT_EQ(GetCachePath("blocked/below", true), "");
}

TEST_F(CachePathsTest, TempFoldersAreNewUuidFoldersInTemp)
{
    const std::string first = GetTempCacheFolder();
    const std::string second = GetTempCacheFolder();
    // Two calls in a row must not share a folder, or two downloads could mix their files.
    EXPECT_NE(first, second);
    for (const std::string& folder : {first, second})
    {
        EXPECT_EQ(GetDirectoryPart(folder), m_Root + "/Temp");
        const std::string name = GetFileNamePart(folder);
        // A UUID is 128 bits, which makes 32 hex digits when written without dashes.
        EXPECT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;
        EXPECT_TRUE(DirectoryExists(folder));
    }
}

TEST_F(CachePathsTest, WithoutALibraryFolderNothingIsMadeAnywhere)
{
    // A file where the sandbox should be: there is no Library folder, and
    // the cache must not fall back to paths relative to the current folder.
    WriteTestFile(m_Sandbox + "-blocked", "");
    HostFoundation::SetSandboxRoot(m_Sandbox + "-blocked");
    EXPECT_EQ(GetCacheRoot(), "");
    EXPECT_EQ(GetCachePath("", false), "");
    EXPECT_EQ(GetCachePath("Shared", true), "");
    EXPECT_EQ(GetTempCacheFolder(), "");
    // These names are relative on purpose: joining "Shared" or "Temp" to an empty root would
    // create them in the current folder.
    EXPECT_FALSE(DirectoryExists("Shared"));
    EXPECT_FALSE(DirectoryExists("Temp"));
}

TEST_F(CachePathsTest, FolderSizeCountsNestedFilesButNotIgnoredNames)
{
    const std::string folder = m_Root + "/sized";
    WriteTestFile(folder + "/a", std::string(100, 'a'));
    WriteTestFile(folder + "/sub/b", std::string(30, 'b'));
    WriteTestFile(folder + "/sub/deeper/c", std::string(7, 'c'));
    WriteTestFile(folder + "/.hidden", std::string(1000, 'h'));
    WriteTestFile(folder + "/backup~", std::string(1000, 'h'));
    // 100 + 30 + 7 = 137. The two files of 1000 bytes are left out, one for its leading dot and
    // the other for its trailing tilde.
    EXPECT_EQ(GetFolderSize(folder), 137);
    // The size is that of a folder's contents, so a path to a file gives 0, as does a missing one.
    EXPECT_EQ(GetFolderSize(folder + "/a"), 0);
    EXPECT_EQ(GetFolderSize(folder + "/missing"), 0);
}

TEST(FolderInfoFile, ValidityRules)
{
    // The text holds a negative marker, a time, the number of names and then the names, one per
    // line. Time and names are compared only for valid rows; the values in the others are fillers.
    const struct
    {
        const char* text;
        bool valid;
        int32_t time;
        std::vector<std::string> names;
    } cases[] = {
        {"-1\n1234\n2\na.dat\nsub/b.dat\n", true, 1234, {"a.dat", "sub/b.dat"}},
        {"-1\n1234\n0\n", true, 1234, {}},
        {"-1\n1234\n3\na\nb\n", false, 0, {}},                // fewer names than counted
        {"-1\n1234\n3\na\nb\nc\nd\n", true, 1234, {"a", "b", "c"}},  // extra lines ignored
        {"-1\n\n1234\n\n\n1\n\na\n", true, 1234, {"a"}},      // empty lines skipped
        {"-1\n1234\n1\na", true, 1234, {"a"}},                // last line without its newline
        {"0\n1234\n0\n", false, 0, {}},                       // marker not negative
        {"7\n1234\n0\n", false, 0, {}},
        {"-1\n1234\n", false, 0, {}},                         // fewer than three lines
        {"", false, 0, {}},
        {"-1\n1234\n-1\n", false, 0, {}},                     // negative count
        {"-1\n1234\n2147483647\na\n", false, 0, {}},          // huge count
        {"-1\n1234\n1\n../escape\n", false, 0, {}},           // names must stay in the folder
        {"-1\n1234\n1\n/etc/passwd\n", false, 0, {}},
        {"-1\n1234\n2\nok\nsub/../../up\n", false, 0, {}},
    };
    LogCapture quiet;
    for (const auto& c : cases)
    {
        int32_t time = 0;
        // A marker value: a rejected text must leave the caller's list as it was, even when some
        // names were good before the bad one, as in the last row.
        std::vector<std::string> names = {"untouched"};
        EXPECT_EQ(ParseFolderInfo(c.text, "/cache/folder", &time, &names), c.valid) << c.text;
        // The same rule holds when only the time is asked for.
        EXPECT_EQ(ParseFolderInfo(c.text, "/cache/folder", nullptr, nullptr), c.valid) << c.text;
        if (c.valid)
        {
            EXPECT_EQ(time, c.time) << c.text;
            EXPECT_EQ(names, c.names) << c.text;
        }
        else
        {
            EXPECT_EQ(names, std::vector<std::string>{"untouched"}) << c.text;
        }
    }
}

TEST_F(CachePathsTest, FolderInfoFilesAreWrittenAndReadBack)
{
    const std::string folder = GetCachePath("Shared/f", true);
    const std::vector<std::string> names = {"a.dat", "sub/b.dat"};
    const std::string expected = "-1\n42\n2\na.dat\nsub/b.dat\n";
    // The result is the number of bytes written, here 3 + 3 + 2 + 6 + 10 = 24.
    EXPECT_EQ(CachingManager::WriteInfoFile(folder, names, 42), expected.size());
    EXPECT_EQ(ReadTestFile(folder + "/__info"), expected);

    int32_t time = 0;
    std::vector<std::string> read;
    EXPECT_TRUE(CachingManager::ReadInfoFile(folder, &time, &read));
    EXPECT_EQ(time, 42);
    EXPECT_EQ(read, names);

    // The clock is read on both sides of the write, and the stored time must lie between the two.
    // Equality is allowed because the time counts whole seconds. An empty list of names is valid
    // as well.
    const int32_t before = GetCurrentTimeSeconds();
    EXPECT_GT(CachingManager::WriteInfoFileNow(folder, {}), 0u);
    EXPECT_TRUE(CachingManager::ReadInfoFile(folder, &time, nullptr));
    EXPECT_GE(time, before);
    EXPECT_LE(time, GetCurrentTimeSeconds());

    EXPECT_FALSE(CachingManager::ReadInfoFile(m_Root + "/no-such-folder", &time, nullptr));
}

TEST_F(CachePathsTest, FolderInfoThatCannotBeStoredWritesNothing)
{
    const std::string folder = GetCachePath("Shared/f", true);
    // A name with a line break or an empty name would read back as another list.
    EXPECT_EQ(CachingManager::WriteInfoFile(folder, {"a", "b\nc"}, 1), 0u);
    // Written out, this would claim two names but hold one, since the reader skips empty lines,
    // and the file would be invalid. The list above would come back as "a" and "b", with "c"
    // ignored as an extra line.
    EXPECT_EQ(CachingManager::WriteInfoFile(folder, {"a", ""}, 1), 0u);
    EXPECT_FALSE(FileExists(folder + "/__info"));
    // A folder that does not exist: 0 bytes, and no report.
    LogCapture capture;
    EXPECT_EQ(CachingManager::WriteInfoFile(m_Root + "/missing/f", {"a"}, 1), 0u);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(CachePathsTest, CacheInfoKeepsNegativeTimesThroughTheUnsignedFormat)
{
    EXPECT_EQ(FormatCacheInfo(1700000000, 1600000000), "1700000000\n1\n1600000000\n");
    // The time is printed as an unsigned 64-bit number: 2^64 - 5 = 18446744073709551611. Reading
    // it back into 32 signed bits must give -5 again.
    EXPECT_EQ(FormatCacheInfo(-5, 0), "18446744073709551611\n1\n0\n");

    const std::string folder = GetCachePath("Shared", true);
    WriteTestFile(folder + "/__info", FormatCacheInfo(-5, 77));
    // Both start at 1, which is neither expected value, so the checks below pass only if the file
    // was really read.
    int32_t expiration = 1;
    int32_t oldest = 1;
    ReadCacheInfo(folder, expiration, oldest);
    EXPECT_EQ(expiration, -5);
    EXPECT_EQ(oldest, 77);
}

TEST_F(CachePathsTest, CacheInfoReadsOnlyWhatItHolds)
{
    const std::string folder = GetCachePath("Shared", true);
    const struct
    {
        const char* text;  // null: no file
        // 11 and 22 are the values set before the read, so they mark a field that the file did not
        // supply. In "500\n0\n600\n" the first number is still taken, but the 0 after it keeps 600
        // from being read.
        int32_t expiration;
        int32_t oldest;
    } cases[] = {
        {nullptr, 11, 22},
        {"", 11, 22},
        {"500\n", 500, 22},
        {"500\n0\n600\n", 500, 22},  // a format number that is not positive
        {"500\n1\n600\n", 500, 600},
        {"500\n1\n", 500, 22},
    };
    for (const auto& c : cases)
    {
        // Each row starts without a file, so the null row tests a missing one and no row sees the
        // text of another.
        RemovePath(folder + "/__info");
        if (c.text)
            WriteTestFile(folder + "/__info", c.text);
        int32_t expiration = 11;
        int32_t oldest = 22;
        ReadCacheInfo(folder, expiration, oldest);
        // The text is null in the first row and must not be streamed as a string.
        EXPECT_EQ(expiration, c.expiration) << (c.text ? c.text : "(none)");
        EXPECT_EQ(oldest, c.oldest) << (c.text ? c.text : "(none)");
    }
}

/*
 * Exercises the file helpers on real files, folders, links and pipes: whole-file reads and writes,
 * mappings, containment, listing, removal, renaming and lock probing. The fixture gives each test
 * its own temporary folder and a log capture, because some failures are reported to the log while
 * others are left to the caller, and the tests check which is which. Tests with relative paths set
 * the current directory first; the fixture resets it afterwards, as it would otherwise carry over
 * into the next test.
 */
#include "Runtime/core/utilities/FileUtilities.h"

#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Lists hidden names too, since a leftover temporary file could be one that ListDirectory skips. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> ListFolderNamesForTests(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

class FileUtilitiesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test builds its paths
    // on an empty root.
    void SetUp() override { ASSERT_FALSE(m_Temp.Path().empty()); }
    void TearDown() override { ResetCurrentDirectory(); }

    // The parent must exist, as mkdir makes one level. A failed ASSERT returns from this helper
    // only; the test itself goes on.
    void MakeFolder(const std::string& name) { ASSERT_EQ(mkdir((m_Temp / name).c_str(), 0755), 0) << name; }

    testsupport::TempFolder m_Temp;
    testsupport::LogCapture m_Log;
};

TEST_F(FileUtilitiesTest, WholeFileReads)
{
    testsupport::WriteText(m_Temp / "hundred", std::string(100, 'h'));
    testsupport::WriteText(m_Temp / "empty", "");
    MakeFolder("folder");

    EXPECT_EQ(FileSizeOf(m_Temp / "hundred"), 100);
    EXPECT_EQ(FileSizeOf(m_Temp / "empty"), 0);
    // A missing file has size 0 like an empty one, so the size alone cannot tell them apart.
    EXPECT_EQ(FileSizeOf(m_Temp / "missing"), 0);

    char buffer[100];
    // Asking for less than the file holds succeeds: 60 of the 100 bytes fill buffer[0] to
    // buffer[59].
    EXPECT_TRUE(ReadFileIntoBuffer(m_Temp / "hundred", buffer, 60));
    EXPECT_EQ(buffer[59], 'h');
    EXPECT_TRUE(ReadFileIntoBuffer(m_Temp / "hundred", buffer, 100));
    EXPECT_FALSE(ReadFileIntoBuffer(m_Temp / "missing", buffer, 1));

    std::string text = "stale";
    EXPECT_TRUE(ReadFileToString(m_Temp / "hundred", text));
    EXPECT_EQ(text, std::string(100, 'h'));
    EXPECT_TRUE(ReadFileToString(m_Temp / "empty", text));
    EXPECT_EQ(text, "");
    // The old text is planted again so that a failed read which left the output untouched would
    // show.
    text = "stale";
    EXPECT_FALSE(ReadFileToString(m_Temp / "missing", text));
    EXPECT_EQ(text, "");
    // A missing file is an answer, not a fault.
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileUtilitiesTest, WholeFileFaultsAreReported)
{
    testsupport::WriteText(m_Temp / "short", "abc");
    MakeFolder("folder");
    // A pipe no one writes: opening it to read once waited for ever.
    ASSERT_EQ(mkfifo((m_Temp / "pipe").c_str(), 0644), 0);
    char buffer[8];
    std::string text = "stale";
    struct Case
    {
        const char* what;
        bool result;
        const char* report;
    };
    // The helpers run while this array is initialised, in the order written, as braced lists are
    // evaluated left to right. Log entry i therefore belongs to case i, and the count is asserted
    // first because a missing or extra report would shift the pairs.
    const Case cases[] = {
        {"shorter than asked", ReadFileIntoBuffer(m_Temp / "short", buffer, 4), "fewer than the 4 asked for"},
        {"folder to buffer", ReadFileIntoBuffer(m_Temp / "folder", buffer, 1), "it is a folder"},
        {"folder to string", ReadFileToString(m_Temp / "folder", text), "it is a folder"},
        {"folder size", FileSizeOf(m_Temp / "folder") != 0, "it is a folder"},
        {"pipe to string", ReadFileToString(m_Temp / "pipe", text), "it is not a regular file"},
    };
    ASSERT_EQ(m_Log.Count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // For the folder size, false means that FileSizeOf gave 0; for the other cases it is the
        // helper's own result.
        EXPECT_FALSE(cases[i].result) << cases[i].what;
        EXPECT_NE(m_Log.Entries()[i].message.find(cases[i].report), std::string::npos) << m_Log.Entries()[i].message;
        EXPECT_EQ(m_Log.Entries()[i].type, kLogTypeError);
    }
    EXPECT_EQ(text, "");
}

TEST_F(FileUtilitiesTest, RegularFileReadsRefuseWhatIsNoFileOrTooLarge)
{
    testsupport::WriteText(m_Temp / "ten", "0123456789");
    testsupport::WriteText(m_Temp / "empty", "");
    MakeFolder("folder");
    ASSERT_EQ(mkfifo((m_Temp / "pipe").c_str(), 0644), 0);
    // Reads from /dev/zero never end, so the type has to be checked on what the link leads to, not
    // on the link.
    ASSERT_EQ(symlink("/dev/zero", (m_Temp / "zero").c_str()), 0);
    // Sparse: as large as it says without the disk.
    testsupport::WriteText(m_Temp / "huge", "");
    // 1LL << 40 is 1 TiB, so the refusal has to come from the size, before any attempt to read the
    // content into memory.
    ASSERT_EQ(truncate((m_Temp / "huge").c_str(), 1LL << 40), 0);
    // The limit is inclusive: the file of 10 bytes is read with limit 10 and refused with limit 9.
    const struct
    {
        const char* name;
        int64_t limit;
        const char* bytes; // null: refused with the reason
        const char* reason;
    } cases[] = {
        {"ten", 10, "0123456789", ""},
        {"empty", 10, "", ""},
        {"ten", 9, nullptr, "it holds 10 bytes, more than the 9 allowed"},
        {"huge", 1 << 20, nullptr, "more than the 1048576 allowed"},
        {"folder", 10, nullptr, "it is a folder, not a file"},
        {"pipe", 10, nullptr, "it is not a regular file"},
        {"zero", 10, nullptr, "it is not a regular file"},
        {"missing", 10, nullptr, "there is no such file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = "stale", error;
        const bool read = ReadRegularFile(m_Temp / c.name, c.limit, bytes, error);
        EXPECT_EQ(read, c.bytes != nullptr) << error;
        EXPECT_EQ(bytes, c.bytes != nullptr ? c.bytes : "");
        // An empty reason is found at position 0 of any text, so this check only bites for the
        // refused cases.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(m_Log.Count(), 0u) << "the caller reports";
}

TEST_F(FileUtilitiesTest, AMappedFileHoldsTheFilesBytesAndRefusesWhatIsNoFile)
{
    testsupport::WriteText(m_Temp / "ten", "0123456789");
    testsupport::WriteText(m_Temp / "empty", "");
    MakeFolder("folder");
    ASSERT_EQ(mkfifo((m_Temp / "pipe").c_str(), 0644), 0);
    const struct
    {
        const char* name;
        const char* bytes; // null: refused with the reason
        const char* reason;
    } cases[] = {
        {"ten", "0123456789", ""},
        {"empty", "", ""},
        {"folder", nullptr, "it is a folder, not a file"},
        {"pipe", nullptr, "it is not a regular file"},
        {"missing", nullptr, "there is no such file"},
    };
    // One object serves all cases, so leftovers of the file before would show: after "ten", the
    // empty file must give no bytes.
    MappedFile mapped;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each open lets the last file go first.
        std::string error;
        EXPECT_EQ(mapped.Open(m_Temp / c.name, error), c.bytes != nullptr) << error;
        const std::string bytes(reinterpret_cast<const char*>(mapped.Data()), mapped.Size());
        EXPECT_EQ(bytes, c.bytes != nullptr ? c.bytes : "");
        // Null data and size 0 go together, for the empty file as well as after a refusal. Only
        // the result of Open tells the two apart.
        EXPECT_EQ(mapped.Data() == nullptr, mapped.Size() == 0);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(m_Log.Count(), 0u) << "the caller reports";
}

TEST_F(FileUtilitiesTest, AMappedRangeHoldsThoseBytesOfTheFile)
{
    // Past a page, so the range starts inside the mapping's first page.
    std::string text(5000, '.');
    // The digits sit at offsets 5000 to 5009, which makes the file 5010 bytes long. With pages of
    // 4096 bytes, offset 5003 lies 907 bytes into the second page, while a file mapping has to
    // start on a page boundary.
    text += "0123456789";
    testsupport::WriteText(m_Temp / "paged", text);
    // kWholeFile runs to the end, so 5004 gives the last six digits. The end itself, 5010, is a
    // valid start for an empty range, but 5011 is refused even with count 0. A range that passes
    // the end, 5008 + 5 = 5013, is refused rather than cut short.
    const struct
    {
        size_t offset;
        size_t count;
        const char* bytes; // null: refused
    } cases[] = {
        {5003, 4, "3456"},
        {5004, MappedFile::kWholeFile, "456789"},
        {5010, 0, ""},
        {0, 3, "..."},
        {5008, 5, nullptr},
        {5011, 0, nullptr},
    };
    MappedFile mapped;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.count));
        std::string error;
        EXPECT_EQ(mapped.OpenRange(m_Temp / "paged", c.offset, c.count, error), c.bytes != nullptr) << error;
        const std::string bytes(reinterpret_cast<const char*>(mapped.Data()), mapped.Size());
        EXPECT_EQ(bytes, c.bytes != nullptr ? c.bytes : "");
        EXPECT_EQ(error.empty(), c.bytes != nullptr) << error;
    }
}

TEST_F(FileUtilitiesTest, InsideAFolderOnceLinksAndDotDotAreResolved)
{
    MakeFolder("root");
    MakeFolder("root/inner");
    // This name begins with "root", so comparing only the beginning of the path would wrongly
    // place it inside that folder.
    MakeFolder("rootless");
    testsupport::WriteText(m_Temp / "outside.txt", "x");
    ASSERT_EQ(symlink((m_Temp / "outside.txt").c_str(), (m_Temp / "root/out-link").c_str()), 0);
    // A relative link target is resolved from the folder that holds the link, so in-link leads to
    // root/inner.
    ASSERT_EQ(symlink("inner", (m_Temp / "root/in-link").c_str()), 0);
    const std::string root = m_Temp / "root";
    // The path need not exist to be judged: root/inner/file is never made, yet it counts as
    // inside. The folder also counts as inside itself.
    const struct
    {
        std::string path;
        bool inside;
    } cases[] = {
        {root + "/inner/file", true},       {root, true},
        {root + "/in-link/file", true},     {root + "/out-link", false},
        {root + "/../outside.txt", false},  {root + "/inner/../../rootless", false},
        {m_Temp / "rootless/file", false},  {"/etc/passwd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvesInsideFolder(c.path, root), c.inside) << c.path;
    // A trailing slash on the folder makes no difference, and an empty folder name contains
    // nothing.
    EXPECT_TRUE(ResolvesInsideFolder(root + "/inner", root + "/"));
    EXPECT_FALSE(ResolvesInsideFolder(root, ""));
}

TEST_F(FileUtilitiesTest, WriteBytesToFileCreatesOrTruncates)
{
    // The old content is longer than the new, so a write that did not truncate would leave its
    // tail behind.
    testsupport::WriteText(m_Temp / "out", "a much longer old content");
    EXPECT_TRUE(WriteBytesToFile("new", 3, m_Temp / "out"));
    std::string text;
    EXPECT_TRUE(ReadFileToString(m_Temp / "out", text));
    EXPECT_EQ(text, "new");
    // Zero bytes still create the file.
    EXPECT_TRUE(WriteBytesToFile("", 0, m_Temp / "zero"));
    EXPECT_TRUE(FileExists(m_Temp / "zero"));
    EXPECT_EQ(m_Log.Count(), 0u);

    // Missing parent folders are not made; the write fails and is reported.
    EXPECT_FALSE(WriteBytesToFile("x", 1, m_Temp / "no/folder/out"));
    EXPECT_TRUE(m_Log.Contains("Failed to open file at path: "));
}

TEST_F(FileUtilitiesTest, ReplacingAFileNeverWritesThroughWhatLiesBesideIt)
{
    // The old fixed temporary name, planted as a link to a file outside.
    testsupport::WriteText(m_Temp / "outside", "keep");
    ASSERT_EQ(symlink((m_Temp / "outside").c_str(), (m_Temp / "cache.tmp").c_str()), 0);
    testsupport::WriteText(m_Temp / "cache", "old contents");

    // The folder now holds outside, cache.tmp and cache. A write through cache.tmp would follow
    // the link and overwrite outside, so its text is read back below.
    EXPECT_TRUE(WriteBytesToFileReplacing("new", 3, m_Temp / "cache"));
    std::string text;
    EXPECT_TRUE(ReadFileToString(m_Temp / "cache", text));
    EXPECT_EQ(text, "new");
    EXPECT_TRUE(ReadFileToString(m_Temp / "outside", text));
    EXPECT_EQ(text, "keep");
    // Nothing of the write is left beside the file: the folder holds the three it had.
    EXPECT_EQ(ListFolderNamesForTests(m_Temp.Path()).size(), 3u);

    // A folder that does not exist: reported, nothing made.
    EXPECT_FALSE(WriteBytesToFileReplacing("x", 1, m_Temp / "missing/cache"));
    EXPECT_TRUE(m_Log.Contains("Cannot write"));
}

TEST_F(FileUtilitiesTest, ExistenceFollowsLinksAndTellsFilesFromFolders)
{
    testsupport::WriteText(m_Temp / "file", "x");
    MakeFolder("folder");
    ASSERT_EQ(symlink((m_Temp / "folder").c_str(), (m_Temp / "folderlink").c_str()), 0);
    ASSERT_EQ(symlink((m_Temp / "file").c_str(), (m_Temp / "filelink").c_str()), 0);
    // The target is never made. Since the checks look at what a link leads to, this one counts as
    // neither file nor folder.
    ASSERT_EQ(symlink((m_Temp / "gone").c_str(), (m_Temp / "dangling").c_str()), 0);
    struct Case
    {
        const char* name;
        bool file;
        bool folder;
    };
    const Case cases[] = {
        {"file", true, false},      {"folder", false, true},  {"folderlink", false, true},
        {"filelink", true, false},  {"dangling", false, false}, {"missing", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileExists(m_Temp / c.name), c.file) << c.name;
        EXPECT_EQ(DirectoryExists(m_Temp / c.name), c.folder) << c.name;
    }
    SetCurrentDirectory(m_Temp.Path());
    EXPECT_TRUE(FileExists("file"));
    EXPECT_TRUE(DirectoryExists("folder"));
}

TEST_F(FileUtilitiesTest, MakeDirectoryMakesOneLevel)
{
    testsupport::WriteText(m_Temp / "file", "keep");
    // A plain file in the way is a failure and stays untouched, whereas a folder that is already
    // there counts as success.
    EXPECT_FALSE(MakeDirectory(m_Temp / "file"));
    EXPECT_TRUE(FileExists(m_Temp / "file"));
    EXPECT_TRUE(MakeDirectory(m_Temp / "new"));
    EXPECT_TRUE(MakeDirectory(m_Temp / "new")); // exists already
    EXPECT_FALSE(MakeDirectory(m_Temp / "a/b"));
    struct stat info;
    ASSERT_EQ(stat((m_Temp / "new").c_str(), &info), 0);
    // Masking the group and other write bits lets the check hold for a umask of 0022, 0002 or 0. A
    // stricter one such as 0077 would leave 0700 and fail it.
    EXPECT_EQ(info.st_mode & 0777 & ~0022u, 0755u & ~0022u); // 0755 less the umask
}

TEST_F(FileUtilitiesTest, ListingSkipsIgnoredNamesAndKeepsTheGivenPrefix)
{
    // Of these names only a.tmpx, plain and tmp are kept. A leading dot, the name CVS, a trailing
    // ~ and the ending .tmp in either case make an entry ignored.
    for (const char* name : {".svn", "CVS", "backup~", "x.TMP", "tmp", "a.tmpx", "plain", ".tmp"})
        testsupport::WriteText(m_Temp / name, "");
    MakeFolder("sub");
    // The listing does not descend: sub is returned, the file in it is not.
    testsupport::WriteText(m_Temp / "sub/deeper", "");

    std::set<std::string> entries;
    ASSERT_TRUE(ListDirectory(m_Temp.Path(), entries));
    EXPECT_EQ(entries, (std::set<std::string>{m_Temp / "a.tmpx", m_Temp / "plain", m_Temp / "sub", m_Temp / "tmp"}));

    SetCurrentDirectory(m_Temp.Path());
    std::set<std::string> relative;
    ASSERT_TRUE(ListDirectory("sub", relative));
    EXPECT_EQ(relative, (std::set<std::string>{"sub/deeper"}));

    std::set<std::string> none;
    EXPECT_FALSE(ListDirectory(m_Temp / "missing", none));
    EXPECT_FALSE(ListDirectory(m_Temp / "plain", none));
    EXPECT_TRUE(none.empty());
}

TEST(FileUtilities, IgnoredDirectoryEntries)
{
    struct Case
    {
        const char* name;
        bool ignored;
    };
    // CVS is matched as a whole name in any case, so cvsx is kept. The tilde counts only at the
    // end, and .tmp needs its dot, so xtmp is kept.
    const Case cases[] = {
        {"", true},         {".hidden", true}, {"cvs", true},     {"CvS", true},    {"cvsx", false},
        {"file~", true},    {"~file", false},  {"a.tmp", true},   {"A.TMP", true},  {".tmp", true},
        {"tmp", false},     {"a.tmpx", false}, {"xtmp", false},   {"plain", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIgnoredDirectoryEntry(c.name, std::strlen(c.name)), c.ignored) << '"' << c.name << '"';
}

TEST_F(FileUtilitiesTest, RemovePathRemovesTreesAndLinksNotTheirTargets)
{
    MakeFolder("tree");
    MakeFolder("tree/a");
    MakeFolder("tree/a/b");
    testsupport::WriteText(m_Temp / "tree/a/b/file", "x");
    testsupport::WriteText(m_Temp / "tree/.hidden", "x"); // removal does not skip ignored names
    MakeFolder("target");
    testsupport::WriteText(m_Temp / "target/precious", "x");
    // A removal that followed this link out of the tree would delete target/precious, which is
    // checked below.
    ASSERT_EQ(symlink((m_Temp / "target").c_str(), (m_Temp / "tree/link").c_str()), 0);
    ASSERT_EQ(symlink((m_Temp / "target").c_str(), (m_Temp / "toplink").c_str()), 0);

    EXPECT_EQ(RemovePathRecursive(m_Temp / "toplink"), 0);
    EXPECT_TRUE(RemovePath(m_Temp / "tree"));
    EXPECT_FALSE(DirectoryExists(m_Temp / "tree"));
    EXPECT_TRUE(FileExists(m_Temp / "target/precious"));
    // Removing what is already gone fails in both forms, nonzero here and false below, but nothing
    // is logged for it.
    EXPECT_NE(RemovePathRecursive(m_Temp / "tree"), 0);
    EXPECT_FALSE(RemovePath(m_Temp / "tree"));

    testsupport::WriteText(m_Temp / "single", "x");
    SetCurrentDirectory(m_Temp.Path());
    EXPECT_TRUE(RemovePath("single"));
    EXPECT_FALSE(FileExists(m_Temp / "single"));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileUtilitiesTest, RemovePathRefusesTheEmptyPath)
{
    testsupport::WriteText(m_Temp / "keep", "x");
    // Resolved against the current directory, an empty path would name this very folder, and the
    // file keep would vanish with it.
    SetCurrentDirectory(m_Temp.Path());
    EXPECT_FALSE(RemovePath(""));
    EXPECT_TRUE(FileExists(m_Temp / "keep"));
    EXPECT_TRUE(m_Log.Contains("Refusing to remove an empty path"));
}

TEST_F(FileUtilitiesTest, RemovalStopsAtTheFirstFailure)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    MakeFolder("tree");
    MakeFolder("tree/locked");
    testsupport::WriteText(m_Temp / "tree/locked/file", "x");
    // Deleting an entry needs write permission on the folder that holds it, not on the file. Mode
    // 0555 takes that away, so the file inside cannot be removed.
    ASSERT_EQ(chmod((m_Temp / "tree/locked").c_str(), 0555), 0);
    EXPECT_NE(RemovePathRecursive(m_Temp / "tree"), 0);
    EXPECT_TRUE(FileExists(m_Temp / "tree/locked/file"));
    // Gives the permission back so that the temporary folder can be emptied. The EXPECT checks
    // above do not return early, so a failure there still reaches this line.
    chmod((m_Temp / "tree/locked").c_str(), 0755);
}

TEST_F(FileUtilitiesTest, RenamePathMovesFilesAndFolders)
{
    testsupport::WriteText(m_Temp / "from", "data");
    MakeFolder("dir");
    EXPECT_TRUE(RenamePath(m_Temp / "from", m_Temp / "dir/to"));
    EXPECT_TRUE(FileExists(m_Temp / "dir/to"));
    EXPECT_FALSE(FileExists(m_Temp / "from"));
    // From here both names are relative and are looked up in the folder set here.
    SetCurrentDirectory(m_Temp.Path());
    EXPECT_TRUE(RenamePath("dir", "moved"));
    EXPECT_TRUE(FileExists(m_Temp / "moved/to"));
    EXPECT_FALSE(RenamePath("missing", "other"));
}

TEST_F(FileUtilitiesTest, IsPathLockedSeesExclusiveLocksOfOthers)
{
    MakeFolder("cache");
    MakeFolder("cache/entry");
    testsupport::WriteText(m_Temp / "cache/entry/__lock", "");
    testsupport::WriteText(m_Temp / "cache/entry/data", "x");
    testsupport::WriteText(m_Temp / "free", "");

    EXPECT_FALSE(IsPathLocked(m_Temp / "free"));
    EXPECT_FALSE(IsPathLocked(m_Temp / "cache"));
    EXPECT_FALSE(IsPathLocked(m_Temp / "missing"));

    File writer;
    // The writer belongs to this same process, so the probe has to notice a lock held through
    // another open of the file, not just the locks of other processes.
    ASSERT_TRUE(writer.Open(m_Temp / "cache/entry/__lock", kFileModeWrite));
    ASSERT_TRUE(writer.Lock(true, false));
    EXPECT_TRUE(IsPathLocked(m_Temp / "cache/entry/__lock"));
    EXPECT_TRUE(IsPathLocked(m_Temp / "cache/entry"));
    // The lock file lies two levels below cache, so the probe has to search the tree, and one
    // locked file is enough.
    EXPECT_TRUE(IsPathLocked(m_Temp / "cache"));
    writer.Close();

    EXPECT_FALSE(IsPathLocked(m_Temp / "cache"));
    // The probe leaves no lock behind.
    File after;
    // The file was probed at the start of the test. Had the probe kept its lock, this exclusive
    // one could not be had.
    ASSERT_TRUE(after.Open(m_Temp / "free", kFileModeRead));
    EXPECT_TRUE(after.Lock(true, false));
    after.Close();
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileUtilitiesTest, AnUnreadableFileCountsAsLocked)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    testsupport::WriteText(m_Temp / "secret", "x");
    // Mode 0 denies reading even to the owner, so the probe cannot open the file to find out. It
    // then answers true, which keeps a caller from treating the file as free, and reports the
    // failed open.
    ASSERT_EQ(chmod((m_Temp / "secret").c_str(), 0), 0);
    EXPECT_TRUE(IsPathLocked(m_Temp / "secret"));
    EXPECT_TRUE(m_Log.Contains("Failed to open file at path: "));
}

} // namespace

/*
 * Runs the CurrentDirectory functions and File against real files in a temporary folder, comparing
 * return values, the reported position and the captured log after each step. A file opens relative
 * to the process-wide current directory, then reads and writes either at its running position or
 * at an explicit offset. Position -1 stands for "unknown" after a failed seek or transfer, and a
 * successful positioned call restores it. Reaching the end of a file counts as a short read, while
 * refused operations return false or 0 and leave an error in the log. Several tests therefore end
 * by counting log entries, which catches messages that should not have been written.
 */
#include "Runtime/core/utilities/File.h"

#include "Runtime/core/utilities/CurrentDirectory.h"
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// googletest builds a new fixture for each test, so folder and log start fresh. The current
// directory outlives the fixture, so TearDown resets it; otherwise relative paths in later tests
// would resolve against a folder from an earlier one.
class FileTest : public ::testing::Test
{
protected:
    void TearDown() override { ResetCurrentDirectory(); }

    testsupport::TempFolder m_Temp;
    testsupport::LogCapture m_Log;
};

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// pause.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(CurrentDirectory, RelativePathsResolveAgainstIt)
{
    struct Case
    {
        const char* current;
        const char* path;
        const char* absolute;
    };
    // The rows fix the joining rules: a trailing slash is not doubled, an absolute path ignores
    // the current directory, an empty current directory leaves the path as it is, and an empty
    // path gives the directory itself without an added slash.
    const Case cases[] = {
        {"/x/Data", "a/b.dat", "/x/Data/a/b.dat"},
        {"/x/Data/", "a/b.dat", "/x/Data/a/b.dat"},
        {"/x/Data", "/abs/file", "/abs/file"},
        {"", "a/b.dat", "a/b.dat"},
        {"/x/Data", "", "/x/Data"},
    };
    for (const Case& c : cases)
    {
        SetCurrentDirectory(c.current);
        EXPECT_EQ(GetCurrentDirectory(), c.current);
        EXPECT_EQ(MakeAbsolutePath(c.path), c.absolute) << c.current << " + " << c.path;
    }
    ResetCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectory(), "");
    // The leading slash decides: "a/" contains one but is still relative, and so is the empty
    // path.
    EXPECT_TRUE(IsAbsolutePath("/a"));
    EXPECT_FALSE(IsAbsolutePath("a/"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST_F(FileTest, OpensRelativePathsBelowTheCurrentDirectory)
{
    ASSERT_EQ(mkdir((m_Temp / "a").c_str(), 0755), 0);
    testsupport::WriteText(m_Temp / "a/b.dat", "content");
    SetCurrentDirectory(m_Temp.Path());
    File file;
    ASSERT_TRUE(file.Open("a/b.dat", kFileModeRead));
    // GetPath returns the path as the caller gave it, not the resolved absolute one.
    EXPECT_EQ(file.GetPath(), "a/b.dat");
    // The zero fill supplies the terminator that EXPECT_STREQ needs: Read stores 7 of the 16 bytes
    // asked for and the rest stay zero.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 7u);
    EXPECT_STREQ(buffer, "content");
    EXPECT_TRUE(file.Close());
    // A close clears the path, whereas a failed open keeps it, as the next test shows.
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, FailedOpensAreReportedUnlessSilent)
{
    struct Case
    {
        std::string path;
        int mode;
        int behavior;
        const char* report;
    };
    ASSERT_EQ(mkdir((m_Temp / "folder").c_str(), 0755), 0);
    // Silent mode hides failures to open, but an invalid mode is logged even then, as the row with
    // mode 4 shows. Read-write does not create a missing file. The folder rows matter because
    // fopen on Linux can open a directory for reading, so Open has to turn that into a failure.
    const Case cases[] = {
        {m_Temp / "missing", kFileModeRead, 0, "Failed to open file at path: "},
        {m_Temp / "missing", kFileModeReadWrite, 0, "Failed to open file at path: "},
        {m_Temp / "folder", kFileModeRead, 0, "Failed to open file at path: "},
        {m_Temp / "no/such/dir/file", kFileModeWrite, 0, "Failed to open file at path: "},
        {m_Temp / "missing", kFileModeRead, kFileOpenSilent, nullptr},
        {m_Temp / "folder", kFileModeRead, kFileOpenSilent, nullptr},
        {m_Temp / "x", 4, kFileOpenSilent, "Invalid file mode 4"},
        {m_Temp / "x", -1, 0, "Invalid file mode -1"},
    };
    for (const Case& c : cases)
    {
        // Without this, entries of an earlier row would satisfy Contains or spoil the zero count
        // of the silent rows.
        m_Log.Clear();
        File file;
        EXPECT_FALSE(file.Open(c.path, c.mode, c.behavior)) << c.path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetPath(), c.path); // kept for messages
        // A null report means that the row must leave the log empty.
        if (c.report)
        {
            EXPECT_TRUE(m_Log.Contains(c.report)) << c.path;
            EXPECT_EQ(m_Log.Entries().back().type, kLogTypeError);
        }
        else
        {
            EXPECT_EQ(m_Log.Count(), 0u) << c.path;
        }
    }
    // The log still holds the last row, mode -1 without silent. An invalid mode is thus followed
    // by the general failure message, and find() returning 0 means that the message starts with
    // this text.
    EXPECT_EQ(m_Log.Entries().back().message.find("Failed to open file at path: " + m_Temp / "x"), 0u);
}

TEST_F(FileTest, RetryGivesUpAfterFiveAttempts)
{
    auto start = std::chrono::steady_clock::now();
    File file;
    EXPECT_FALSE(file.Open(m_Temp / "never", kFileModeRead, kFileOpenRetry | kFileOpenSilent));
    double elapsed = SecondsSince(start);
    EXPECT_GE(elapsed, 0.75); // four pauses of 0.2 s between five attempts
    // The lower limit sits a little under the nominal 4 * 0.2 = 0.8 s to allow for timer
    // tolerance; the upper one leaves room for a busy machine.
    EXPECT_LT(elapsed, 3.0);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileTest, RetryFindsAFileThatAppearsMeanwhile)
{
    std::string path = m_Temp / "late";
    // With pauses of 0.2 s the attempts fall at about 0, 200 and 400 ms, so a file written at 300
    // ms is found by the third of five.
    std::thread writer([path] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        testsupport::WriteText(path, "here");
    });
    File file;
    bool opened = file.Open(path, kFileModeRead, kFileOpenRetry);
    // The thread has to be joined before it is destroyed, or std::terminate ends the whole test
    // program.
    writer.join();
    EXPECT_TRUE(opened);
    // The open was not silent, so this shows that attempts which fail before a later success are
    // not reported.
    EXPECT_EQ(m_Log.Count(), 0u);
    file.Close();
}

TEST_F(FileTest, AppendStartsAtTheEnd)
{
    testsupport::WriteText(m_Temp / "log", std::string(100, 'a'));
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "log", kFileModeAppend));
    // The position is the end of the file right after opening, before any write has moved it
    // there.
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_TRUE(file.Write("bc", 2));
    EXPECT_EQ(file.GetPosition(), 102);
    file.Close();

    ASSERT_TRUE(file.Open(m_Temp / "log", kFileModeRead));
    char buffer[128];
    size_t count = file.Read(buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer, count), std::string(100, 'a') + "bc");
    file.Close();
}

TEST_F(FileTest, ShortReadAtTheEndAdvancesByWhatArrived)
{
    testsupport::WriteText(m_Temp / "ten", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "ten", kFileModeRead));
    char buffer[10];
    // Four bytes remain from offset 6, so the position becomes 6 + 4 = 10 and not 6 + 10 = 16.
    EXPECT_EQ(file.ReadAt(6, buffer, 10), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.GetPosition(), 10);
    // Reading at the end gives 0 bytes but is no error: the position stays at 10 instead of
    // turning to -1, and nothing is logged.
    EXPECT_EQ(file.Read(buffer, 10), 0u);
    EXPECT_EQ(file.GetPosition(), 10);
    // A positioned read after the end is a fresh start.
    EXPECT_EQ(file.ReadAt(0, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(m_Log.Count(), 0u);
    file.Close();
}

TEST_F(FileTest, PositionedWritesAndReadsInterleave)
{
    // Reading straight after writing (and back) on one stream needs a
    // reposition in between, even when the position does not change.
    testsupport::WriteText(m_Temp / "rw", "..........");
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "rw", kFileModeReadWrite));
    char buffer[8] = {};
    EXPECT_TRUE(file.WriteAt(0, "abc", 3));
    // The write ended at 3 and the read starts at 3, so the offsets alone give no hint that a
    // reposition is needed.
    EXPECT_EQ(file.ReadAt(3, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "..");
    EXPECT_TRUE(file.WriteAt(5, "XY", 2));
    EXPECT_EQ(file.GetPosition(), 7);
    // Bytes 7 to 9 are the last of the ten, which puts the following write at offset 10.
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "...");
    EXPECT_TRUE(file.Write("Z", 1)); // past the end grows the file
    EXPECT_EQ(file.ReadAt(0, buffer, 8), 8u);
    EXPECT_EQ(std::string(buffer, 8), "abc..XY.");
    file.Close();

    // Reads the result back without File, after the close has flushed it. The 16 bytes exceed the
    // expected 11, so surplus content would show up too.
    std::string content(16, 0);
    FILE* raw = std::fopen((m_Temp / "rw").c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    content.resize(std::fread(content.data(), 1, content.size(), raw));
    std::fclose(raw);
    EXPECT_EQ(content, "abc..XY...Z");
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(FileTest, ScatteredReadsFillThePiecesInOrderAndLeaveThePositionAlone)
{
    std::string content;
    for (int i = 0; i < 40; ++i)
        content += static_cast<char>('A' + i % 26);
    testsupport::WriteText(m_Temp / "forty", content);
    struct Case
    {
        int64_t position;
        std::vector<size_t> sizes;
        size_t expected; // bytes the file gives
    };
    // In the first row 3 + 0 + 5 = 8 bytes come from offset 2, and the empty piece is skipped
    // over. In the third, 40 - 15 = 25 bytes end inside the first piece and the second gets
    // nothing. Offset 50 lies past the end and gives 0.
    const Case cases[] = {
        {2, {3, 0, 5}, 8},
        {0, std::vector<size_t>(20, 1), 20}, // more pieces than one call takes
        {15, {30, 30}, 25},                  // the end of the file comes first
        {50, {4}, 0},
    };
    for (const Case& c : cases)
    {
        File file;
        ASSERT_TRUE(file.Open(m_Temp / "forty", kFileModeRead, kFileOpenUnbuffered));
        char first[4];
        // Moves the stream to 4, so that a scattered read which disturbed the position would be
        // noticed below.
        ASSERT_EQ(file.Read(first, 4), 4u);
        std::vector<std::string> buffers;
        for (size_t size : c.sizes)
            buffers.emplace_back(size, '.');
        // Pieces are collected after the last buffer is in place: a growing vector moves its
        // strings, and pointers into short strings would then dangle.
        std::vector<FileReadPiece> pieces;
        for (std::string& buffer : buffers)
            pieces.push_back({buffer.data(), buffer.size()});
        EXPECT_EQ(file.ReadScatteredAt(c.position, pieces.data(), pieces.size()), c.expected) << c.position;
        std::string joined;
        for (const std::string& buffer : buffers)
            joined += buffer;
        // substr throws when it starts beyond the end, so offset 50 is clamped to 40, where it
        // gives an empty string.
        const size_t start = std::min(static_cast<size_t>(c.position), content.size());
        std::string wanted = content.substr(start, c.expected);
        // Bytes the file could not fill must still hold their '.': in the third row 25 letters are
        // followed by 35 dots.
        wanted.resize(joined.size(), '.');
        EXPECT_EQ(joined, wanted) << c.position;
        // The stream reads on where it was.
        EXPECT_EQ(file.GetPosition(), 4);
        EXPECT_EQ(file.Read(first, 2), 2u);
        EXPECT_EQ(std::string(first, 2), "EF");
        file.Close();
    }

    // Bytes still in the stream's write buffer are in the file before the read.
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "forty", kFileModeReadWrite));
    EXPECT_TRUE(file.WriteAt(1, "xyz", 3));
    char buffer[5] = {};
    const FileReadPiece piece = {buffer, sizeof(buffer)};
    EXPECT_EQ(file.ReadScatteredAt(0, &piece, 1), 5u);
    EXPECT_EQ(std::string(buffer, 5), "AxyzE");
    file.Close();

    ASSERT_TRUE(file.Open(m_Temp / "forty", kFileModeAppend));
    EXPECT_EQ(file.ReadScatteredAt(0, &piece, 1), 0u);
    EXPECT_TRUE(m_Log.Contains("Reading 5 bytes from file"));
    file.Close();
    // The log was not cleared in this test, so the single entry also proves that the short and
    // empty reads above reported nothing.
    EXPECT_EQ(m_Log.Count(), 1u);
}

TEST_F(FileTest, FailedSeekMarksThePositionUnknownUntilTheNextPositionedCall)
{
    testsupport::WriteText(m_Temp / "f", "abcdef");
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "f", kFileModeReadWrite));
    char buffer[4];
    EXPECT_EQ(file.ReadAt(-3, buffer, 2), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    // The request equals the marker for an unknown position, so skipping the seek because both
    // values match would write at an undefined place.
    EXPECT_FALSE(file.WriteAt(-1, "x", 1)); // -1 as a request still seeks, and fails
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(m_Log.Count(), 2u);
    // An absolute seek does not depend on the lost position, so the stream recovers and ends at 2
    // + 2 = 4.
    EXPECT_EQ(file.ReadAt(2, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    EXPECT_EQ(file.GetPosition(), 4);
    file.Close();
}

TEST_F(FileTest, InputOutputErrorsAreReportedAndLeaveThePositionUnknown)
{
    testsupport::WriteText(m_Temp / "f", "abcdef");
    File file;
    char buffer[4];

    ASSERT_TRUE(file.Open(m_Temp / "f", kFileModeRead)); // a read-only stream refuses writes
    EXPECT_FALSE(file.Write("xy", 2));
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_TRUE(m_Log.Contains("Writing 2 bytes to file"));
    EXPECT_EQ(file.ReadAt(1, buffer, 2), 2u); // and it recovers with the next seek
    EXPECT_EQ(std::string(buffer, 2), "bc");
    file.Close();

    m_Log.Clear();
    ASSERT_TRUE(file.Open(m_Temp / "g", kFileModeWrite)); // a write-only stream refuses reads
    EXPECT_EQ(file.Read(buffer, 2), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_TRUE(m_Log.Contains("Reading 2 bytes from file"));
    file.Close();
}

TEST_F(FileTest, ClosedFileOperationsAreReported)
{
    File file;
    char buffer[4];
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_EQ(file.ReadAt(0, buffer, 1), 0u);
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    // Closing a file that was not opened succeeds and logs nothing, so the four entries belong to
    // the four calls above.
    EXPECT_TRUE(file.Close());
    ASSERT_EQ(m_Log.Count(), 4u);
    EXPECT_EQ(m_Log.Entries()[0].message, "Writing failed because the file was not opened");
    EXPECT_EQ(m_Log.Entries()[1].message, "Reading failed because the file was not opened");
    EXPECT_EQ(m_Log.Entries()[2].message, "Reading failed because the file was not opened");
    EXPECT_EQ(m_Log.Entries()[3].message, "Writing failed because the file was not opened");
}

TEST_F(FileTest, OpeningAgainClosesTheFirstFile)
{
    testsupport::WriteText(m_Temp / "one", "1");
    testsupport::WriteText(m_Temp / "two", "22");
    File file;
    ASSERT_TRUE(file.Open(m_Temp / "one", kFileModeRead));
    ASSERT_TRUE(file.Open(m_Temp / "two", kFileModeRead));
    char buffer[4];
    // Two bytes can only come from "two", since "one" holds a single byte.
    EXPECT_EQ(file.Read(buffer, 4), 2u);
    file.Close();
}

TEST_F(FileTest, AFailingCloseIsReported)
{
    // The device accepts buffered writes and fails them when they are flushed.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    File file;
    ASSERT_TRUE(file.Open("/dev/full", kFileModeWrite));
    EXPECT_TRUE(file.Write("data", 4));
    // The write went into the buffer, so the device's error first appears here. Close still
    // returns true, and the log entry is the only sign of the lost data.
    EXPECT_TRUE(file.Close());
    ASSERT_EQ(m_Log.Count(), 1u);
    EXPECT_EQ(m_Log.Entries()[0].message, "Closing file /dev/full");
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, AdvisoryLocksExcludeEachOther)
{
    testsupport::WriteText(m_Temp / "lock", "");
    File holder;
    File other;
    ASSERT_TRUE(holder.Open(m_Temp / "lock", kFileModeRead));
    ASSERT_TRUE(other.Open(m_Temp / "lock", kFileModeRead));
    // The first argument asks for an exclusive lock; with the second false, a conflict returns
    // false at once. Both objects live in one process, so the lock has to belong to the opened
    // file and not to the process.
    EXPECT_TRUE(holder.Lock(true, false));
    EXPECT_FALSE(other.Lock(true, false));
    EXPECT_FALSE(other.Lock(false, false));
    holder.Unlock();
    EXPECT_TRUE(other.Lock(false, false));
    EXPECT_TRUE(holder.Lock(false, false)); // shared locks share
    holder.Close();
    other.Close();
    EXPECT_FALSE(holder.Lock(true, false)); // closed
}

} // namespace

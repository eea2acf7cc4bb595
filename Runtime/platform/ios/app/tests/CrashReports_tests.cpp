/*
 * Checks crash reports from writing to removal. The host reporter writes report files into the
 * folder that CrashReports names, and the tests then list, read and remove them by name through
 * CrashReports. Damaged files, names that point out of the folder and the encoding itself are
 * covered too, and the last test lets a child process really crash. The fixture supplies the
 * platform services behind the folder paths.
 */
#include "Host/CrashReporter/CrashReport.h"
#include "Host/CrashReporter/CrashReportTextFormatter.h"
#include "Host/CrashReporter/CrashReporter.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/platform/ios/app/CrashReports.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

using HostCrashReporter::CrashReport;

namespace
{
class CrashReportsTest : public PlatformServicesFixture
{
protected:
    // Fills the fields that the formatted text is later compared with. The reason holds a line
    // break and a backslash, the characters a line-based file form has to escape.
    static CrashReport SampleReport()
    {
        CrashReport report;
        // The fraction .875 is exact in binary, so the text can be expected to show exactly 40.875
        // seconds.
        report.timestamp = 1418680000.875;
        report.processName = "velto";
        report.processID = 4242;
        report.hardwareModel = "iPhone7,2";
        report.operatingSystemVersion = "8.1";
        report.signalName = "SIGSEGV";
        report.signalNumber = 11;
        report.faultAddress = 0x10;
        report.exceptionName = "NSRangeException";
        report.exceptionReason = "index 3 beyond bounds\nsecond line \\ with a backslash";
        report.frames = {"velto 0x1000 PlayerLoop + 12", "velto 0x2000 main + 4"};
        return report;
    }

    // Returns the file name within the folder, the form that GetReportData and RemoveReport take.
    // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    static std::string Write(const CrashReport& report)
    {
        const std::string name = HostCrashReporter::WriteCrashReport(CrashReports::GetFolder(), report);
        EXPECT_FALSE(name.empty());
        return name;
    }
};

TEST_F(CrashReportsTest, WithoutAFolderThereAreNoReports)
{
    // Asking for the folder's path must not create it; listing and removing have to cope with its
    // absence.
    EXPECT_FALSE(DirectoryExists(CrashReports::GetFolder()));
    EXPECT_TRUE(CrashReports::GetReports().empty());
    EXPECT_FALSE(CrashReports::RemoveReport("crash-1-2-3.report"));
    EXPECT_EQ(CrashReports::GetFolder(), GetCachesFolder() + "/CrashReports");
}

TEST_F(CrashReportsTest, ReportsAreListedReadAndRemovedByName)
{
    CrashReport undated = SampleReport();
    // Without a time stamp the report takes the path that yields time 0 and the text "Unknown".
    undated.timestamp.reset();
    const std::string dated = Write(SampleReport());
    const std::string plain = Write(undated);
    // Neither a report being written nor a hidden file is a report.
    testsupport::WriteText(CrashReports::GetFolder() + "/crash-9-9.report.tmp", "VeltoCrashReport 1\n");
    testsupport::WriteText(CrashReports::GetFolder() + "/.DS_Store", "");

    std::vector<std::string> expected = {dated, plain};
    // The writer chooses the names, so the test sorts its own list; the comparison then also
    // demands that GetReports returns sorted names.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CrashReports::GetReports(), expected);

    // Starts at a value no report here yields, so a time that was never written would show.
    double time = -1.0;
    std::string text;
    ASSERT_TRUE(CrashReports::GetReportData(dated, time, text));
    EXPECT_EQ(time, 1418680000.0) << "the fraction is cut off";
    for (const char* part : {"Hardware Model:      iPhone7,2\n", "Process:             velto [4242]\n",
                             "Date/Time:           2014-12-15 21:46:40.875 +0000\n", "Exception Type:      SIGSEGV\n",
                             "Exception Codes:     #11 at 0x10\n",
                             "uncaught exception 'NSRangeException', reason: 'index 3 beyond bounds\nsecond line \\ "
                             "with a backslash'\n",
                             "Thread 0 Crashed:\n0   velto 0x1000 PlayerLoop + 12\n1   velto 0x2000 main + 4\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\nin\n" << text;

    ASSERT_TRUE(CrashReports::GetReportData(plain, time, text));
    // The variable still holds the first report's time, so 0 proves that it was overwritten.
    EXPECT_EQ(time, 0.0) << "a report without a time stamp";
    EXPECT_NE(text.find("Date/Time:           Unknown\n"), std::string::npos) << text;

    EXPECT_TRUE(CrashReports::RemoveReport(dated));
    EXPECT_FALSE(CrashReports::RemoveReport(dated)) << "already gone";
    // Removing one report must leave the other listed.
    EXPECT_EQ(CrashReports::GetReports(), std::vector<std::string>{plain});
}

TEST_F(CrashReportsTest, AnUnreadableReportLeavesTheOutputsAlone)
{
    ASSERT_TRUE(MakeDirectory(CrashReports::GetFolder()));
    // Each file fails for its own reason: a wrong or absent header line, an unsupported version, a
    // number with trailing letters, a time that is no number, a line without a colon, an unknown
    // escape.
    const struct
    {
        const char* name;
        const char* content;
    } files[] = {
        {"garbage.report", "\x7f" "ELF not a report"},
        {"empty.report", ""},
        {"wrong-version.report", "VeltoCrashReport 2\nprocess: velto\n"},
        {"bad-number.report", "VeltoCrashReport 1\npid: 12x\n"},
        {"bad-time.report", "VeltoCrashReport 1\ntimestamp: soon\n"},
        {"no-key.report", "VeltoCrashReport 1\njust text\n"},
        {"bad-escape.report", "VeltoCrashReport 1\nreason: \\q\n"},
    };
    for (const auto& file : files)
        testsupport::WriteText(CrashReports::GetFolder() + "/" + file.name, file.content);

    // The last name was never written, so a file that cannot be read has to end like one that
    // cannot be decoded.
    for (const char* name : {"garbage.report", "empty.report", "wrong-version.report", "bad-number.report",
                             "bad-time.report", "no-key.report", "bad-escape.report", "missing.report"})
    {
        SCOPED_TRACE(name);
        ConsoleCapture console;
        // Marker values: a failed read must leave both outputs exactly as the caller set them.
        double time = 7.0;
        std::string text = "kept";
        EXPECT_FALSE(CrashReports::GetReportData(name, time, text));
        // Compares the whole console text, so a second message would fail the test as well.
        EXPECT_EQ(console.text(), "CrashReporter: failed to init crash report\n");
        EXPECT_EQ(time, 7.0);
        EXPECT_EQ(text, "kept");
    }
}

TEST_F(CrashReportsTest, NamesThatLeaveTheFolderAreRefused)
{
    const std::string report = Write(SampleReport());
    // A valid report placed beside the folder. Since its content would decode, only the check of
    // the name can make reading it fail.
    const std::string outside = GetCachesFolder() + "/outside.report";
    testsupport::WriteText(outside, HostCrashReporter::EncodeCrashReport(SampleReport()));

    // Covers a climb to the parent, an absolute path, names that mean the folder itself, and a
    // path that enters a subfolder before climbing out.
    const std::string names[] = {
        "../outside.report", outside, "", ".", "./", "..", "sub/../../outside.report", std::string(report + '\0' + "x", report.size() + 2),
    };
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        double time = 7.0;
        std::string text = "kept";
        EXPECT_FALSE(CrashReports::GetReportData(name, time, text));
        EXPECT_EQ(time, 7.0);
        EXPECT_EQ(text, "kept");
        EXPECT_FALSE(CrashReports::RemoveReport(name));
        // One message comes from the read and one from the removal.
        EXPECT_EQ(log.Count(), 2u) << "each refusal is reported";
    }
    EXPECT_TRUE(FileExists(outside));
    EXPECT_EQ(CrashReports::GetReports(), std::vector<std::string>{report}) << "the folder and its report stay";
}

TEST(CrashReportFile, ReportsSurviveTheirFileForm)
{
    // Values picked to break a careless encoding: a colon inside a value, a real line break next
    // to a literal backslash followed by n, an empty frame and the largest 64-bit address.
    CrashReport report;
    report.timestamp = 12.5;
    report.processName = "name: with colon";
    report.exceptionReason = "a\r\nb\\n";
    report.frames = {"", "frame"};
    report.faultAddress = 0xffffffffffffffffull;
    CrashReport decoded;
    ASSERT_TRUE(HostCrashReporter::DecodeCrashReport(HostCrashReporter::EncodeCrashReport(report), decoded));
    EXPECT_EQ(decoded.timestamp, report.timestamp);
    EXPECT_EQ(decoded.processName, report.processName);
    EXPECT_EQ(decoded.exceptionReason, report.exceptionReason);
    EXPECT_EQ(decoded.frames, report.frames);
    EXPECT_EQ(decoded.faultAddress, report.faultAddress);

    // Unknown keys of a newer writer are skipped; a key without a value is empty.
    ASSERT_TRUE(HostCrashReporter::DecodeCrashReport("VeltoCrashReport 1\nnew-field: 1\nprocess:\n", decoded));
    EXPECT_EQ(decoded.processName, "");
    // The decoded object still held 12.5 from the round trip above, so this also shows that
    // decoding does not keep old fields.
    EXPECT_FALSE(decoded.timestamp.has_value());
    EXPECT_EQ(HostCrashReporter::FormatCrashReport(decoded, 1), "") << "an unknown format";
}

TEST_F(CrashReportsTest, AFatalSignalLeavesAReport)
{
    const std::string folder = CrashReports::GetFolder();
    // The statement runs in a child process, which dies from the abort while the parent goes on to
    // read the file it left. Should the reporter fail to start, the child exits with code 3
    // instead, and the expected SIGABRT does not occur.
    EXPECT_EXIT(
        {
            HostCrashReporter::CrashReporterConfig config;
            config.folder = folder;
            config.processName = "velto";
            config.hardwareModel = "iPhone7,2";
            config.operatingSystemVersion = "8.1";
            if (HostCrashReporter::EnableCrashReporter(config))
                std::abort();
            std::exit(3);
        },
        ::testing::KilledBySignal(SIGABRT), "");

    const std::vector<std::string> reports = CrashReports::GetReports();
    // Stops the test here when there is no report, because the lines below index the first one.
    ASSERT_EQ(reports.size(), 1u);
    std::string data;
    // Decodes the raw file first, so the fields the signal handler wrote are checked apart from
    // the text formatting.
    ASSERT_TRUE(ReadFileToString(folder + "/" + reports[0], data));
    CrashReport report;
    ASSERT_TRUE(HostCrashReporter::DecodeCrashReport(data, report)) << data;
    EXPECT_EQ(report.signalName, "SIGABRT");
    EXPECT_EQ(report.signalNumber, SIGABRT);
    EXPECT_EQ(report.processName, "velto");
    EXPECT_EQ(report.hardwareModel, "iPhone7,2");
    EXPECT_GT(report.processID, 0);
    ASSERT_TRUE(report.timestamp.has_value());
    // A plausibility bound: 1.4e9 seconds after 1970 lies in May 2014, so a zero or uptime-based
    // clock would fail.
    EXPECT_GT(*report.timestamp, 1.4e9);

    double time = 0.0;
    std::string text;
    EXPECT_TRUE(CrashReports::GetReportData(reports[0], time, text));
    // The cast through an integer drops the fraction just as GetReportData does; 1418680000.875
    // would become 1418680000.
    EXPECT_EQ(time, static_cast<double>(static_cast<long long>(*report.timestamp)));
    EXPECT_TRUE(CrashReports::RemoveReport(reports[0]));
    EXPECT_TRUE(CrashReports::GetReports().empty());
}
} // namespace

// Crash reports of earlier runs as scripts see them: the list read once and
// kept oldest first, each report's text and time, removal, and report names
// that would reach outside the report folder.
#include "Host/CrashReporter/CrashReport.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/DiagnosticsTestSupport.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/platform/ios/app/CrashReports.h"

namespace
{
// Writes report files into the crash report folder, then reads them back through a script probe
// and through the engine class's internal calls. List shows what scripts see, sorted by time,
// while GetReportData and RemoveReport pass a bare name straight to the engine. Scripts keep the
// list in a static field that outlives a test, so SetUp empties the folder and clears that field
// before each case. A test must therefore write its files before the first List call, since files
// added later are not picked up.
class ScriptCrashReports : public DiagnosticsScriptTest
{
protected:
    void SetUp() override
    {
        RemovePath(Folder());
        ForgetReportList();
    }
    // The folder is removed here too, so no report stays behind after the last case.
    void TearDown() override { RemovePath(Folder()); }

    static std::string Folder() { return CrashReports::GetFolder(); }

    /// A readable report file of that name with the time stamp.
    static void WriteReport(const std::string& name, double timestamp)
    {
        HostCrashReporter::CrashReport report;
        report.timestamp = timestamp;
        report.processName = "velto";
        report.hardwareModel = "iPhone7,2";
        // The name may carry a subfolder, as in "sub/nested.report", but that subfolder has to
        // exist already because WriteFile creates only the report folder itself.
        WriteFile(name, HostCrashReporter::EncodeCrashReport(report));
    }
    static void WriteFile(const std::string& name, const std::string& content)
    {
        ASSERT_TRUE(CreateDirectoryRecursive(Folder()));
        testsupport::WriteText(JoinPath(Folder(), name), content);
    }

    /// The list is read once per run; each case starts as a new run.
    static void ForgetReportList()
    {
        MonoClass* klass = FindTestClass("VeltoEngine", "CrashReport");
        ASSERT_NE(klass, nullptr);
        MonoClassField* list = mono_class_get_field_from_name(klass, "s_Reports");
        ASSERT_NE(list, nullptr);
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
        // Runs the class's static initialiser now. If it ran on first use instead, it could write
        // the field after the reset below.
        mono_runtime_class_init(vtable);
        // With the field at null, the next List call reads the folder again.
        mono_field_static_set_value(vtable, list, nullptr);
    }

    static std::string List() { return ToString(Call("CrashReportProbe", "List")); }

    struct ReportData
    {
        // Starts at -1 because a failed read is expected to give 0, so an output that was never
        // written can be told from a failure.
        double seconds = -1.0;
        bool hasText = false;
        std::string text;
    };
    /// The private internal call the list is read with.
    static ReportData GetReportData(const std::string& id)
    {
        ReportData data;
        // Same idea for the text: a failed read must replace this placeholder with null.
        MonoString* text = CreateScriptingString("not written");
        // The time and the text are output parameters, so their addresses are passed, while the
        // name goes in as an object.
        CallEngine("VeltoEngine", "CrashReport", "GetReportData",
                   {CreateScriptingStringFromStdString(id), &data.seconds, &text});
        // Noted separately because the std::string below cannot tell a missing text from an empty
        // one.
        data.hasText = text != nullptr;
        data.text = ScriptingStringToStdString(text);
        return data;
    }
    static bool RemoveReport(const std::string& id)
    {
        MonoObject* removed =
            CallEngine("VeltoEngine", "CrashReport", "RemoveReport", {CreateScriptingStringFromStdString(id)});
        return removed != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(removed)) != 0;
    }
};

TEST_F(ScriptCrashReports, WithoutReportsTheListIsEmpty)
{
    EXPECT_EQ(List(), "last: null");
}

TEST_F(ScriptCrashReports, TheListIsOldestFirstAndReadOnce)
{
    // Name order is not time order; an unreadable report has neither time nor text.
    WriteReport("a.report", 30.75);
    // The older report has the later name, so sorting by name would put 30 before 10.
    WriteReport("b.report", 10.0);
    WriteFile("c.report", "not a report");
    EXPECT_EQ(List(), "0 no text\n10 text\n30 text\nlast: 30 text") << "the fraction is cut off";

    WriteReport("e.report", 50.0);
    EXPECT_EQ(List(), "0 no text\n10 text\n30 text\nlast: 30 text") << "reports written later are not seen";
}

TEST_F(ScriptCrashReports, ATimeNoDateHoldsDoesNotHideTheOtherReports)
{
    // 1e300 seconds lies far beyond what a date can hold. The report is listed with time 0, so it
    // comes first, and it keeps its text because the file itself is readable.
    WriteReport("damaged.report", 1e300);
    WriteReport("good.report", 10.0);
    EXPECT_EQ(List(), "0 text\n10 text\nlast: 10 text");
}

TEST_F(ScriptCrashReports, RemovingDeletesTheFileAndShrinksTheList)
{
    WriteReport("a.report", 30.0);
    WriteReport("b.report", 10.0);
    WriteReport("c.report", 20.0);
    ASSERT_EQ(List(), "10 text\n20 text\n30 text\nlast: 30 text");

    // Positions refer to the sorted list 10, 20, 30, so index 2 is a.report with time 30.
    int newest = 2;
    Call("CrashReportProbe", "RemoveAt", {&newest});
    EXPECT_FALSE(FileExists(JoinPath(Folder(), "a.report")));
    EXPECT_EQ(List(), "10 text\n20 text\nlast: 20 text");

    // A report whose file cannot be deleted stays listed.
    ASSERT_TRUE(RemovePath(JoinPath(Folder(), "b.report")));
    // Index 0 is b.report with time 10, whose file was just deleted behind the list's back, so its
    // removal fails and the entry stays.
    int oldest = 0;
    Call("CrashReportProbe", "RemoveAt", {&oldest});
    EXPECT_EQ(List(), "10 text\n20 text\nlast: 20 text");

    WriteReport("late.report", 5.0);
    // Works through the listed reports only: c.report is deleted, b.report still fails for want of
    // a file, and late.report was written after the list was read.
    Call("CrashReportProbe", "RemoveAll");
    EXPECT_FALSE(FileExists(JoinPath(Folder(), "c.report")));
    EXPECT_EQ(List(), "10 text\nlast: 10 text") << "only the report without a file is left";
    EXPECT_TRUE(FileExists(JoinPath(Folder(), "late.report"))) << "never listed, never removed";
}

TEST_F(ScriptCrashReports, ReportDataOfGoodCorruptAndMissingFiles)
{
    // The fraction is cut off, not rounded: .875 would otherwise give the next whole second.
    WriteReport("good.report", 1418680000.875);
    // The first line looks like a report's, but the number that follows is not one, so reading
    // fails part of the way through.
    WriteFile("corrupt.report", "VeltoCrashReport 1\npid: twelve\n");

    ScriptingConsoleCapture console;
    const ReportData good = GetReportData("good.report");
    EXPECT_EQ(good.seconds, 1418680000.0);
    ASSERT_TRUE(good.hasText);
    EXPECT_NE(good.text.find("Hardware Model:      iPhone7,2\n"), std::string::npos) << good.text;
    EXPECT_EQ(console.Text(), "");

    for (const char* name : {"corrupt.report", "missing.report"})
    {
        SCOPED_TRACE(name);
        // Cleared for each name, so the exact comparison below covers the output of a single read.
        console.Clear();
        const ReportData bad = GetReportData(name);
        EXPECT_EQ(bad.seconds, 0.0);
        EXPECT_FALSE(bad.hasText);
        EXPECT_EQ(console.Text(), "CrashReporter: failed to init crash report\n");
    }
    EXPECT_TRUE(FileExists(JoinPath(Folder(), "corrupt.report"))) << "reading removes nothing";
}

TEST_F(ScriptCrashReports, NamesReachingOutsideTheFolderReadAndDeleteNothing)
{
    WriteReport("inside.report", 10.0);
    ASSERT_TRUE(CreateDirectoryRecursive(JoinPath(Folder(), "sub")));
    WriteReport("sub/nested.report", 10.0);
    const std::string outside = JoinPath(GetCachesFolder(), "outside.report");
    // A well-formed report, so a name that did reach it would return text and fail the check.
    testsupport::WriteText(outside, HostCrashReporter::EncodeCrashReport(HostCrashReporter::CrashReport()));

    // Even "sub/../inside.report", which leads back to a file in the folder, is refused, and so is
    // a file in a real subfolder. Only a plain file name directly in the folder is accepted.
    for (const std::string& name : {std::string("../outside.report"), outside, std::string("sub/nested.report"),
                                    std::string("sub/../inside.report"), std::string(".."), std::string("."),
                                    std::string(""), std::string("/")})
    {
        SCOPED_TRACE(name);
        ScriptingConsoleCapture console;
        const ReportData data = GetReportData(name);
        EXPECT_EQ(data.seconds, 0.0);
        EXPECT_FALSE(data.hasText);
        EXPECT_FALSE(RemoveReport(name));
        // One error comes from the read and one from the removal.
        EXPECT_EQ(console.CountErrors(), 2) << "each refusal is reported";
        // The message of a failed read is absent, so the name was turned down before a file was
        // opened.
        EXPECT_EQ(console.Printed("CrashReporter: failed to init crash report"), false) << "nothing was read";
    }
    EXPECT_TRUE(FileExists(outside));
    EXPECT_TRUE(FileExists(JoinPath(Folder(), "sub/nested.report")));
    EXPECT_TRUE(FileExists(JoinPath(Folder(), "inside.report")));
    // Names such as "." and the empty one could stand for the folder itself, so its survival is
    // checked too.
    EXPECT_TRUE(DirectoryExists(Folder()));
}
} // namespace

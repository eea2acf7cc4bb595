/*
 * Drives the log report through its hooks and checks the text, level and type that come out.
 * CapturePrint stands in for the console and the two log hooks for a script listener; they append
 * to globals that the tests read afterwards. The fixture clears those globals and installs
 * CapturePrint before a test, then takes the hooks off again. Tests of pure functions, such as the
 * mode mapping and FormatString, do without the fixture.
 */
#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct CapturedPrint
{
    int level;
    std::string text;
};

std::vector<CapturedPrint> g_Prints;
int g_PrintHookResult = 0;

// The arguments are formatted at once because a va_list is good only during the call. The returned
// g_PrintHookResult tells PrintConsole whether stdout gets the text too.
int CapturePrint(int level, const char* format, va_list args)
{
    g_Prints.push_back({level, VFormatString(format, args)});
    return g_PrintHookResult;
}

struct HookCall
{
    std::string message;
    int type;
};
std::vector<HookCall> g_HookCalls;

void RecordingLogHook(const char* message, const char*, int type)
{
    g_HookCalls.push_back({message, type});
}

// Records its call before it reports again. If the nested report came back to this hook, the two
// would call each other without end.
void ReportingLogHook(const char* message, const char*, int type)
{
    g_HookCalls.push_back({message, type});
    ReportLogEntry("from inside the hook", 0, "Hook", 1, kLogModeError, 0, 0);
}

class LogReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Prints.clear();
        g_HookCalls.clear();
        g_PrintHookResult = 0;
        SetPrintHook(CapturePrint);
    }
    // The hooks are global, so one left installed would go on collecting from later tests.
    // SetReportPlacePrinted is not reset here; a test that changes it has to put it back itself.
    void TearDown() override
    {
        SetPrintHook(nullptr);
        SetConsoleLogHook(nullptr, false);
        SetLogPreprocessHook(nullptr);
    }
};

TEST_F(LogReportTest, PrintsSeveralLinesFormWithFileAndLine)
{
    struct Case
    {
        int errorNumber;
        const char* expected;
    };
    // Error number 0 leaves out the "Error:" part altogether, while 5 puts it before the file
    // name.
    const Case cases[] = {
        {0, "Oops\n \n(Filename: Foo Line: 12)\n\n"},
        {5, "Oops\n \n(Error: 5 Filename: Foo Line: 12)\n\n"},
    };
    for (const Case& c : cases)
    {
        g_Prints.clear();
        ReportLogEntry("Oops", c.errorNumber, "Foo", 12, kLogModeError, 0, 0);
        ASSERT_EQ(g_Prints.size(), 1u);
        EXPECT_EQ(g_Prints[0].level, kConsoleError);
        EXPECT_EQ(g_Prints[0].text, c.expected);
    }
}

TEST_F(LogReportTest, OneLineFormsWithoutConsoleTrace)
{
    // The null third argument is the absent console trace. It selects the form that ends in one
    // line break, with the place on the message's own line.
    WriteLogEntry("Plain", "", nullptr, 0, "F", 3, kLogModeLog, 0, 0);
    WriteLogEntry("Plain", "", nullptr, 7, "F", 3, kLogModeLog, 0, 0);
    ASSERT_EQ(g_Prints.size(), 2u);
    EXPECT_EQ(g_Prints[0].text, "Plain (Filename: F Line: 3)\n");
    EXPECT_EQ(g_Prints[1].text, "Plain (Error: 7 Filename: F Line: 3)\n");
}

TEST(LogReport, TypeAndLevelFollowTheModeFlags)
{
    struct Case
    {
        int mode;
        LogType type;
        ConsoleLevel level;
    };
    // Type and level are separate answers: kLogModeErrorAtLogLevel is still an error by type but
    // prints at the plain log level, and a script exception does the same.
    const Case cases[] = {
        {kLogModeError, kLogTypeError, kConsoleError},
        {kLogModeWarning, kLogTypeWarning, kConsoleWarning},
        {kLogModeErrorAtLogLevel, kLogTypeError, kConsoleLog},
        {kLogModeScriptException, kLogTypeException, kConsoleLog},
        {kLogModeAssert, kLogTypeAssert, kConsoleAssert},
        {kLogModeLog, kLogTypeLog, kConsoleLog},
        {kLogModeInternalError, kLogTypeError, kConsoleError},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LogTypeFromMode(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelFromMode(c.mode), c.level) << std::hex << c.mode;
    }
}

TEST_F(LogReportTest, PrintHookResultDecidesWhetherStdoutGetsTheText)
{
    testing::internal::CaptureStdout();
    g_PrintHookResult = 0;
    PrintConsole("hidden\n");
    // A result other than 0 lets the text go on to stdout. The hook is called in both cases, hence
    // two captured prints but one visible line.
    g_PrintHookResult = 1;
    PrintConsole("shown\n");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "shown\n");
    EXPECT_EQ(g_Prints.size(), 2u);
}

TEST_F(LogReportTest, ReportFromInsideTheScriptHookIsDropped)
{
    SetConsoleLogHook(ReportingLogHook, false);
    ReportLogEntry("outer", 0, "Foo", 1, kLogModeWarning, 0, 0);
    // One hook call and one print: the nested report reached neither the hook nor the console.
    ASSERT_EQ(g_HookCalls.size(), 1u);
    EXPECT_EQ(g_HookCalls[0].message, "outer");
    EXPECT_EQ(g_HookCalls[0].type, kLogTypeWarning);
    ASSERT_EQ(g_Prints.size(), 1u);
    EXPECT_NE(g_Prints[0].text.find("outer"), std::string::npos);
}

TEST_F(LogReportTest, ScriptHookSeesWorkerReportsOnlyWhenAllowed)
{
    for (bool anyThread : {false, true})
    {
        g_HookCalls.clear();
        g_Prints.clear();
        SetConsoleLogHook(RecordingLogHook, anyThread);
        std::thread worker([] { ReportLogEntry("from worker", 0, "W", 2, kLogModeLog, 0, 0); });
        // The join comes before the vectors are read, since the worker appends to them without a
        // lock.
        worker.join();
        EXPECT_EQ(g_Prints.size(), 1u);
        // The print hook sees the worker's report in both rounds; the flag passed to
        // SetConsoleLogHook governs the log hook alone.
        EXPECT_EQ(g_HookCalls.size(), anyThread ? 1u : 0u);
    }
}

TEST_F(LogReportTest, PreprocessHookMayChangeFileLineAndTrace)
{
    // The message is const, but stack, console trace, file and line come as references. What is
    // assigned here replaces "Native.cpp" and 1 in the printed text.
    SetLogPreprocessHook([](const std::string&, std::string& stack, std::string& console, int, std::string& file,
                            int& line, int, int) {
        stack = "stack";
        console = "at Foo.Bar()\n";
        file = "Script.cs";
        line = 99;
    });
    ReportLogEntry("Boom", 0, "Native.cpp", 1, kLogModeError, 0, 0);
    ASSERT_EQ(g_Prints.size(), 1u);
    EXPECT_EQ(g_Prints[0].text, "Boom\nat Foo.Bar()\n \n(Filename: Script.cs Line: 99)\n\n");
}

TEST_F(LogReportTest, WithoutThePlaceAReportPrintsAsItsMessageAndTraceAlone)
{
    SetReportPlacePrinted(false);
    ReportLogEntry("mainData.json:7: object 2 (Transform): wrong", 0, "mainData.json", 7, kLogModeError, 0, 0);
    SetLogPreprocessHook([](const std::string&, std::string&, std::string& console, int, std::string&, int&, int,
                            int) { console = "at Foo.Bar()\n"; });
    ReportLogEntry("Boom", 0, "Native.cpp", 1, kLogModeError, 0, 0);
    // Switched back before the first ASSERT, which would leave the test on failure and keep the
    // place turned off for the tests after it.
    SetReportPlacePrinted(true);
    ASSERT_EQ(g_Prints.size(), 2u);
    EXPECT_EQ(g_Prints[0].level, kConsoleError);
    EXPECT_EQ(g_Prints[0].text, "mainData.json:7: object 2 (Transform): wrong\n");
    EXPECT_EQ(g_Prints[1].text, "Boom\nat Foo.Bar()\n");
}

TEST_F(LogReportTest, PrintConsoleLinesSplitsLongLinesAndSkipsBreaks)
{
    std::string longLine(3000, 'x');
    PrintConsoleLines(longLine.c_str(), -1);
    // A piece holds 1023 characters and a line break, 1024 in all. Two pieces take 2046 of the
    // 3000 characters; the last has the remaining 954 and its break, 955.
    ASSERT_EQ(g_Prints.size(), 3u);
    EXPECT_EQ(g_Prints[0].text.size(), 1024u);
    EXPECT_EQ(g_Prints[1].text.size(), 1024u);
    EXPECT_EQ(g_Prints[2].text.size(), 955u);

    g_Prints.clear();
    // The length of 100 is more than the 18 characters of the text, so printing must also stop at
    // the terminator. Runs of \r and \n produce no empty lines.
    PrintConsoleLines("\r\n\nfirst\r\n\r\nsecond", 100);
    ASSERT_EQ(g_Prints.size(), 2u);
    EXPECT_EQ(g_Prints[0].text, "first\n");
    EXPECT_EQ(g_Prints[1].text, "second\n");
}

TEST(LogReport, FormatStringCutsAtItsBuffer)
{
    std::string huge(20000, 'y');
    std::string result = FormatString("%s", huge.c_str());
    // The buffer has 10240 bytes, one of them for the terminator, so 10239 of the 20000 characters
    // are left.
    EXPECT_EQ(result.size(), 10239u);
    EXPECT_EQ(FormatString("%d-%s", 42, "a"), "42-a");
}

} // namespace

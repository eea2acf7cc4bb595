// What the program does before the application starts: the system-version
// flags, the shell's preparation, the registration lists, and the player's
// own options.

#include "Classes/PlayerOptions.h"
#include "Classes/RegisterAotModules.h"
#include "Classes/ShellInit.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/ShellFlags.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <set>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
TEST(ShellVersionFlags, SystemVersionsCompareComponentByComponent)
{
    // The flags stand in the order of the array built in the loop: 4.2, 4.3, 5.0, 6.0, 7.0, 8.0.
    struct Case
    {
        const char* version;
        bool flags[6];
    };
    // "4.10" is newer than 4.3 because 10 is compared with 3 as a number; read as a decimal it
    // would fall below 4.2. "6.0" sets its own flag, so an equal version counts as newer, and an
    // empty version sets none.
    const Case cases[] = {
        {"4.10", {true, true, false, false, false, false}},
        {"8.0.2", {true, true, true, true, true, true}},
        {"8.1", {true, true, true, true, true, true}},
        {"4.1", {false, false, false, false, false, false}},
        {"6.0", {true, true, true, true, false, false}},
        {"", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SetShellVersionFlags(c.version);
        const bool flags[6] = {iOS42OrNewer, iOS43OrNewer, iOS50OrNewer, iOS60OrNewer, iOS70OrNewer, iOS80OrNewer};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(flags[i], c.flags[i]) << c.version << " flag " << i;
    }
    // The flags are globals; the empty version clears them for the tests that follow.
    SetShellVersionFlags("");
}

TEST(ShellInit, PreparationSetsFlagsConfigFolderAndConsoleHook)
{
    // A value is planted first, so the check shows that the preparation replaces a folder already
    // set and does not merely fill in a missing one.
    setenv("XDG_CONFIG_HOME", "/somewhere/else", 1);
    VeltoInitShell();
    EXPECT_EQ(std::string(std::getenv("XDG_CONFIG_HOME")), HostFoundation::GetSandboxRoot() + "/Documents");
    // The device profile is system 8.1.
    EXPECT_TRUE(iOS80OrNewer);
    // The terminate handler, the print hook and the flags belong to the whole process, so they are
    // cleared before another test runs in it.
    std::set_terminate(nullptr);
    SetPrintHook(nullptr);
    SetShellVersionFlags("");
}

TEST(ShellSandboxRoot, ComesFromTheSettingThenTheHomeThenTheAccount)
{
    const std::string kept = HostFoundation::GetSandboxRoot();
    const char* home = std::getenv("HOME");
    const char* setting = std::getenv("VELTO_SANDBOX_ROOT");
    // The values are copied because setenv and unsetenv in the loop can invalidate what getenv
    // returned. Afterwards the two pointers only tell whether a variable was set at all.
    const std::string keptHome = home ? home : "", keptSetting = setting ? setting : "";
    char start[PATH_MAX];
    ASSERT_NE(getcwd(start, sizeof(start)), nullptr);
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    struct Case
    {
        const char* setting; // null: unset
        const char* home;    // null: unset
        std::string root;
    };
    // A relative setting once made a second sandbox inside the Data folder; no
    // HOME once gave the fixed name /tmp/.velto-sandbox that anyone could make first.
    const Case cases[] = {
        {"/games/sandbox", "/home/me", "/games/sandbox"},
        {"relative/sandbox", "/home/me", std::string(start) + "/relative/sandbox"},
        {nullptr, "/home/me", "/home/me/.velto-sandbox"},
        {"", "/home/me", "/home/me/.velto-sandbox"},
        {nullptr, nullptr, std::string(account->pw_dir) + "/.velto-sandbox"},
    };
    for (const Case& c : cases)
    {
        // Null and "" are kept apart: the fourth row sets the variable to an empty text, which
        // must fall through to HOME just as an unset one does.
        c.setting ? setenv("VELTO_SANDBOX_ROOT", c.setting, 1) : unsetenv("VELTO_SANDBOX_ROOT");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // An empty root drops the one held so far, so the next call works it out again from this
        // row's environment.
        HostFoundation::SetSandboxRoot("");
        EXPECT_EQ(HostFoundation::GetSandboxRoot(), c.root) << (c.setting ? c.setting : "(unset)");
    }
    // A variable that was missing is removed again, not left behind as an empty text.
    home ? setenv("HOME", keptHome.c_str(), 1) : unsetenv("HOME");
    setting ? setenv("VELTO_SANDBOX_ROOT", keptSetting.c_str(), 1) : unsetenv("VELTO_SANDBOX_ROOT");
    HostFoundation::SetSandboxRoot(kept);
}

TEST(ShellInit, SystemLogHookLetsTheLineGoOn)
{
    // The line has no format specifiers, so an empty argument list is enough.
    va_list none{};
    EXPECT_EQ(ConsoleToSystemLog(3, "a console line\n", none), 1);
}

TEST(ShellInit, UncaughtExceptionIsLoggedWithNameReasonAndStack)
{
    testing::internal::CaptureStderr();
    // The handler is called directly, not through std::terminate, so it returns and the test can
    // read what it wrote. The null exception after it must be survived too.
    ShellUncaughtExceptionHandler(std::make_exception_ptr(std::runtime_error("the level is gone")));
    ShellUncaughtExceptionHandler(nullptr);
    const std::string logged = testing::internal::GetCapturedStderr();
    // rfind from position 0 can match only at the start, so this checks a prefix: the type, the
    // reason, and the bracket that opens the stack. What follows varies and is not compared.
    EXPECT_EQ(logged.rfind("Uncaught exception: std::runtime_error: the level is gone\n(", 0), 0u) << logged;
}

// A terminate handler must not return, hence the abort; the line goes to stderr, where the death
// test looks for its pattern.
[[noreturn]] void EarlierHandler()
{
    std::fputs("earlier handler ran\n", stderr);
    std::abort();
}

/// What the runtime does for an exception nobody catches.
[[noreturn]] void TerminateWithException()
{
    // Terminating inside the catch block keeps the exception current, so a handler can still get
    // its type and text.
    try
    {
        throw std::logic_error("no such scene");
    }
    catch (...)
    {
        std::terminate();
    }
}

TEST(ShellInitDeathTest, UncaughtExceptionChainsToTheEarlierHandler)
{
    // The block runs in a child process, so neither handler reaches the other tests. The earlier
    // handler has to be in place before the install, which can chain only to what it finds. The
    // pattern also fixes the order of the output, with (.|\n)* spanning the stack lines between.
    EXPECT_DEATH(
        {
            std::set_terminate(EarlierHandler);
            InstallUncaughtExceptionHandler();
            TerminateWithException();
        },
        "Uncaught exception: std::logic_error: no such scene(.|\n)*earlier handler ran");
}

TEST(RegisterAotModules, ListsKeepTheirOrderAndRegisterWhatHasCode)
{
    size_t moduleCount = 0;
    const AotModuleEntry* modules = GetAotModuleList(moduleCount);
    // An assertion, not an expectation: with a shorter list the indices below would read past its
    // end.
    ASSERT_EQ(moduleCount, 11u);
    EXPECT_STREQ(modules[0].name, "Assembly-CSharp-firstpass");
    EXPECT_STREQ(modules[9].name, "VeltoEngine");
    EXPECT_STREQ(modules[10].name, "mscorlib");

    size_t entryCount = 0;
    const NativeEntry* entries = GetNativeEntryList(entryCount);
    ASSERT_EQ(entryCount, 110u);
    // A set drops duplicates, so a size of 110 means that no name is listed twice.
    std::set<std::string> names;
    for (size_t i = 0; i < entryCount; ++i)
        names.insert(entries[i].name);
    EXPECT_EQ(names.size(), 110u);
    // Fixed positions pin the order: an entry added or removed ahead of one of them shifts its
    // name to another index.
    EXPECT_STREQ(entries[0].name, "_sundryApplicationCanOpenUrl");
    EXPECT_STREQ(entries[37].name, "InitReelcast");
    EXPECT_STREQ(entries[90].name, "authenticateLocalUser");
    EXPECT_STREQ(entries[101].name, "VeltoNSNotification_Name");
    EXPECT_STREQ(entries[102].name, "ByteCompressorCompress");
    EXPECT_STREQ(entries[103].name, "ByteCompressorDecompress");
    EXPECT_STREQ(entries[104].name, "VeltoTessellateContours");
    EXPECT_STREQ(entries[105].name, "LzmaEncoderProperties");
    EXPECT_STREQ(entries[109].name, "LzmaCoderClose");

    // Static, so that the hooks' lambdas can reach them without a capture; the list is emptied
    // because a static outlives a repeated run of the test.
    static std::vector<std::string> registered;
    static int modulesRegistered = 0;
    registered.clear();
    ScriptingRegistrationHooks& hooks = GetScriptingRegistrationHooks();
    hooks.registerAotModule = [](const void*) { ++modulesRegistered; };
    hooks.registerNativeSymbol = [](const char* name, const void* function) {
        // Entries without a function are left out, so the count of 110 below shows that each
        // listed name has code behind it.
        if (function != nullptr)
            registered.push_back(name);
    };
    // Set to true first, so that false afterwards is the work of RegisterAotModules.
    GyroscopeAllowed = true;
    RegisterAotModules();
    // The hooks are shared through the reference; fresh ones keep later registrations away from
    // these lambdas.
    hooks = ScriptingRegistrationHooks{};

    EXPECT_FALSE(GyroscopeAllowed);
    EXPECT_TRUE(GetScriptingRuntimeSwitches().aheadOfTimeOnly);
    EXPECT_FALSE(GetScriptingRuntimeSwitches().directScriptCalls);
    // A JIT build has no module records; the utility plug-in, the video-sharing SDK, Game Center, the
    // object bridge, the two compressors and the terrain tessellator have code.
    EXPECT_EQ(modulesRegistered, 0);
    ASSERT_EQ(registered.size(), 110u);
    EXPECT_EQ(registered.front(), "_sundryApplicationCanOpenUrl");
    EXPECT_EQ(registered.back(), "LzmaCoderClose");
}

// The defaulted fields hold what the options hold when nothing is given, so a row names them only
// when it changes them. For a refused row the expected values are not read.
struct OptionsCase
{
    std::vector<const char*> arguments;
    bool valid;
    const char* dataFolder;
    uint64_t frames;
    const char* screenshot;
    bool memoryOverview = false;
    int jobWorkers = -1;
    bool realClock = false;
};

TEST(PlayerOptions, ReadFromTheCommandLine)
{
    // Option names ignore case, and a trailing slash is cut from the data folder, whose last part
    // must be Data. Numbers must be whole ("12x" is refused). "-frames 0" and "-jobworkers -1" are
    // refused although 0 and -1 are the values when the option is absent. An option cannot serve
    // as another's value, as in "-scenario -headless".
    const OptionsCase cases[] = {
        {{"player"}, true, "", 0, ""},
        {{"player", "-frames", "120", "-Screenshot", "out.png"}, true, "", 120, "out.png"},
        {{"player", "-frames", "10", "-memoryoverview"}, true, "", 10, "", true},
        {{"player", "-datafolder", "/tmp/build/Data/"}, true, "/tmp/build/Data", 0, ""},
        {{"player", "-datafolder", "/tmp/build/Assets"}, false, "", 0, ""},
        {{"player", "-frames"}, false, "", 0, ""},
        {{"player", "-frames", "0"}, false, "", 0, ""},
        {{"player", "-frames", "12x"}, false, "", 0, ""},
        {{"player", "-frames", "-3"}, false, "", 0, ""},
        {{"player", "-scenario", "-headless"}, false, "", 0, ""},
        {{"player", "-jobworkers", "0"}, true, "", 0, "", false, 0},
        {{"player", "-jobworkers", "5"}, true, "", 0, "", false, 5},
        {{"player", "-jobworkers", "65"}, false, "", 0, ""},
        {{"player", "-jobworkers", "-1"}, false, "", 0, ""},
        {{"player", "-jobworkers", "two"}, false, "", 0, ""},
        {{"player", "-RealClock"}, true, "", 0, "", false, -1, true},
    };
    for (const OptionsCase& c : cases)
    {
        // The parsed line is shared state that ReadPlayerOptions reads; each row replaces the one
        // before.
        ParseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        PlayerOptions options;
        std::string error;
        const bool valid = ReadPlayerOptions(options, error);
        EXPECT_EQ(valid, c.valid) << c.arguments.size() << " " << error;
        if (!valid)
        {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.dataFolder, c.dataFolder);
        EXPECT_EQ(options.frameLimit, c.frames);
        EXPECT_EQ(options.screenshotPath, c.screenshot);
        EXPECT_EQ(options.memoryOverview, c.memoryOverview);
        EXPECT_EQ(options.jobWorkers, c.jobWorkers);
        // The real clock is a headless run's.
        EXPECT_EQ(options.realClock, c.realClock);
        if (c.realClock)
        {
            EXPECT_TRUE(options.headless);
        }
    }
    ParseCommandLine(0, nullptr);
}

// Without -datafolder the player runs the Data folder beside it, else the one
// beside its folder: a build's player in bin/ runs the build's game.
TEST(PlayerOptions, DefaultBundleIsBesideTheProgramElseItsParent)
{
    namespace fs = std::filesystem;
    struct Case
    {
        std::vector<const char*> folders; // made below the case's root
        const char* bundle;               // the expected bundle, below the root
    };
    // The program is in bin. With Data only beside bin the bundle is the root; with both, bin
    // wins; with neither, bin is still the answer, and Data.txt does not count.
    const Case cases[] = {
        {{"bin"}, "bin"},
        {{"bin", "Data"}, ""},
        {{"bin/Data"}, "bin"},
        {{"bin/Data", "Data"}, "bin"},
        {{"bin", "Data.txt"}, "bin"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // Each case has its own root, emptied first, since a Data folder left by an earlier run
        // would change the answer.
        const fs::path root = fs::path(HostUIKitTests::TestFolder()) / ("bundle-" + std::to_string(index++));
        fs::remove_all(root);
        for (const char* folder : c.folders)
        {
            // The stream creates no folders, so a row must list "bin", which makes the root,
            // before a file.
            if (fs::path(folder).extension() == ".txt")
                std::ofstream(root / folder) << "not a folder";
            else
                fs::create_directories(root / folder);
        }
        // Joining an empty path would add a trailing slash, and the comparison is between texts.
        const fs::path expected = *c.bundle ? root / c.bundle : root;
        EXPECT_EQ(DefaultPlayerBundleFolder((root / "bin").string()), expected.string()) << index;
    }
}

TEST(PlayerOptions, HeadlessWhenAskedOrWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    const char* plain[] = {"player"};
    const char* asked[] = {"player", "-HEADLESS"};
    PlayerOptions options;
    std::string error;

    // With a display named, only the option can make the run headless; its capitals show that case
    // is ignored.
    setenv("DISPLAY", ":99", 1);
    ParseCommandLine(2, asked);
    ASSERT_TRUE(ReadPlayerOptions(options, error));
    EXPECT_TRUE(options.headless);

    // Fresh options, so that the true from the first reading cannot carry over.
    options = {};
    ParseCommandLine(1, plain);
    ASSERT_TRUE(ReadPlayerOptions(options, error));
    EXPECT_FALSE(options.headless);

    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The command line is still the plain one. The check is made only without a Wayland display,
    // which would also give the player a screen.
    if (wayland == nullptr || wayland[0] == '\0')
    {
        options = {};
        ASSERT_TRUE(ReadPlayerOptions(options, error));
        EXPECT_TRUE(options.headless);
    }
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    ParseCommandLine(0, nullptr);
}
} // namespace

// The player program end to end, headless on the virtual clock, over a
// Data folder the data builder makes: the life-cycle lines in order, the
// display link's pace, the screenshot read back from the GL framebuffer, the
// frame limit, a refused scenario, and damaged script assemblies.

#include "Classes/PlayerUnreadFrames.h"
#include "Classes/tests/ProcessRun.h"
#include "Host/OpenGLES/tests/GLTestSupport.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;

/// The bytes of a file, or empty.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

/// The assembly with the method list of its second type pointing far past
/// the method table: metadata the runtime asserts on when it loads the type.
/// Laid out for a small assembly (two-byte indexes), which the demo's is.
std::vector<uint8_t> WithDamagedMetadata(std::vector<uint8_t> assembly)
{
    const std::string signature = "BSJB";
    const size_t root = std::search(assembly.begin(), assembly.end(), signature.begin(), signature.end()) -
                        assembly.begin();
    const size_t firstStream = root + 16 + LittleEndian32(assembly, root + 12) + 4;
    const size_t tables = root + LittleEndian32(assembly, firstStream); // "#~" comes first
    EXPECT_EQ(assembly[tables + 6], 0) << "two-byte heap indexes";
    const uint64_t valid = LittleEndian32(assembly, tables + 8) | (uint64_t(LittleEndian32(assembly, tables + 12)) << 32);
    size_t counts = tables + 24;
    std::vector<uint32_t> rows(64, 0);
    for (int table = 0; table < 64; ++table)
        if (valid & (1ull << table))
        {
            rows[table] = LittleEndian32(assembly, counts);
            counts += 4;
        }
    EXPECT_GE(rows[2], 2u) << "two types";
    // Module rows are 10 bytes, type references 6, type definitions 14 with the method list last.
    const size_t secondType = counts + rows[0] * 10 + rows[1] * 6 + 14;
    assembly[secondType + 12] = 0xF0;
    assembly[secondType + 13] = 0xFF;
    return assembly;
}

/// The assembly with every field token of its code naming a table that holds
/// no fields: code the runtime asserts on when it compiles it, past any check
/// of the metadata tables.
std::vector<uint8_t> WithDamagedCode(std::vector<uint8_t> assembly)
{
    const std::string signature = "BSJB";
    const size_t root = std::search(assembly.begin(), assembly.end(), signature.begin(), signature.end()) -
                        assembly.begin();
    int changed = 0;
    for (size_t at = 0; at + 4 < root; ++at)
    {
        // ldfld, stfld, ldsfld, stsfld and their field token (table 0x04).
        const uint8_t op = assembly[at];
        if ((op == 0x7B || op == 0x7D || op == 0x7E || op == 0x80) && assembly[at + 4] == 0x04)
        {
            assembly[at + 4] = 0x80;
            ++changed;
        }
    }
    EXPECT_GT(changed, 0);
    return assembly;
}

using ShellTests::RunCommand;
using ShellTests::RunResult;

class PlayerRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string data = DataFolder();
        // The build compiles the engine module and the demo scripts into its
        // own Data folder; the builder lays the script objects out by them.
        std::filesystem::create_directories(data);
        std::filesystem::copy(VELTO_MANAGED_DIR, data + "/Managed",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const RunResult built =
            RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_DEMO_SOURCE_DIR) + " " + Quoted(data));
        ASSERT_EQ(built.exitCode, 0) << built.output;
        ASSERT_TRUE(std::filesystem::exists(data + "/mainData"));
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/bundle/Data"; }

    std::string WriteScenario(const std::string& name, const std::string& text)
    {
        const std::string path = HostUIKitTests::TestFolder() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    /// The player headless over the built Data folder, in a sandbox of its own.
    RunResult RunPlayer(const std::string& arguments, const char* launcher = "")
    {
        const std::string sandbox = HostUIKitTests::TestFolder() + "/player-sandbox";
        // With the GL checks on, so a GL error shows in the output.
        return RunCommand(std::string(launcher) + "env VELTO_GL_CHECKS=1 VELTO_SANDBOX_ROOT=" + Quoted(sandbox) + " " +
                          Quoted(VELTO_PLAYER) + " -datafolder " + Quoted(DataFolder()) + " " + arguments);
    }

    /// The loop steps the player reports at exit; -1 when missing.
    static int LoopSteps(const std::string& output)
    {
        const std::string prefix = "player: ";
        for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
        {
            int steps = -1;
            if (std::sscanf(output.c_str() + at, "player: %d loop steps in", &steps) == 1)
                return steps;
        }
        return -1;
    }

    /// The refreshes the player reports at exit; -1 when missing.
    static long long Refreshes(const std::string& output)
    {
        const size_t at = output.find(" loop steps in ");
        long long refreshes = -1;
        if (at == std::string::npos || std::sscanf(output.c_str() + at, " loop steps in %lld", &refreshes) != 1)
            return -1;
        return refreshes;
    }

    /// The address the registration line shows, when the line is there.
    static bool ShowsRegistrationAddress(const std::string& output)
    {
        const size_t at = output.find("-> registered mono modules ");
        void* address = nullptr;
        return at != std::string::npos &&
               std::sscanf(output.c_str() + at, "-> registered mono modules %p", &address) == 1 && address != nullptr;
    }
};

TEST_F(PlayerRun, LifeCycleLinesComeInOrderAndTheRunEndsCleanly)
{
    const std::string scenario =
        WriteScenario("lifecycle.txt", "0 activate\n120 resign\n121 activate\n122 terminate\n");
    const RunResult run = RunPlayer("-headless -scenario " + Quoted(scenario));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ShowsRegistrationAddress(run.output)) << run.output;

    // The engine starts after the activation callback has returned.
    // The scripting runtime starts at launch, and the engine module loads with the main data.
    const char* const lines[] = {"-> registered mono modules",
                                 "-> applicationDidFinishLaunching()",
                                 "Mono path[0] = '",
                                 "/Data/Managed'",
                                 "Mono config path = '",
                                 "-> applicationDidBecomeActive()",
                                 "Creating OpenGLES",
                                 "Initialize engine version: ",
                                 "Begin MonoManager ReloadAssembly",
                                 "/Data/Managed/VeltoEngine.dll into Velto Child Domain",
                                 "- Completed reload, in ",
                                 "-> applicationWillResignActive()",
                                 "-> applicationDidBecomeActive()",
                                 "-> applicationWillTerminate()"};
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << run.output;
        at = found + 1;
    }
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Failed loading assembly"), std::string::npos) << run.output;
}

TEST_F(PlayerRun, MapsNoVideoDecoderAtStartAndFindsItsLibraryBesideItsFolder)
{
    // ldd lists every library the loader maps at start, those that others pull in too.
    const RunResult player = RunCommand("ldd " + Quoted(VELTO_PLAYER));
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_NE(player.output.find("libstdc++"), std::string::npos) << player.output;
    const std::string decoder =
        std::filesystem::path(VELTO_PLAYER).parent_path().string() + "/../lib/libvelto_video_decoder.so";
    const RunResult library = RunCommand("ldd " + Quoted(decoder));
    ASSERT_EQ(library.exitCode, 0) << library.output;
    for (const char* ffmpeg : {"libavformat", "libavcodec", "libswscale", "libavutil"})
    {
        EXPECT_EQ(player.output.find(ffmpeg), std::string::npos) << ffmpeg << "\n" << player.output;
        EXPECT_NE(library.output.find(ffmpeg), std::string::npos) << ffmpeg << "\n" << library.output;
    }
}

TEST_F(PlayerRun, TheScriptAssembliesTheMainDataNamesLoadWithTheEngineModule)
{
    // One of the script assemblies the builder's main data lists, present in Managed.
    const std::string source = HostUIKitTests::TestFolder() + "/Probe.cs";
    std::ofstream(source) << "namespace VeltoTests { public static class Probe {"
                             " public static string Formatted() { return (2.5f).ToString(); } } }\n";
    // (Assembly-CSharp.dll holds the demo scene's scripts: this one takes a name beside it.)
    const RunResult compiled = RunCommand(Quoted(VELTO_MCS) + " -nologo -target:library -out:" +
                                          Quoted(DataFolder() + "/Managed/Assembly-CSharp-firstpass.dll") + " " +
                                          Quoted(source));
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;

    const RunResult run = RunPlayer("-headless -frames 2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t engine = run.output.find("/Data/Managed/VeltoEngine.dll into Velto Child Domain");
    const size_t scripts = run.output.find("/Data/Managed/Assembly-CSharp-firstpass.dll into Velto Child Domain");
    ASSERT_NE(engine, std::string::npos) << run.output;
    ASSERT_NE(scripts, std::string::npos) << run.output;
    EXPECT_LT(engine, scripts) << "the engine module loads first";
    EXPECT_EQ(run.output.find("Failed loading assembly"), std::string::npos) << run.output;
}

TEST_F(PlayerRun, InputScreensAndSystemEventsRunThrough)
{
    const std::string scenario = WriteScenario("events.txt", "0 activate\n"
                                                             "10 tap 1 100 200\n"
                                                             "12 key-down space\n"
                                                             "14 key-up space\n"
                                                             "20 screen-connect TV 200 100 2\n"
                                                             "30 rotate landscape-left\n"
                                                             "40 rotate portrait\n"
                                                             "60 screen-disconnect TV\n"
                                                             "70 memory-warning\n"
                                                             "80 background\n"
                                                             "90 foreground\n"
                                                             "92 activate\n"
                                                             "100 open-url velto://level/2\n"
                                                             "110 quit\n");
    const RunResult run = RunPlayer("-headless -scenario " + Quoted(scenario));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const char* const lines[] = {"WARNING -> applicationDidReceiveMemoryWarning()", "-> applicationWillResignActive()",
                                 "-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()",
                                 "-> applicationDidBecomeActive()", "-> applicationWillTerminate()"};
    size_t at = 0;
    for (const char* line : lines)
    {
        const size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
        at = found + 1;
    }
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
}

TEST_F(PlayerRun, WithoutATargetFrameRateOneLoopStepRunsEverySecondRefresh)
{
    const RunResult shorter = RunPlayer("-headless -scenario " + Quoted(WriteScenario("s60.txt", "60 terminate\n")));
    const RunResult longer = RunPlayer("-headless -scenario " + Quoted(WriteScenario("s180.txt", "180 terminate\n")));
    ASSERT_EQ(shorter.exitCode, 0) << shorter.output;
    ASSERT_EQ(longer.exitCode, 0) << longer.output;
    const int shorterSteps = LoopSteps(shorter.output);
    const int longerSteps = LoopSteps(longer.output);
    ASSERT_GT(shorterSteps, 0) << shorter.output;
    EXPECT_EQ(longerSteps - shorterSteps, 60) << shorter.output << longer.output;
}

TEST_F(PlayerRun, FrameLimitTerminatesThroughTheApplication)
{
    const RunResult run = RunPlayer("-headless -frames 12");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
    EXPECT_EQ(LoopSteps(run.output), 12) << run.output;
}

TEST_F(PlayerRun, ReportsItsStartUpAndOnRequestTheAllocatorsBeforeTheFrameLimitEndsIt)
{
    // Both are read by the skeleton benchmark.
    const RunResult plain = RunPlayer("-headless -frames 3");
    const RunResult asked = RunPlayer("-headless -frames 3 -memoryoverview");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(asked.exitCode, 0) << asked.output;
    for (const RunResult* run : {&plain, &asked})
    {
        double seconds = -1.0;
        double processorSeconds = -1.0;
        const size_t at = run->output.find("player: first loop step after ");
        ASSERT_NE(at, std::string::npos) << run->output;
        ASSERT_EQ(std::sscanf(run->output.c_str() + at, "player: first loop step after %lf s (processor time %lf s)",
                              &seconds, &processorSeconds),
                  2);
        EXPECT_GT(seconds, 0.0);
        EXPECT_GT(processorSeconds, 0.0);
    }
    EXPECT_EQ(plain.output.find("Memory overview"), std::string::npos) << plain.output;
    // Printed while the engine still runs: its allocators hold the scene.
    const size_t overview = asked.output.find("Memory overview");
    ASSERT_NE(overview, std::string::npos) << asked.output;
    unsigned long long used = 0;
    const size_t line = asked.output.find("[ ALLOC_DEFAULT ] used: ", overview);
    ASSERT_NE(line, std::string::npos) << asked.output;
    ASSERT_EQ(std::sscanf(asked.output.c_str() + line, "[ ALLOC_DEFAULT ] used: %lluB", &used), 1);
    EXPECT_GT(used, 0u);
    EXPECT_LT(overview, asked.output.find("-> applicationWillTerminate()")) << asked.output;
}

TEST_F(PlayerRun, OnRequestLogsTheLastFramesDeviceCountersNotTheRunsTotal)
{
    // The demo scene is steady: its last frame costs the same after 4 and after 8 loop steps.
    unsigned draws[2] = {};
    unsigned triangles[2] = {};
    const char* const runs[] = {"-headless -frames 4 -stats", "-headless -frames 8 -stats"};
    for (int i = 0; i < 2; ++i)
    {
        const RunResult run = RunPlayer(runs[i]);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const size_t at = run.output.find("Frame stats: draws ");
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Frame stats: ", at + 1), std::string::npos) << "logged once";
        unsigned batches = 0;
        unsigned batched = 0;
        unsigned vertices = 0;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                              "Frame stats: draws %u, batches %u of %u draws, triangles %u, vertices %u", &draws[i],
                              &batches, &batched, &triangles[i], &vertices),
                  5)
            << run.output;
        EXPECT_GT(draws[i], 0u);
        EXPECT_GT(vertices, 0u);
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(triangles[0], triangles[1]);
    EXPECT_EQ(RunPlayer("-headless -frames 3").output.find("Frame stats:"), std::string::npos);
}

TEST_F(PlayerRun, ScreenshotIsTheDrawnFrameReadBackFromGL)
{
    const std::string shot = HostUIKitTests::TestFolder() + "/shot.png";
    const RunResult run = RunPlayer("-headless -frames 6 -screenshot " + Quoted(shot));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(HostOpenGLESTests::ReadPNG(shot, width, height, pixels));
    // The phone's screen: 375 x 667 points at scale 2.
    EXPECT_EQ(width, 750u);
    EXPECT_EQ(height, 1334u);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 4);
    // The demo's cameras cover the screen (its colours are checked pixel by
    // pixel by e2e_camera_scene_check), so the surface's clear colour shows
    // nowhere a camera drew.
    int cleared = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        int off = 0;
        for (int channel = 0; channel < 3; ++channel)
            off = std::max(off, std::abs(pixels[i + channel] -
                                         static_cast<int>(std::lround(kStandInClearColor[channel] * 255.0f))));
        cleared += off <= 2;
    }
    EXPECT_LT(cleared, static_cast<int>(width * height / 100)) << "pixels in the clear colour";
    std::filesystem::remove(shot);
}

/// The launcher that preloads the GL census into a run (RunPlayer's).
std::string CensusLauncher()
{
    std::string census = "env";
    for (const std::string& entry : ShellTests::PreloadEnvironment(VELTO_GL_CENSUS))
        census += " " + Quoted(entry);
    return census + " ";
}

// The glReadPixels calls and the clears not discarded that the preloaded GL
// census counted; -1 each without its line.
struct CensusFrameWork
{
    long pixelReads = -1;
    long clearsDrawn = -1;
};

CensusFrameWork CensusOfFrameWork(const std::string& output)
{
    const std::string prefix = "gl census at exit: ";
    const size_t at = output.find(prefix);
    const size_t reads = at == std::string::npos ? std::string::npos : output.find("; ", at);
    CensusFrameWork work;
    if (reads == std::string::npos ||
        std::sscanf(output.c_str() + reads, "; %ld pixel reads, %ld clears drawn", &work.pixelReads,
                    &work.clearsDrawn) != 2)
        return CensusFrameWork{};
    return work;
}

// -skipunread draws only the frames a screenshot may read: the scenario's
// shots, one taken while the application is resigned (it reads the last frame
// before the resign), are byte for byte a run's that draws every frame.
TEST_F(PlayerRun, UnreadFramesSkippedLeaveTheScenariosScreenshotsAsTheyWere)
{
    std::vector<uint8_t> shots[2][2];
    const char* options[2] = {"", " -skipunread"};
    for (int run = 0; run < 2; ++run)
    {
        const std::string folder = HostUIKitTests::TestFolder() + "/unread-" + std::to_string(run);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string scenario = WriteScenario(
            "unread.txt", "0 activate\n12 screenshot " + folder + "/drawn.png\n40 resign\n60 screenshot " + folder +
                              "/resigned.png\n61 activate\n64 terminate\n");
        const RunResult result = RunPlayer("-headless -scenario " + Quoted(scenario) + options[run]);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("OpenGLES error"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("-skipunread:"), std::string::npos) << result.output;
        for (int shot = 0; shot < 2; ++shot)
        {
            std::ifstream file(folder + (shot == 0 ? "/drawn.png" : "/resigned.png"), std::ios::binary);
            ASSERT_TRUE(file) << result.output;
            shots[run][shot].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        std::filesystem::remove_all(folder);
    }
    EXPECT_TRUE(shots[0][0] == shots[1][0]) << "the shot at refresh 12 differs";
    EXPECT_FALSE(shots[0][0] == shots[0][1]) << "the demo moves between the two shots";
    EXPECT_TRUE(shots[0][1] == shots[1][1]) << "the shot taken while resigned differs";
}

// Nor is a discarded frame cleared, from the device's begin-frame clear on,
// or read back at its present (the layer keeps the last drawn frame's
// pixels): of 90 frames, only the windows of the shot and of the end are
// cleared and read, as the preloaded GL census counts the clears the
// rasterizer did not discard and the read-backs.
TEST_F(PlayerRun, UnreadFramesSkippedAreNeitherClearedNorReadBack)
{
    const std::string folder = HostUIKitTests::TestFolder() + "/unread-reads";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string scenario =
        WriteScenario("unread-reads.txt", "0 activate\n86 screenshot " + folder + "/last.png\n90 terminate\n");
    const RunResult result = RunPlayer("-headless -skipunread -scenario " + Quoted(scenario), CensusLauncher().c_str());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(folder + "/last.png")) << result.output;
    const CensusFrameWork work = CensusOfFrameWork(result.output);
    ASSERT_GE(work.pixelReads, 1) << result.output;
    ASSERT_GE(work.clearsDrawn, 1) << result.output;
    // The two windows overlap: from refresh 86 - kReadWindow to 90 + kReadWindow.
    const long drawnFrames = 90 + 2 * static_cast<long>(PlayerUnreadFrames::kReadWindow) - 86 + 1;
    EXPECT_LE(work.pixelReads, drawnFrames) << result.output;
    // The begin-frame clear and the camera's own of each drawn frame.
    EXPECT_LE(work.clearsDrawn, 2 * drawnFrames) << result.output;
    std::filesystem::remove_all(folder);
}

// A shot reads the frames before its refresh, not those after: a second
// shot adds to a run's read-backs only the frames of the refreshes before
// it, where the window of a stop (the terminate) has both sides.
TEST_F(PlayerRun, UnreadFramesAfterAShotAreNotReadBack)
{
    const std::string folder = HostUIKitTests::TestFolder() + "/unread-after";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    long reads[2] = {-1, -1};
    RunResult shot;
    for (int run = 0; run < 2; ++run)
    {
        const std::string second = run == 0 ? "" : "70 screenshot " + folder + "/second.png\n";
        const std::string scenario = WriteScenario(
            "unread-after.txt", "0 activate\n40 screenshot " + folder + "/first.png\n" + second + "90 terminate\n");
        const RunResult result =
            RunPlayer("-headless -skipunread -scenario " + Quoted(scenario), CensusLauncher().c_str());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        reads[run] = CensusOfFrameWork(result.output).pixelReads;
        ASSERT_GE(reads[run], 1) << result.output;
        shot = result;
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/second.png")) << shot.output;
    // The frames the loop presents over the window's refreshes, at its pace.
    const long steps = LoopSteps(shot.output);
    const long long refreshes = Refreshes(shot.output);
    ASSERT_GT(refreshes, 0) << shot.output;
    const long window = static_cast<long>(PlayerUnreadFrames::kReadWindow);
    const long framesBefore = static_cast<long>((window * steps + refreshes - 1) / refreshes);
    EXPECT_GE(reads[1] - reads[0], 1) << "the frame the shot reads";
    EXPECT_LE(reads[1] - reads[0], framesBefore) << shot.output;
    std::filesystem::remove_all(folder);
}

// With -frames, the exit's screenshot reads the frames before the limit:
// those are drawn, and the picture is byte for byte a run's that draws every
// frame, while of 30 frames only the limit's window is read back.
TEST_F(PlayerRun, UnreadFramesSkippedBeforeTheFrameLimitLeaveTheExitScreenshotAsItWas)
{
    const std::string folder = HostUIKitTests::TestFolder() + "/unread-exit";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> shots[2];
    for (int run = 0; run < 2; ++run)
    {
        const std::string shot = folder + "/last-" + std::to_string(run) + ".png";
        const RunResult result =
            RunPlayer("-headless -frames 30 -screenshot " + Quoted(shot) + (run == 1 ? " -skipunread" : ""),
                      CensusLauncher().c_str());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(result.output.find("-skipunread:"), std::string::npos) << result.output;
        shots[run] = ReadBytes(shot);
        ASSERT_FALSE(shots[run].empty()) << result.output;
        if (run == 1)
        {
            const CensusFrameWork work = CensusOfFrameWork(result.output);
            ASSERT_GE(work.pixelReads, 1) << result.output;
            EXPECT_LE(work.pixelReads, static_cast<long>(PlayerUnreadFrames::kReadWindow) + 1) << result.output;
        }
    }
    EXPECT_TRUE(shots[0] == shots[1]) << "the exit's screenshot differs";
    std::filesystem::remove_all(folder);
}

// A game that quits itself before the frame limit ends on a discarded
// frame: no screenshot of an earlier frame's stale pixels, but a failed run.
TEST_F(PlayerRun, AGameThatQuitsBeforeItsFrameLimitWritesNoScreenshotOfAnUndrawnFrame)
{
    const std::string shot = HostUIKitTests::TestFolder() + "/quit-early.png";
    std::filesystem::remove(shot);
    const RunResult run = RunPlayer("-headless -skipunread -frames 100000 -screenshot " + Quoted(shot),
                                    "env VELTO_DEMO_QUIT_AFTER=0.25 ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot)) << run.output;
    EXPECT_NE(run.output.find("the last frame presented was not drawn"), std::string::npos) << run.output;
    std::filesystem::remove(shot);
}

TEST_F(PlayerRun, AGameThatQuitsItselfStillLeavesItsScreenshot)
{
    // The demo quits through a script; the capture once ran only when the application returned.
    const std::string shot = HostUIKitTests::TestFolder() + "/quit-shot.png";
    const RunResult run = RunPlayer("-headless -screenshot " + Quoted(shot), "env VELTO_DEMO_QUIT_AFTER=0.25 ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(HostOpenGLESTests::ReadPNG(shot, width, height, pixels)) << run.output;
    EXPECT_EQ(width, 750u);
    std::filesystem::remove(shot);
}

TEST_F(PlayerRun, ARelativeSandboxIsTheOneUnderTheStartingFolderOnly)
{
    // Taken relative to the Data folder by the engine and to the starting folder
    // by the stand-ins, one relative root once made a second sandbox inside Data.
    const std::string start = HostUIKitTests::TestFolder() + "/start";
    std::filesystem::create_directories(start);
    const RunResult run = RunCommand("cd " + Quoted(start) + " && env VELTO_SANDBOX_ROOT=relative/sandbox " +
                                     Quoted(VELTO_PLAYER) + " -datafolder " + Quoted(DataFolder()) +
                                     " -headless -frames 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/relative"));
    EXPECT_TRUE(std::filesystem::exists(start + "/relative/sandbox/Library/Preferences/velto.player.prefs.json"));
}

TEST_F(PlayerRun, APausedHeadlessRunStillEndsAtItsFrameLimit)
{
    // Resigned or in the background for good, no loop step runs: the limit
    // once never came and the loop spun, at refresh 0 (before the engine
    // started) even after the mend for later refreshes. Each way of pausing,
    // at the first refreshes and at the last frame; a row is one line more
    // of the table.
    constexpr int kFrames = 40;
    // One loop step every second refresh after two at the start: a refresh
    // of the last frame, before the limit ends the run.
    const std::string last = std::to_string(2 * kFrames - 6);
    const struct
    {
        const char* what;
        std::string scenario;
        /// The run pauses before its first frames: the engine starts paused.
        bool early;
    } cases[] = {
        {"resign at refresh 0", "0 resign\n", true},
        {"background at refresh 0", "0 background\n", true},
        {"activate then resign at refresh 0", "0 activate\n0 resign\n", true},
        {"resign at refresh 1", "1 resign\n", true},
        {"background at refresh 1", "1 background\n", true},
        {"resign at the last frame", last + " resign\n", false},
        {"background at the last frame", last + " background\n", false},
        {"resign, then background later", "0 activate\n20 resign\n30 background\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string scenario = WriteScenario("paused.txt", c.scenario);
        const RunResult run =
            RunPlayer("-headless -frames " + std::to_string(kFrames) + " -scenario " + Quoted(scenario), "timeout 60 ");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("OnApplicationPause true"), std::string::npos) << run.output;
        const int steps = LoopSteps(run.output);
        EXPECT_GT(steps, 0) << run.output;
        EXPECT_LE(steps, c.early ? 3 : kFrames) << run.output;
        // Paused refreshes count toward the limit: the run ends near it.
        EXPECT_LE(Refreshes(run.output), 2 * kFrames + 4) << run.output;
    }
}

TEST_F(PlayerRun, ADamagedAssemblyStartsNothingAndWritesNothingOutsideTheSandbox)
{
    // A Data folder of its own, carrying a program where the runtime's crash
    // handler once looked for its hang watchdog.
    const std::string bundle = HostUIKitTests::TestFolder() + "/hostile-bundle";
    const std::string data = bundle + "/Data";
    std::filesystem::remove_all(bundle);
    std::filesystem::create_directories(bundle);
    std::filesystem::copy(DataFolder(), data, std::filesystem::copy_options::recursive);
    const std::string marker = HostUIKitTests::TestFolder() + "/watchdog-started";
    std::filesystem::create_directories(data + "/bin");
    std::ofstream(data + "/bin/mono-hang-watchdog") << "#!/bin/sh\ntouch " << Quoted(marker) << "\n";
    std::filesystem::permissions(data + "/bin/mono-hang-watchdog", std::filesystem::perms::owner_all);
    const std::string scripts = data + "/Managed/Assembly-CSharp.dll";
    const std::vector<uint8_t> original = ReadBytes(scripts);
    ASSERT_FALSE(original.empty());

    const struct
    {
        const char* what;
        std::vector<uint8_t> assembly;
        /// Empty: the runtime is made to fail instead (an abort while it runs, as its assertions end it).
        std::string refusal;
    } cases[] = {
        {"damaged metadata", WithDamagedMetadata(original),
         "Managed/Assembly-CSharp.dll is damaged: a list start past the end of its table (table 0x02, row 2, "
         "column 6)\nFailed loading assembly Managed/Assembly-CSharp.dll\n"},
        {"damaged code", WithDamagedCode(original),
         "Managed/Assembly-CSharp.dll is damaged: method "},
        {"the runtime failing", original, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteBytes(scripts, c.assembly);
        const std::string working = HostUIKitTests::TestFolder() + "/hostile-working";
        std::filesystem::remove_all(working);
        std::filesystem::create_directories(working);
        // env runs the player in its own process, so $! is the player's.
        const std::string player = "env VELTO_SANDBOX_ROOT=" + Quoted(HostUIKitTests::TestFolder() + "/hostile-sandbox") +
                                   " VELTO_DEMO_QUIT_AFTER=100000 " + Quoted(VELTO_PLAYER) + " -headless -datafolder " +
                                   Quoted(data);
        // The abort comes once the player's loop runs (its first step's line, looked for every 50 ms for
        // a minute at most): a wait of a set time ran the headless loop flat out all through it.
        const std::string printed = Quoted(HostUIKitTests::TestFolder() + "/hostile-output.txt");
        const RunResult run =
            c.refusal.empty()
                ? RunCommand("cd " + Quoted(working) + " && { " + player + " > " + printed +
                             " 2>&1 & pid=$!; for i in $(seq 1200); do grep -q 'player: first loop step' " + printed +
                             " && break; sleep 0.05; done; kill -ABRT $pid; for i in $(seq 60); do kill -0 $pid "
                             "2>/dev/null || break; sleep 0.5; done; kill -KILL $pid 2>/dev/null; wait $pid; "
                             "status=$?; cat " + printed + "; exit $status; }")
                : RunCommand("cd " + Quoted(working) + " && timeout 120 " + player + " -frames 5");
        if (c.refusal.empty())
            EXPECT_EQ(run.exitCode, 128 + SIGABRT) << "ended by the abort itself, in time\n" << run.output;
        else
        {
            // A build that cannot run its scripts ends, saying why: it once ran the scene without them.
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(c.refusal), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("   script assembly loading failed\n"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("LifeCycle:"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("Loading script assembly \"Managed/Assembly-CSharp.dll\" failed!"),
                      std::string::npos)
                << run.output;
        }
        // No crash summaries in the working folder, no watchdog, no debugger.
        EXPECT_TRUE(std::filesystem::is_empty(working));
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_EQ(run.output.find("mono-hang-watchdog"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("gdb"), std::string::npos) << run.output;
    }
    WriteBytes(scripts, original);
}

TEST_F(PlayerRun, AMethodTheRuntimeRefusesToCompileFailsAloneAndTheRunEndsCleanly)
{
    // Code that passes the engine's checks of an assembly, which only the
    // runtime's compiler refuses: a pop on the empty stack, in place of the
    // fixture's marked constant. Its InvalidProgramException reaches the log
    // and the script runs on; under the sanitizers the exit code also says
    // nothing leaked.
    const std::string data = HostUIKitTests::TestFolder() + "/refused-code/Data";
    std::filesystem::remove_all(data);
    const RunResult built =
        RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_REFUSED_CODE_FIXTURE) + " " + Quoted(data));
    ASSERT_EQ(built.exitCode, 0) << built.output;
    const std::string scripts = data + "/Managed/Assembly-CSharp.dll";
    std::vector<uint8_t> assembly = ReadBytes(scripts);
    const std::vector<uint8_t> marked = {0x20, 0xDE, 0xC0, 0xAD, 0x0B}; // ldc.i4 0x0BADC0DE
    const auto at = std::search(assembly.begin(), assembly.end(), marked.begin(), marked.end());
    ASSERT_NE(at, assembly.end());
    const std::vector<uint8_t> popOnEmpty = {0x26, 0x00, 0x00, 0x00, 0x00}; // pop, four nops
    std::copy(popOnEmpty.begin(), popOnEmpty.end(), at);
    WriteBytes(scripts, assembly);

    const std::string sandbox = HostUIKitTests::TestFolder() + "/refused-code/sandbox";
    const RunResult run = RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(sandbox) + " timeout 120 " +
                                     Quoted(VELTO_PLAYER) + " -headless -frames 5 -datafolder " + Quoted(data));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("InvalidProgramException: Invalid IL code in RefusedCode.Checker:Damaged ()"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Checker: still running"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
}

TEST_F(PlayerRun, MalformedScenarioIsRefusedBeforeAnythingStarts)
{
    const std::string scenario = WriteScenario("bad.txt", "0 activate\n10 tuch-begin 1 2 3\n");
    const RunResult run = RunPlayer("-headless -scenario " + Quoted(scenario));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("bad.txt:2:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("-> registered mono modules"), std::string::npos) << run.output;
}

TEST_F(PlayerRun, BadOptionValuesAreRefusedAsABadCommandLine)
{
    const RunResult frames = RunPlayer("-headless -frames many");
    EXPECT_EQ(frames.exitCode, 2) << frames.output;
    EXPECT_NE(frames.output.find("-frames needs a positive whole number, not \"many\""), std::string::npos)
        << frames.output;
    const RunResult wrongFolder = RunCommand(Quoted(VELTO_PLAYER) + " -headless -datafolder /tmp/NotData");
    EXPECT_EQ(wrongFolder.exitCode, 2);
    EXPECT_NE(wrongFolder.output.find("called Data"), std::string::npos) << wrongFolder.output;
}

TEST_F(PlayerRun, TheES2DeviceOptionIsKnown)
{
    const RunResult run = RunPlayer("-headless -frames 2 -gles2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LoopSteps(run.output), 2) << run.output;
}

TEST_F(PlayerRun, UnknownOptionsAreRefusedWithTheKnownOnesAndHelpListsThemWithoutStarting)
{
    const struct
    {
        const char* arguments;
        int exitCode;
        const char* shows;
    } cases[] = {
        {"-scenaro x", 2, "player: unknown option \"-scenaro\""},
        {"-headless stray", 2, "player: unknown option \"stray\""},
        {"--frames 3", 2, "player: unknown option \"--frames\""},
        {"--help", 0, "usage: player [options]"},
        {"-HELP -nosuchoption", 0, "usage: player [options]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const RunResult run = RunCommand(Quoted(VELTO_PLAYER) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output;
        // Every known option is listed, and nothing of the engine started.
        for (const char* option : {"-datafolder DIR", "-headless", "-scenario FILE", "-frames N", "-screenshot FILE",
                                   "-shownlog", "-memoryoverview", "-stats", "-gles2", "-skipunread", "-jobworkers N",
                                   "-batchmode", "-automated", "-help"})
            EXPECT_NE(run.output.find(option), std::string::npos) << option << "\n" << run.output;
        EXPECT_EQ(run.output.find("-> registered mono modules"), std::string::npos) << run.output;
    }
}

TEST_F(PlayerRun, WindowedUnderAVirtualDisplay)
{
    if (RunCommand("command -v xvfb-run").exitCode != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // The window system's D-Bus client keeps a buffer for the process's life
    // (one of the project's leak suppressions, which the player inherits).
    const RunResult run = RunPlayer("-frames 8", "xvfb-run -a -s '-screen 0 1024x1400x24' ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
    EXPECT_EQ(LoopSteps(run.output), 8) << run.output;
}
} // namespace

// The GL recorder and the floor's replay of it. A player run recorded with a
// screenshot replays with every name, location and state the driver gave the
// run and the same pixels read back, which shows the floor does the run's GL
// work; streams that cannot stand for a run are refused; and the recorder
// wraps every GL function the player links, so no call slips past it.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "bench/GLArgumentSizes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunProgram;
using ShellTests::RunResult;

std::string Path(const std::string& name)
{
    return HostUIKitTests::TestFolder() + "/" + name;
}

/// The recorder preloaded, writing to `recording`, in the sandbox.
std::vector<std::string> Environment(const std::string& recording, const std::string& sandbox)
{
    std::vector<std::string> environment = ShellTests::PreloadEnvironment(VELTO_GL_RECORDER);
    environment.push_back("VELTO_GL_RECORD=" + recording);
    environment.push_back("VELTO_SANDBOX_ROOT=" + Path(sandbox));
    return environment;
}

/// A headless player run of a few loop steps with a screenshot, recorded to `recording`.
RunResult RecordPlayer(const std::string& recording, const std::string& sandbox)
{
    return RunProgram({VELTO_PLAYER, "-headless", "-datafolder", VELTO_DATA_DIR, "-frames", "20", "-screenshot",
                       Path(sandbox + ".png")},
                      Environment(recording, sandbox));
}

RunResult Replay(const std::string& recording, const std::string& sandbox)
{
    return RunProgram({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--replay", recording},
                      {"VELTO_SANDBOX_ROOT=" + Path(sandbox)});
}

/// The recording of one player run, made once for the tests that read it.
const std::string& RecordedRun()
{
    static const std::string recording = [] {
        const std::string path = Path("player.glrec");
        const RunResult run = RecordPlayer(path, "recorded");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("GL recorder:"), std::string::npos) << run.output;
        return path;
    }();
    return recording;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(GLRecorder, APlayerRunReplaysWithTheRunsNamesResultsAndPixels)
{
    const RunResult replay = Replay(RecordedRun(), "replayed");
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    unsigned long long calls = 0;
    unsigned long long frames = 0;
    unsigned long long differences = 0;
    unsigned long long compared = 0;
    const size_t at = replay.output.find("floor replay: completed, ");
    ASSERT_NE(at, std::string::npos) << replay.output;
    ASSERT_EQ(std::sscanf(replay.output.c_str() + at,
                          "floor replay: completed, %llu GL calls, %llu frames, %*[^,], %*[^,], own buffers %*u KB, "
                          "%llu differences in %llu outputs compared",
                          &calls, &frames, &differences, &compared),
              4)
        << replay.output;
    EXPECT_EQ(differences, 0u) << replay.output;
    // Each loop step presents a frame (the quit comes before the last one's);
    // each kept frame's read-back and every name the driver made were compared.
    EXPECT_GE(frames, 19u) << replay.output;
    EXPECT_GT(compared, 20u) << replay.output;
    EXPECT_GT(calls, 1000u) << replay.output;
}

TEST(GLRecorder, ARecordingThatCannotStandForARunIsRefused)
{
    const std::string whole = ReadFile(RecordedRun());
    ASSERT_GT(whole.size(), 1000u);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"cut in the middle", whole.substr(0, whole.size() / 2), "the recording "},
        {"without its end", whole.substr(0, whole.size() - 3), "the recording has no end"},
        {"not a recording", "PNG and more bytes", "not a GL recording"},
    };
    for (const Case& bad : cases)
    {
        const std::string path = Path(std::string("bad-") + std::to_string(&bad - cases.data()) + ".glrec");
        std::ofstream(path, std::ios::binary) << bad.bytes;
        const RunResult replay = Replay(path, "refused");
        EXPECT_NE(replay.exitCode, 0) << bad.name << "\n" << replay.output;
        EXPECT_NE(replay.output.find("floor replay: stopped"), std::string::npos) << bad.name << "\n" << replay.output;
        EXPECT_NE(replay.output.find(std::string("floor replay error: ") + bad.error), std::string::npos)
            << bad.name << "\n" << replay.output;
    }
}

TEST(GLRecorder, WrapsEveryGLFunctionThePlayerLinks)
{
    const std::set<std::string> wrapped = {
#define VELTO_GL(name, ret, params, args) #name,
#define VELTO_GL_EXT(name, ret, params, args)
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
    };
    const RunResult symbols = RunCommand("nm -D --undefined-only " + Quoted(VELTO_PLAYER));
    ASSERT_EQ(symbols.exitCode, 0) << symbols.output;
    std::istringstream lines(symbols.output);
    std::string type;
    std::string name;
    size_t linked = 0;
    while (lines >> type >> name)
    {
        // GL's functions are gl and a capital (the tessellator's glu functions draw nothing).
        if (name.size() < 3 || name.rfind("gl", 0) != 0 || !std::isupper(static_cast<unsigned char>(name[2])))
            continue;
        ++linked;
        EXPECT_TRUE(wrapped.count(name)) << name << " is linked by the player but not recorded";
    }
    EXPECT_GT(linked, 50u) << symbols.output;
}

TEST(GLArgumentSizes, ImageBytesFollowThePixelStore)
{
    using GLRecording::ImageBytes;
    using GLRecording::PixelStore;
    struct Case
    {
        GLenum format;
        GLenum type;
        GLsizei width;
        GLsizei height;
        GLsizei depth;
        PixelStore store;
        size_t bytes;
    };
    const PixelStore packed{1, 0, 0, 0, 0, 0};
    const PixelStore words{4, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {GL_RGBA, GL_UNSIGNED_BYTE, 3, 2, 1, words, 24},
        // Rows pad to the alignment; the last row does not.
        {GL_RGB, GL_UNSIGNED_BYTE, 3, 2, 1, words, 12 + 9},
        {GL_RGB, GL_UNSIGNED_BYTE, 3, 2, 1, packed, 18},
        {GL_LUMINANCE, GL_UNSIGNED_BYTE, 5, 3, 1, PixelStore{8, 0, 0, 0, 0, 0}, 8 * 2 + 5},
        {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 3, 3, 1, words, 8 * 2 + 6},
        {GL_RGBA, GL_HALF_FLOAT, 2, 2, 2, words, 16 * 3 + 16},
        {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 1, 1, words, 16},
        // A longer row and skipped pixels, rows and images are spanned too.
        {GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, 1, PixelStore{4, 10, 0, 0, 0, 0}, 40 + 8},
        {GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, 1, PixelStore{4, 10, 0, 2, 1, 0}, 40 + 8 + 40 + 8},
        {GL_RED, GL_UNSIGNED_BYTE, 2, 2, 2, PixelStore{1, 0, 3, 0, 0, 1}, 6 + 6 + 2 + 2},
        {GL_RGBA, GL_UNSIGNED_BYTE, 0, 4, 1, words, 0},
    };
    for (const Case& c : cases)
    {
        bool known = false;
        EXPECT_EQ(ImageBytes(c.format, c.type, c.width, c.height, c.depth, c.store, known), c.bytes)
            << "case " << (&c - cases);
        EXPECT_TRUE(known);
    }
    bool known = true;
    EXPECT_EQ(ImageBytes(GL_RGBA, 0x1234, 4, 4, 1, words, known), 0u);
    EXPECT_FALSE(known);
}
} // namespace
